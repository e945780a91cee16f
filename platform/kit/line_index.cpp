// The line index of an edit box's text.
#include "platform/kit/line_index.h"

#include <algorithm>

#include "platform/kit/textbox.h"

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

int measure(const LineIndex& index, std::string_view text, int line) {
  int start = line_index_start(index, line);
  return display_width(text.substr(static_cast<std::size_t>(start),
                                   static_cast<std::size_t>(line_index_length(index, line))),
                       index.tab_width);
}

}  // namespace

void line_index_build(LineIndex& index, std::string_view text, int tab_width) {
  index.starts.assign(1, 0);
  index.widths.clear();
  index.width_counts.clear();
  index.shift_from = 1;
  index.shift = 0;
  index.size = static_cast<int>(text.size());
  index.tab_width = tab_width;
  for (std::size_t at = text.find(LINE_END); at != std::string_view::npos;
       at = text.find(LINE_END, at + 1))
    index.starts.push_back(static_cast<int>(at) + 1);
  index.shift_from = static_cast<int>(index.starts.size());
  index.widths.resize(index.starts.size());
  for (int line = 0; line < line_index_count(index); ++line) {
    int width = measure(index, text, line);
    index.widths[static_cast<std::size_t>(line)] = width;
    count_width(index, width);
  }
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

int line_index_width(const LineIndex& index, int line) {
  return index.widths[static_cast<std::size_t>(std::clamp(line, 0, line_index_count(index) - 1))];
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

void line_index_replace(LineIndex& index, std::string_view text, int from, int removed,
                        int inserted) {
  // The lines the change touches: the one it starts in to the one it ends in.
  int first = line_index_line_of(index, from);
  int last = line_index_line_of(index, from + removed);
  move_shift_boundary(index, first + 1);
  for (int line = first; line <= last; ++line) uncount_width(index, line_index_width(index, line));
  auto erase_from = static_cast<std::ptrdiff_t>(first + 1);
  auto erase_to = static_cast<std::ptrdiff_t>(last + 1);
  index.starts.erase(index.starts.begin() + erase_from, index.starts.begin() + erase_to);
  index.widths.erase(index.widths.begin() + erase_from, index.widths.begin() + erase_to);

  // Lines after the change move by the change in size; the new line starts
  // are stored against that shift like every line after them.
  index.shift += inserted - removed;
  std::vector<int> added;
  std::string_view piece = text.substr(static_cast<std::size_t>(from),
                                       static_cast<std::size_t>(inserted));
  for (std::size_t at = piece.find(LINE_END); at != std::string_view::npos;
       at = piece.find(LINE_END, at + 1))
    added.push_back(from + static_cast<int>(at) + 1 - index.shift);
  index.starts.insert(index.starts.begin() + erase_from, added.begin(), added.end());
  index.widths.insert(index.widths.begin() + erase_from, added.size(), 0);
  index.size = static_cast<int>(text.size());

  int new_last = first + static_cast<int>(added.size());
  for (int line = first; line <= new_last; ++line) {
    int width = measure(index, text, line);
    index.widths[static_cast<std::size_t>(line)] = width;
    count_width(index, width);
  }
}
