// The line index of an edit box's text.
#include "platform/kit/line_index.h"

#include <algorithm>

#include "platform/kit/text_lines.h"

namespace {

int stored_start(const LineIndex& index, int line) {
  int start = index.starts[static_cast<std::size_t>(line)];
  return line >= index.shift_from ? start + index.shift : start;
}

void count_width(LineIndex& index, int width) { ++index.width_counts[width]; }

void uncount_width(LineIndex& index, int width) {
  auto it = index.width_counts.find(width);
  if (it != index.width_counts.end() && --it->second == 0) index.width_counts.erase(it);
}

// Moves the start of the lazily shifted lines to line `to`, applying (or
// taking back) the pending shift on the lines in between.
void move_shift_boundary(LineIndex& index, int to) {
  int from = index.shift_from;
  if (index.shift != 0) {
    for (int i = from; i < to; ++i) index.starts[static_cast<std::size_t>(i)] += index.shift;
    for (int i = to; i < from; ++i) index.starts[static_cast<std::size_t>(i)] -= index.shift;
  }
  index.shift_from = to;
}

int line_index_width(const LineIndex& index, std::string_view text, int line) {
  return display_width(line_index_line(index, text, line), index.tab_width);
}

void count_lines(LineIndex& index, std::string_view text, int first, int last, bool add) {
  for (int line = first; line <= last; ++line) {
    int width = line_index_width(index, text, line);
    if (add)
      count_width(index, width);
    else
      uncount_width(index, width);
  }
}

}  // namespace

void line_index_build(LineIndex& index, std::string_view text, int tab_width) {
  index.starts.clear();
  // Exactly as many as there are lines: ten full windows keep ten of these.
  index.starts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), LINE_END)) + 1);
  index.starts.push_back(0);
  index.width_counts.clear();
  index.shift = 0;
  index.size = static_cast<int>(text.size());
  index.tab_width = tab_width;
  for (std::size_t at = text.find(LINE_END); at != std::string_view::npos;
       at = text.find(LINE_END, at + 1))
    index.starts.push_back(static_cast<int>(at) + 1);
  index.shift_from = static_cast<int>(index.starts.size());
  count_lines(index, text, 0, line_index_count(index) - 1, true);
}

int line_index_count(const LineIndex& index) { return static_cast<int>(index.starts.size()); }

int line_index_start(const LineIndex& index, int line) {
  return stored_start(index, std::clamp(line, 0, line_index_count(index) - 1));
}

int line_index_length(const LineIndex& index, int line) {
  line = std::clamp(line, 0, line_index_count(index) - 1);
  int end = line + 1 < line_index_count(index) ? stored_start(index, line + 1) - 1 : index.size;
  return end - stored_start(index, line);
}

std::string_view line_index_line(const LineIndex& index, std::string_view text, int line) {
  return text.substr(static_cast<std::size_t>(line_index_start(index, line)),
                     static_cast<std::size_t>(line_index_length(index, line)));
}

int line_index_line_of(const LineIndex& index, int offset) {
  offset = std::clamp(offset, 0, index.size);
  int low = 0, high = line_index_count(index) - 1;
  while (low < high) {
    int middle = low + (high - low + 1) / 2;
    if (stored_start(index, middle) <= offset)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

int line_index_widest(const LineIndex& index) {
  return index.width_counts.empty() ? 0 : index.width_counts.rbegin()->first;
}

void line_index_replace(LineIndex& index, std::string& text, int from, int removed,
                        std::string_view inserted) {
  // The lines the change touches: the one it starts in to the one it ends in.
  int first = line_index_line_of(index, from);
  int last = line_index_line_of(index, from + removed);
  count_lines(index, text, first, last, false);
  text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(removed), inserted);

  move_shift_boundary(index, first + 1);
  const auto after_first = index.starts.begin() + static_cast<std::ptrdiff_t>(first + 1);
  index.starts.erase(after_first, index.starts.begin() + static_cast<std::ptrdiff_t>(last + 1));
  // Lines after the change move by the change in size; the new line starts
  // are stored against that shift like every line after them.
  index.shift += static_cast<int>(inserted.size()) - removed;
  std::vector<int> added;
  for (std::size_t at = inserted.find(LINE_END); at != std::string_view::npos;
       at = inserted.find(LINE_END, at + 1))
    added.push_back(from + static_cast<int>(at) + 1 - index.shift);
  index.starts.insert(index.starts.begin() + static_cast<std::ptrdiff_t>(first + 1), added.begin(),
                      added.end());
  index.size = static_cast<int>(text.size());
  count_lines(index, text, first, first + static_cast<int>(added.size()), true);
}
