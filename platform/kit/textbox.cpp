// TEXTBOX: a read-only, scrollable text; the classes built on it share its
// scrolling and painting.
#include "platform/kit/textbox.h"

#include <algorithm>
#include <cstring>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/line_index.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

// --- a text box window

// A one-line field takes no Tab key: its 0x09 came pasted, and shows as the
// character it is, as in the program it came from.
int text_tab_width(Window window) {
  const bool field = is_derived_from(window, EDITBOX) && (window->attributes & MULTILINE) == 0;
  return window->tab_stops && !field ? kit_hooks().tab_width : 0;
}

// An edit box lends the index of its lines; other text boxes count theirs.
int textbox_line_count(Window window) {
  // Without an index the whole text is scanned on each call, so a caller that needs the count more
  // than once should keep it, as textbox_paint does.
  return window->line_index ? line_index_count(window->line_index(window))
                            : text_line_count(window->text);
}

// Takes the offset from the same source as textbox_line_count, so line numbers and offsets agree.
// Without an index, a line past the end gives the text's size, which textbox_paint treats as
// nothing left to draw.
static int textbox_line_start(Window window, int line) {
  return window->line_index ? line_index_start(window->line_index(window), line)
                            : text_line_start(window->text, line);
}

static int textbox_widest(Window window) {
  return window->line_index ? line_index_widest(window->line_index(window))
                            : widest_line(window->text, text_tab_width(window));
}

// A minimized window has an empty client area and so shows 0 lines. Code that pages or divides the
// text by this count raises it to at least 1 first.
int textbox_visible_lines(Window window) {
  return std::max(0, rect_height(client_rect(window)));
}

namespace {

int textbox_visible_columns(Window window) {
  return std::max(0, rect_width(client_rect(window)));
}

}  // namespace

// The top line that puts the last line in the bottom row: 50 lines in 20 rows give 30. A text that
// fits gives 0, and a window with no rows counts as having one, so the result stays on an existing
// line.
static int last_top_line(Window window) {
  return std::max(0, textbox_line_count(window) - std::max(1, textbox_visible_lines(window)));
}

// The same rule sideways: a widest line of 100 columns in a window of 80 gives 20.
static int last_left_col(Window window) {
  return std::max(0, textbox_widest(window) - std::max(1, textbox_visible_columns(window)));
}

bool textbox_show_line(Window window, int line) {
  int rows = std::max(1, textbox_visible_lines(window));
  int top = window->top_line;
  if (line < top)
    top = line;
  else if (line >= top + rows)
    top = line - rows + 1;
  top = std::max(0, top);
  if (top == window->top_line) return false;
  window->top_line = top;
  return true;
}

// Works like textbox_show_line, on display columns rather than character indexes. The column may
// lie beyond the widest line, so left_col can end up greater than last_left_col.
bool textbox_show_column(Window window, int column) {
  int cols = std::max(1, textbox_visible_columns(window));
  int left = window->left_col;
  if (column < left)
    left = column;
  else if (column >= left + cols)
    left = column - cols + 1;
  left = std::max(0, left);
  if (left == window->left_col) return false;
  window->left_col = left;
  return true;
}

void textbox_clamp_scroll(Window window) {
  // The limit is the last line, not last_top_line, so a view with blank rows below the text is
  // kept. The inner max gives an empty text the range 0 to 0, since std::clamp needs a lower bound
  // no greater than the upper.
  window->top_line = std::clamp(window->top_line, 0, std::max(0, textbox_line_count(window) - 1));
  window->left_col = std::max(0, window->left_col);
}

// --- painting

bool textbox_block(Window window, TextBlock* block) {
  // The block is written only when the result is true; on false the caller must not read it.
  if (!window->block_marked) return false;
  int sl = window->block_start_line, sc = window->block_start_col;
  int el = window->block_end_line, ec = window->block_end_col;
  // The end may lie before the start: (5,2) to (3,7) becomes (3,7) to (5,2). Line and column are
  // swapped together, since each pair is one position.
  if (el < sl || (el == sl && ec < sc)) {
    std::swap(sl, el);
    std::swap(sc, ec);
  }
  // A block whose two ends meet holds no characters and counts as unmarked.
  if (sl == el && sc == ec) return false;
  *block = TextBlock{sl, sc, el, ec};
  return true;
}

static bool in_block(const TextBlock& b, int line, int index) {
  if (line < b.start_line || line > b.end_line) return false;
  if (line == b.start_line && index < b.start_col) return false;
  if (line == b.end_line && index >= b.end_col) return false;
  return true;
}

