// Text box helpers shared by the classes built on TEXTBOX (list boxes, edit
// boxes, buttons, labels, the help window) and by the frame drawing.
//
// A window's text is screen codes with lines separated by 0x0A. A text box
// counts a final 0x0A as the end of its last line (list items "a\nb\n" are two
// lines); an edit box also counts the empty line after it, where the cursor
// can stand. A tab (0x09) is shown as spaces up to the next multiple of
// kit_tab_width().
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/kit/basic_types.h"

inline constexpr char LINE_END = 0x0A;
inline constexpr char TAB_CHAR = 0x09;

// --- lines of a text
// Lines of a text box text: "" 0, "a" 1, "a\n" 1, "a\nb" 2, "\n" 1.
int text_line_count(std::string_view text);
// Lines as an edit box counts them: one more than the line ends ("" 1, "a\n" 2).
int edit_line_count(std::string_view text);
// Offset of the line's first character; text.size() for a line past the end.
int text_line_start(std::string_view text, int line);
// The line without its line end; empty for a line past the end.
std::string_view text_line(std::string_view text, int line);
// The line holding the character at offset (a line end belongs to its line).
int text_line_of_offset(std::string_view text, int offset);

// --- display columns (tabs expanded)
int display_width(std::string_view line, int tab_width);
// Display column where the character at index starts (index may be the line's length).
int display_column(std::string_view line, int index, int tab_width);
// Index of the character shown at a display column (the line's length past its end).
int index_at_column(std::string_view line, int column, int tab_width);
// Widest line of the text, in display columns.
int widest_line(std::string_view text, int tab_width);

// --- a text box window
int textbox_line_count(Window window);       // edit boxes count as edit_line_count
int textbox_visible_lines(Window window);    // client rows
int textbox_visible_columns(Window window);  // client columns

// What the scroll bars show (all counts in lines / display columns).
struct TextScrollState {
  int total_lines = 0;
  int top_line = 0;
  int visible_lines = 0;
  int widest = 0;
  int left_col = 0;
  int visible_columns = 0;
};
TextScrollState textbox_scroll_state(Window window);

// Scroll so that line is shown, as little as possible; true when top_line changed.
bool textbox_show_line(Window window, int line);
// Scroll so that a display column is shown; true when left_col changed.
bool textbox_show_column(Window window, int column);
// Clamp top_line and left_col to the text (after the text shrank).
void textbox_clamp_scroll(Window window);

// --- painting (inside MSG_PAINT)
// A marked block in (line, index) positions, end exclusive; normalised.
struct TextBlock {
  int start_line = 0, start_col = 0;
  int end_line = 0, end_col = 0;
};
// The window's marked block, normalised; false when nothing is marked.
bool textbox_block(Window window, TextBlock* block);
// Per-character colour: returns the attribute for character index of line,
// given the attribute the text box would use.
using TextAttrFn = std::uint8_t (*)(Window window, int line, int index, std::uint8_t attr);
// Draws the visible lines into the client area: STD_COLOR text, the marked
// block in SELECT_COLOR, highlight_line (>= 0, list boxes) in SELECT_COLOR
// across the whole width, then attr_fn (if any) per character.
void textbox_paint(Window window, int highlight_line = -1, TextAttrFn attr_fn = nullptr);

// --- scroll bars
// Whether a screen cell is on the window's scroll bars.
bool textbox_on_scroll_bar(Window window, Point cell);
// A left-button press on a scroll bar scrolls the window (arrows a line, the
// track a page); true when the cell was on one.
bool textbox_scroll_bar_click(Window window, Point cell);
