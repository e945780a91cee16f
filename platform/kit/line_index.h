// The lines of an edit box's text: where each starts, how wide it is (tabs
// expanded), the line count and the widest line. A change updates the index
// in time that follows the change and the distance (in lines) from the last
// change, never the size of the whole text, so typing and pasting into a
// full program window cost what they cost in an empty one.
//
// Lines are counted as an edit box counts them: one more than the line ends
// ("" is one line, "a\n" two).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct LineIndex {
  // starts[i] is line i's first offset, except that every entry from
  // shift_from on still lacks shift: the shift of the last change is applied
  // lazily, so changes on one line do not touch the lines after it.
  std::vector<int> starts{0};
  int shift_from = 1;
  int shift = 0;
  std::map<int, int> width_counts{{0, 1}};  // display width -> lines that wide
  int size = 0;                             // the text's length
  int tab_width = 1;
};

void line_index_build(LineIndex& index, std::string_view text, int tab_width);
int line_index_count(const LineIndex& index);
// Offset of the line's first character (lines are clamped to the text).
int line_index_start(const LineIndex& index, int line);
// Length of the line without its line end.
int line_index_length(const LineIndex& index, int line);
// The line of the indexed text without its line end.
std::string_view line_index_line(const LineIndex& index, std::string_view text, int line);
// The line holding the character at offset (a line end belongs to its line).
int line_index_line_of(const LineIndex& index, int offset);
int line_index_widest(const LineIndex& index);
// Replaces the characters [from, from + removed) of the indexed text by
// inserted, and the index with it.
void line_index_replace(LineIndex& index, std::string& text, int from, int removed,
                        std::string_view inserted);
