#include "platform/kit/line_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The index after a change must answer every question as an index built
// afresh from the new text does.
void expect_same_as_built(const LineIndex& index, const std::string& text, int tab_width) {
  LineIndex fresh;
  line_index_build(fresh, text, tab_width);
  ASSERT_EQ(line_index_count(index), line_index_count(fresh)) << text;
  for (int line = 0; line < line_index_count(fresh); ++line) {
    EXPECT_EQ(line_index_start(index, line), line_index_start(fresh, line)) << text << " line " << line;
    EXPECT_EQ(line_index_length(index, line), line_index_length(fresh, line)) << text << " line " << line;
  }
  for (int offset = 0; offset <= static_cast<int>(text.size()); ++offset)
    EXPECT_EQ(line_index_line_of(index, offset), line_index_line_of(fresh, offset))
        << text << " offset " << offset;
  EXPECT_EQ(line_index_widest(index), line_index_widest(fresh)) << text;
}

TEST(LineIndex, BuiltFromATextCountsLinesAsAnEditBoxDoes) {
  struct Case {
    const char* text;
    int lines;
    int widest;
  };
  const Case cases[] = {
      {"", 1, 0},          {"abc", 1, 3},         {"abc\n", 2, 3},     {"\n", 2, 0},
      {"a\nbcd\ne", 3, 3}, {"\t", 1, 4},          {"ab\tc", 1, 5},     {"x\n\n\nyy", 4, 2},
  };
  for (const Case& c : cases) {
    LineIndex index;
    line_index_build(index, c.text, 4);
    EXPECT_EQ(line_index_count(index), c.lines) << c.text;
    EXPECT_EQ(line_index_widest(index), c.widest) << c.text;
    EXPECT_EQ(line_index_start(index, 0), 0);
  }
  LineIndex index;
  line_index_build(index, "ab\ncde\n", 4);
  EXPECT_EQ(line_index_start(index, 1), 3);
  EXPECT_EQ(line_index_start(index, 2), 7);
  EXPECT_EQ(line_index_length(index, 1), 3);
  EXPECT_EQ(line_index_length(index, 2), 0);
  // A line end belongs to the line it ends.
  EXPECT_EQ(line_index_line_of(index, 2), 0);
  EXPECT_EQ(line_index_line_of(index, 3), 1);
  EXPECT_EQ(line_index_line_of(index, 7), 2);
}

TEST(LineIndex, ChangesKeepItAsIfBuiltAfresh) {
  struct Change {
    int from, removed;
    const char* inserted;
  };
  // One sequence on one text: each change starts from what the last left,
  // so the lazily shifted starts are crossed in both directions.
  const Change changes[] = {
      {0, 0, "X"},                 // at the start
      {5, 0, "Y"},                 // in the middle of a line
      {3, 1, ""},                  // join two lines
      {2, 0, "\n\n"},              // split into three
      {0, 4, ""},                  // lines at the start go
      {20, 0, "\tlong\tline"},     // tabs widen the widest line
      {0, 0, "tail?"},             // back to the top after a change further down
      {12, 9, "q\nr"},             // across line ends both ways
      {32, 0, "\n"},               // at the very end
      {0, 34, ""},                 // everything
      {0, 0, "a\nb\nc"},           // into an empty text
  };
  std::string text = "abc\ndefgh\nij\n\nklmno\npq";
  LineIndex index;
  line_index_build(index, text, 4);
  for (const Change& c : changes) {
    int from = std::min(c.from, static_cast<int>(text.size()));
    int removed = std::min(c.removed, static_cast<int>(text.size()) - from);
    line_index_replace(index, text, from, removed, c.inserted);
    expect_same_as_built(index, text, 4);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(LineIndex, ManyRandomChangesKeepItAsIfBuiltAfresh) {
  std::mt19937 random(85);
  const char alphabet[] = "ab\n\t ";
  std::string text = "Disp A\nInput B\n";
  LineIndex index;
  line_index_build(index, text, 3);
  for (int step = 0; step < 400; ++step) {
    int size = static_cast<int>(text.size());
    int from = static_cast<int>(random() % static_cast<unsigned>(size + 1));
    int removed = static_cast<int>(random() % static_cast<unsigned>(std::min(size - from, 6) + 1));
    std::string inserted;
    for (unsigned n = random() % 5; n > 0; --n) inserted += alphabet[random() % 5];
    line_index_replace(index, text, from, removed, inserted);
    expect_same_as_built(index, text, 3);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