void textbox_paint(Window window, int highlight_line, TextAttrFn attr_fn) {
  Rect area = client_rect(window);
  if (rect_empty(area)) return;
  std::uint8_t normal = window_color(window, STD_COLOR);
  std::uint8_t selected = window_color(window, SELECT_COLOR);
  TextBlock block;
  bool marked = textbox_block(window, &block);
  int tab = text_tab_width(window);
  std::string_view text = window->text;

  // Walk the text once from the top line instead of finding every row's start.
  int lines = textbox_line_count(window);
  std::size_t pos = static_cast<std::size_t>(textbox_line_start(window, window->top_line));
  for (int row = area.top; row <= area.bottom; ++row) {
    int line = window->top_line + (row - area.top);
    std::string_view content;
    bool exists = line < lines;
    if (exists && pos < text.size()) {
      std::size_t end = text.find(LINE_END, pos);
      if (end == std::string_view::npos) end = text.size();
      content = text.substr(pos, end - pos);
      pos = end + 1;
    }
    std::uint8_t row_attr = (line == highlight_line && exists) ? selected : normal;
    int column = 0;  // display column of the next character
    int screen_col = area.left;
    for (int i = 0; i < static_cast<int>(content.size()) && screen_col <= area.right; ++i) {
      std::uint8_t code = static_cast<std::uint8_t>(content[static_cast<std::size_t>(i)]);
      int width = 1;
      if (code == TAB_CHAR && tab > 0) {
        width = next_tab_stop(column, tab) - column;
        code = ' ';
      }
      std::uint8_t attr = row_attr;
      if (marked && in_block(block, line, i)) attr = selected;
      if (attr_fn) attr = attr_fn(window, line, i, attr);
      for (int k = 0; k < width; ++k, ++column) {
        if (column < window->left_col) continue;
        screen_col = area.left + (column - window->left_col);
        if (screen_col > area.right) break;
        put_char({screen_col, row}, code, attr);
      }
      screen_col = area.left + std::max(0, column - window->left_col);
    }
    // The rest of the row; a marked line end shows as one marked cell.
    int from = area.left + std::max(0, column - window->left_col);
    if (from <= area.right) {
      std::uint8_t tail = row_attr;
      bool line_end_marked = marked && exists && line < lines - 1 &&
                             in_block(block, line, static_cast<int>(content.size()));
      if (line_end_marked && column >= window->left_col) {
        put_char({from, row}, ' ', selected);
        ++from;
      }
      if (from <= area.right) fill_rect(make_rect(from, row, area.right, row), ' ', tail);
    }
  }
}

// --- scroll bars (drawn and worked by NORMAL: the vertical bar in the right
// frame column beside the client rows, the horizontal one in the bottom row)

namespace {

// Whether a screen cell is on the window's scroll bars.
bool textbox_on_scroll_bar(Window window, Point cell) {
  const int col = cell.col, row = cell.row;
  Rect r = window_rect(window);
  Rect c = client_rect(window);
  std::uint32_t attrs = window_attributes(window);
  // With a border the bars lie on the frame itself; without one, client_rect gives up a column or
  // row for them, so they lie just outside the client area. Limiting the other coordinate to the
  // client area keeps the corners out.
  bool border = (attrs & HASBORDER) != 0;
  if ((attrs & VSCROLLBAR) && col == (border ? r.right : c.right + 1) && row >= c.top &&
      row <= c.bottom)
    return true;
  return (attrs & HSCROLLBAR) && row == (border ? r.bottom : c.bottom + 1) && col >= c.left &&
         col <= c.right;
}

}  // namespace

bool textbox_scroll_bar_click(Window window, Point cell) {
  const int col = cell.col, row = cell.row;
  if (!textbox_on_scroll_bar(window, {col, row})) return false;
  // Handed straight to the procedure below TEXTBOX, not sent to the window, so a derived class can
  // call this from its own button handling without being entered again.
  base_window_proc(TEXTBOX, window, MSG_LEFT_BUTTON, col, row);
  return true;
}

// --- the class

