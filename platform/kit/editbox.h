// Editing operations shared by the EDITBOX class, the clipboard commands and
// search/replace. Positions are (line, index within the line) as in
// WindowRecord::cursor_line/cursor_col, or offsets into the text.
#pragma once

#include <string>
#include <string_view>

#include "platform/kit/basic_types.h"
#include "platform/kit/edit_history.h"
#include "platform/kit/line_index.h"

bool is_edit_box(Window window);  // a live window of EDITBOX or a class built on it
bool edit_is_multiline(Window edit_box);

// The line without its line end (clamped to the text).
std::string_view edit_line(Window edit_box, int line);
// The box was given a whole new text: index it, and start a new history.
void edit_text_replaced(Window edit_box);

int edit_offset(Window edit_box, int line, int col);  // clamped to the text
int edit_cursor_offset(Window edit_box);

// Moves the cursor (clamped), scrolls it into view, and sends MSG_CARET_MOVED.
// extend_mark: the block runs from where it started (or from the old cursor)
// to the new cursor; otherwise the mark is dropped. keep_column: Up/Down keep
// the display column they started from.
void edit_set_cursor(Window edit_box, int line, int col, bool extend_mark,
                     bool keep_column = false);
void edit_set_cursor_offset(Window edit_box, int offset, bool extend_mark);
// Marks [from, to) and leaves the cursor at to.
void edit_mark_range(Window edit_box, int from, int to);
bool edit_block_offsets(Window edit_box, int* from, int* to);

// Replaces [from, to) by text and puts the cursor behind it (or at
// cursor_after when given). Refused (false) for a read-only box, or when the
// text would grow beyond its limit. Drops the mark, sets the text-changed flag
// and records the change in the undo history as an edit of the given kind.
bool edit_replace(Window edit_box, int from, int to, std::string_view text,
                  EditKind kind = EditKind::Block, int cursor_after = -1);
bool edit_delete_block(Window edit_box);

// Keeps the scroll extent (WindowRecord::scroll_lines/scroll_columns) in step with the text.
void edit_update_extent(Window edit_box);
// Places the window's text cursor at the edit cursor (hidden when scrolled away).
void edit_update_caret(Window edit_box);
// Scrolls the cursor into view (the box changed size) and places the caret.
void edit_show_cursor(Window edit_box);
