// Lines and display columns of a screen-code text: what text boxes, edit
// boxes, the line index and message boxes measure with.
#include "platform/kit/text_lines.h"

#include <algorithm>

// --- lines of a text

int text_line_count(std::string_view text) {
  // A LINE_END closes its line and opens no new one: "a" plus LINE_END is one line, and one more
  // character after it makes two.
  if (text.empty()) return 0;
  int lines = static_cast<int>(std::count(text.begin(), text.end(), LINE_END));
  return text.back() == LINE_END ? lines : lines + 1;
}

// Unlike text_line_count, a final LINE_END is followed by an empty line that counts, so even an
// empty text has one line.
int edit_line_count(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), LINE_END)) + 1;
}

// Walks from the top on each call, so the cost grows with the line number. A line past the last
// gives the text's size.
int text_line_start(std::string_view text, int line) {
  if (line <= 0) return 0;
  std::size_t pos = 0;
  for (int i = 0; i < line; ++i) {
    std::size_t end = text.find(LINE_END, pos);
    if (end == std::string_view::npos) return static_cast<int>(text.size());
    pos = end + 1;
  }
  return static_cast<int>(pos);
}

// The result views the caller's characters, without the LINE_END, and must not outlive them. A
// line out of range and an empty line both come back empty.
std::string_view text_line(std::string_view text, int line) {
  if (line < 0) return {};
  std::size_t start = static_cast<std::size_t>(text_line_start(text, line));
  if (start >= text.size()) return {};
  std::size_t end = text.find(LINE_END, start);
  if (end == std::string_view::npos) end = text.size();
  return text.substr(start, end - start);
}

// An offset on a LINE_END still belongs to the line it ends, since only those before it count.
int text_line_of_offset(std::string_view text, int offset) {
  offset = std::clamp(offset, 0, static_cast<int>(text.size()));
  return static_cast<int>(std::count(text.begin(), text.begin() + offset, LINE_END));
}

// --- display columns

int next_tab_stop(int column, int tab_width) {
  // Guards the division below. A tab moves on by at least one column: at width 8, column 5 goes to
  // 8 and column 8 to 16.
  if (tab_width < 1) tab_width = 1;
  return (column / tab_width + 1) * tab_width;
}

// The display column after a character that starts at column.
static int next_column(char c, int column, int tab_width) {
  return c == TAB_CHAR && tab_width > 0 ? next_tab_stop(column, tab_width) : column + 1;
}

int display_width(std::string_view line, int tab_width) {
  return display_column(line, static_cast<int>(line.size()), tab_width);
}

int display_column(std::string_view line, int index, int tab_width) {
  int column = 0;
  int stop = std::min(index, static_cast<int>(line.size()));
  for (int i = 0; i < stop; ++i)
    column = next_column(line[static_cast<std::size_t>(i)], column, tab_width);
  return column;
}

int index_at_column(std::string_view line, int column, int tab_width) {
  int at = 0;
  for (int i = 0; i < static_cast<int>(line.size()); ++i) {
    int next = next_column(line[static_cast<std::size_t>(i)], at, tab_width);
    if (column < next) return i;
    at = next;
  }
  return static_cast<int>(line.size());
}

int widest_line(std::string_view text, int tab_width) {
  int widest = 0;
  std::size_t pos = 0;
  // The test includes the end so that an empty last line is still visited; pos then becomes size +
  // 1 and the loop stops.
  while (pos <= text.size()) {
    std::size_t end = text.find(LINE_END, pos);
    if (end == std::string_view::npos) end = text.size();
    widest = std::max(widest, display_width(text.substr(pos, end - pos), tab_width));
    pos = end + 1;
  }
  return widest;
}
