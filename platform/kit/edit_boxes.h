// Edit boxes: text, cursor, marking, the clipboard, search and replace.
#pragma once

#include <string>

#include "platform/kit/basic_types.h"

// Edit boxes (platform/kit: edit box, clipboard, search).

enum : int { EDIT_MAX_TEXT = 32001 };

// The kit's clipboard: one block of bytes with a length.
void clipboard_set(const char* bytes, int length);
const std::string& clipboard();
// Insert a text of a given length at the cursor; nothing when empty or beyond the limit.
bool insert_text(Window edit_box, const char* text, int length);
// Text pasted into the terminal, as one insertion at the cursor (a one-line
// field: its first line, replacing the marked text). A character without a
// screen code, or a text beyond the box's limit, inserts nothing and shows
// an error box saying why. True when inserted.
bool paste_text(Window edit_box, const PastedText& pasted);
bool text_marked(Window edit_box);
bool text_changed(Window edit_box);
void set_text_changed(Window edit_box, bool changed);
std::string window_text(Window window);
int edit_cursor_line(Window edit_box);   // from 0
int edit_cursor_column(Window edit_box); // from 0
// Moves the cursor (clamped to the text), drops the mark, scrolls it into view.
void set_edit_cursor(Window edit_box, int line, int col);
bool edit_insert_mode(Window edit_box);
// Whether 0x09 in a multi-line box's text is a tab that reaches the next tab
// stop (the default) or a character of one column like every other: in a
// TI-85 program's text every code is a calculator character. In a one-line
// field it is always one column.
void set_edit_tab_stops(Window edit_box, bool tab_stops);
void set_edit_insert_mode(Window edit_box, bool insert);
void copy_marked_to_clipboard(Window edit_box);
// Undo and redo (ID_UNDO, ID_REDO): false when there is nothing to take back
// or do again. Runs of typing merge into one step; the cursor and the mark
// come back with the text.
bool edit_undo(Window edit_box);
bool edit_redo(Window edit_box);
bool edit_can_undo(Window edit_box);
bool edit_can_redo(Window edit_box);
std::size_t edit_history_bytes(Window edit_box);  // memory the undo history holds
void clear_mark(Window edit_box);
// Marks the whole text; the cursor goes to its end.
void mark_all_text(Window edit_box);
void search_text(Window edit_box);       // SearchTextDB
void replace_text(Window edit_box);      // ReplaceTextDB
void search_next(Window edit_box);       // F3
// For terminals that send Shift+Ctrl+letter as a plain control byte: every
// edit box takes this key as a prefix, and the next key goes to
// KitHooks::prefixed_calculator_key.
inline constexpr KeyCombo CALCULATOR_PREFIX_KEY{'K', MOD_CTRL};
