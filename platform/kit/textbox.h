// Text box helpers shared by the classes built on TEXTBOX (list boxes, edit
// boxes, buttons, labels, the help window) and by the frame drawing. The
// lines and columns of its text are text_lines.h's.
#pragma once

#include <cstdint>

#include "platform/kit/basic_types.h"
#include "platform/kit/text_lines.h"  // the lines and columns it shows

// --- a text box window
// The tab width its text is shown with: the kit's, or 0 where 0x09 is a
// character of one column (set_edit_tab_stops, one-line fields).
int text_tab_width(Window window);
int textbox_line_count(Window window);       // edit boxes count as edit_line_count
int textbox_visible_lines(Window window);    // client rows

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
// A left-button press on a scroll bar scrolls the window (arrows a line, the
// track a page); true when the cell was on one.
bool textbox_scroll_bar_click(Window window, Point cell);
