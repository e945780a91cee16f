// Lines and display columns of a text.
//
// A window's text is screen codes with lines separated by 0x0A. A text box
// counts a final 0x0A as the end of its last line (list items "a\nb\n" are two
// lines); an edit box also counts the empty line after it, where the cursor
// can stand. A tab (0x09) is shown as spaces up to the next multiple of the
// tab width (kit_hooks().tab_width for windows); with a tab width of 0 it is
// a character of one column like any other.
#pragma once

#include <string_view>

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
// The display column after a tab that starts at column.
int next_tab_stop(int column, int tab_width);
int display_width(std::string_view line, int tab_width);
// Display column where the character at index starts (index may be the line's length).
int display_column(std::string_view line, int index, int tab_width);
// Index of the character shown at a display column (the line's length past its end).
int index_at_column(std::string_view line, int column, int tab_width);
// Widest line of the text, in display columns.
int widest_line(std::string_view text, int tab_width);