static void copy_text(Window window, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::string_view text = window->text;
  // A multi-line edit box gives its whole text, everything else its first line.
  if (!(is_derived_from(window, EDITBOX) && (window_attributes(window) & MULTILINE))) {
    std::size_t end = text.find(LINE_END);
    if (end != std::string_view::npos) text = text.substr(0, end);
  }
  // One byte is kept for the terminator: size 10 copies at most 9 characters, and size 1 gives an
  // empty string. A longer text is cut.
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// Negative lines scroll up. A step that would pass either end stops there, and if top_line stays
// the same nothing is repainted and the result is false.
static bool scroll_vertically(Window window, int lines) {
  int top = std::clamp(window->top_line + lines, 0, last_top_line(window));
  if (top == window->top_line) return false;
  window->top_line = top;
  invalidate_window(window);
  return true;
}

// The keys of a read-only text: they only scroll. -1 for any other key.
struct ScrollKey {
  int key;
  // False means that Ctrl makes no difference, not that it must be up.
  bool needs_ctrl;
  int message;
  // Sent as p1: 1 is down or right for lines, pages and columns, but for MSG_SCROLLDOC it is the
  // start of the text.
  Param direction;
};

constexpr ScrollKey SCROLL_KEYS[] = {
    {VK_UP, false, MSG_SCROLL, 0},        {VK_DOWN, false, MSG_SCROLL, 1},
    {VK_PGUP, false, MSG_SCROLLPAGE, 0},  {VK_PGDN, false, MSG_SCROLLPAGE, 1},
    {VK_LEFT, false, MSG_HORIZSCROLL, 0}, {VK_RIGHT, false, MSG_HORIZSCROLL, 1},
    {VK_HOME, true, MSG_SCROLLDOC, 1},    {VK_END, true, MSG_SCROLLDOC, 0},
};

// A scrolling key counts as handled even when the text is already at its end and nothing moves.
// Keys with Alt are left to the base class.
static int textbox_keyboard(Window window, int key, int modifiers) {
  if (modifiers & MOD_ALT) return -1;
  bool ctrl = (modifiers & MOD_CTRL) != 0;
  for (const ScrollKey& k : SCROLL_KEYS) {
    if (k.key == key && (!k.needs_ctrl || ctrl)) {
      // Sent to the window rather than handled here, so a derived class sees the scroll message
      // first.
      send_message(window, k.message, k.direction);
      return 1;
    }
  }
  if (key != VK_HOME && key != VK_END) return -1;
  // Home and End without Ctrl: the start or the end of the lines.
  window->left_col = key == VK_HOME ? 0 : last_left_col(window);
  invalidate_window(window);
  return 1;
}

int textbox_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_SETTEXT:
      window->text = p1 ? reinterpret_cast<const char*>(p1) : "";
      window->top_line = 0;
      window->left_col = 0;
      invalidate_window(window);
      return 1;
    case MSG_ADDTEXT: {
      // Closes an unfinished last line first, so the new text starts on its own line: "a" plus "b"
      // becomes "a\nb\n".
      if (!window->text.empty() && window->text.back() != LINE_END) window->text += LINE_END;
      if (p1) {
        const char* line = reinterpret_cast<const char*>(p1);
        // Only the part before the first line end is added, so each message adds exactly one line;
        // a null p1 adds an empty one.
        window->text.append(line, strcspn(line, "\n"));
      }
      window->text += LINE_END;
      invalidate_window(window);
      return 1;
    }
    case MSG_CLEARTEXT:
      window->text.clear();
      window->top_line = 0;
      window->left_col = 0;
      invalidate_window(window);
      return 1;
    case MSG_GETTEXT:
      copy_text(window, reinterpret_cast<char*>(p1), static_cast<int>(p2));
      return 1;
    case MSG_PAINT:
      textbox_paint(window);
      return 1;
    case MSG_SCROLL:
      return scroll_vertically(window, p1 ? 1 : -1) ? 1 : 0;
    case MSG_SCROLLPAGE:
      return scroll_vertically(window, (p1 ? 1 : -1) * std::max(1, textbox_visible_lines(window)))
                 ? 1
                 : 0;
    case MSG_SCROLLDOC:
      return scroll_vertically(window,
                               p1 ? -window->top_line : last_top_line(window) - window->top_line)
                 ? 1
                 : 0;
    case MSG_HORIZSCROLL: {
      // p2 1: a page (the scroll bar's track) rather than a column.
      int step = p2 ? std::max(1, textbox_visible_columns(window)) : 1;
      // The upper limit includes the current left_col, which textbox_show_column may have set
      // beyond the text. With left_col 30 and a last column of 20, a step left gives 29 instead of
      // jumping to 20, and a step right stays at 30.
      int left = std::clamp(window->left_col + (p1 ? step : -step), 0,
                            std::max(window->left_col, last_left_col(window)));
      if (left == window->left_col) return 0;
      window->left_col = left;
      invalidate_window(window);
      return 1;
    }
    case MSG_KEYBOARD: {
      int handled = textbox_keyboard(window, static_cast<int>(p1), static_cast<int>(p2));
      if (handled >= 0) return handled;
      break;
    }
    default:
      break;
  }
  // Reached by messages without a case above and by keys that textbox_keyboard returned as -1.
  return base_window_proc(TEXTBOX, window, message, p1, p2);
}
