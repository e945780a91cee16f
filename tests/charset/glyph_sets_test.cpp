#include "charset/glyph_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "charset/display_map.h"

namespace {

using Rows = std::vector<uint8_t>;

Rows rows_of(int height, uint8_t code) {
  const std::span<const uint8_t> rows = glyph_rows(glyph_set(height), code);
  return Rows(rows.begin(), rows.end());
}

// Shapes told by what the characters look like, not by the table's bytes: a
// picture is its rows of lit columns (bit 7 is column 0).
struct Picture {
  Rows rows;
  bool lit(int row, int col) const { return (rows[static_cast<size_t>(row)] >> (7 - col)) & 1; }
  int height() const { return static_cast<int>(rows.size()); }
  // The runs of lit cells in a row, as [first, last] columns.
  std::vector<std::pair<int, int>> runs(int row) const {
    std::vector<std::pair<int, int>> out;
    for (int col = 0; col < 8; ++col) {
      if (!lit(row, col)) continue;
      if (!out.empty() && out.back().second == col - 1) {
        out.back().second = col;
      } else {
        out.push_back({col, col});
      }
    }
    return out;
  }
  std::vector<int> lit_rows() const {
    std::vector<int> out;
    for (int row = 0; row < height(); ++row) {
      if (rows[static_cast<size_t>(row)] != 0) out.push_back(row);
    }
    return out;
  }
};

TEST(GlyphSets, TellingShapes) {
  for (int height : {8, 14, 16}) {
    SCOPED_TRACE("height " + std::to_string(height));
    // A: a narrow apex, mirror-symmetric, one crossbar as wide as the letter,
    // two legs standing on its last row.
    const Picture a{rows_of(height, 0x41)};
    const std::vector<int> a_rows = a.lit_rows();
    ASSERT_GE(a_rows.size(), 5u);
    int left = 8, right = -1;
    for (int row : a_rows) {
      for (auto [first, last] : a.runs(row)) {
        left = std::min(left, first);
        right = std::max(right, last);
      }
    }
    int crossbars = 0;
    for (int row : a_rows) {
      for (int col = left; col <= right; ++col) {
        EXPECT_EQ(a.lit(row, col), a.lit(row, left + right - col)) << "row " << row;
      }
      if (a.runs(row) == std::vector<std::pair<int, int>>{{left, right}}) ++crossbars;
    }
    EXPECT_EQ(crossbars, 1);
    ASSERT_EQ(a.runs(a_rows.front()).size(), 1u);
    EXPECT_LT(a.runs(a_rows.front())[0].second - a.runs(a_rows.front())[0].first, right - left);
    EXPECT_EQ(a.runs(a_rows.back()).size(), 2u);

    // The store arrow (FD): a shaft at least five cells long whose row holds
    // the rightmost cell (the head points right); the head mirrors about it.
    const Picture arrow{rows_of(height, 0xFD)};
    int shaft = -1, rightmost = -1;
    for (int row : arrow.lit_rows()) {
      for (auto [first, last] : arrow.runs(row)) {
        if (last - first + 1 >= 5) shaft = row;
        rightmost = std::max(rightmost, last);
      }
    }
    ASSERT_GE(shaft, 0);
    EXPECT_EQ(arrow.runs(shaft).back().second, rightmost);
    for (int d = 1; shaft - d >= 0 && shaft + d < arrow.height(); ++d) {
      EXPECT_EQ(arrow.rows[static_cast<size_t>(shaft - d)],
                arrow.rows[static_cast<size_t>(shaft + d)])
          << "rows " << shaft - d << " and " << shaft + d;
    }

    // The conversion triangle (05): one run a row, all from one left edge,
    // growing to the middle row and shrinking again symmetrically.
    const Picture triangle{rows_of(height, 0x05)};
    const std::vector<int> t_rows = triangle.lit_rows();
    ASSERT_GE(t_rows.size(), 3u);
    const int t_left = triangle.runs(t_rows.front())[0].first;
    for (size_t i = 0; i < t_rows.size(); ++i) {
      ASSERT_EQ(triangle.runs(t_rows[i]).size(), 1u) << "row " << t_rows[i];
      EXPECT_EQ(triangle.runs(t_rows[i])[0].first, t_left) << "row " << t_rows[i];
      EXPECT_EQ(triangle.rows[static_cast<size_t>(t_rows[i])],
                triangle.rows[static_cast<size_t>(t_rows[t_rows.size() - 1 - i])]);
    }
    EXPECT_EQ(t_rows.back() - t_rows.front() + 1, static_cast<int>(t_rows.size())) << "no gaps";

    // The double frame corner (C9): two lines leave by the bottom and two by
    // the right edge; nothing on the top row or in the left column.
    const Picture corner{rows_of(height, 0xC9)};
    EXPECT_EQ(corner.rows.front(), 0);
    for (int row = 0; row < corner.height(); ++row) EXPECT_FALSE(corner.lit(row, 0)) << row;
    EXPECT_EQ(corner.runs(corner.height() - 1).size(), 2u);
    int rows_reaching_right = 0;
    for (int row = 0; row < corner.height(); ++row) rows_reaching_right += corner.lit(row, 7);
    EXPECT_EQ(rows_reaching_right, 2);
  }
}

TEST(GlyphSets, FourteenRowsAreSixteenWithoutFirstAndLast) {
  for (int c = 0; c < 256; ++c) {
    const Rows tall = rows_of(16, static_cast<uint8_t>(c));
    EXPECT_EQ(rows_of(14, static_cast<uint8_t>(c)), Rows(tall.begin() + 1, tall.end() - 1)) << c;
  }
}

TEST(GlyphSets, EveryShownCharacterHasAShape) {
  for (int height : {8, 14, 16}) {
    for (int c = 0; c < 256; ++c) {
      const uint8_t code = static_cast<uint8_t>(c);
      const char32_t shown = display_char(code);
      const bool blank = shown == U' ' || shown == U'\n' || shown == REPLACEMENT_CHARACTER;
      const Rows rows = rows_of(height, code);
      const bool drawn =
          std::any_of(rows.begin(), rows.end(), [](uint8_t row) { return row != 0; });
      EXPECT_EQ(drawn, !blank) << "height " << height << " code " << c;
    }
  }
}

TEST(GlyphSets, FramesJoinTheirNeighbours) {
  // A vertical frame reaches the top and bottom rows; a horizontal one both edges.
  for (int height : {8, 14, 16}) {
    const Rows vertical = rows_of(height, 0xBA);
    EXPECT_EQ(vertical.front(), 0x36);
    EXPECT_EQ(vertical.back(), 0x36);
    const Rows horizontal = rows_of(height, 0xC4);
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF), 1) << height;
  }
  EXPECT_EQ(glyph_set(12).rows, nullptr);
  EXPECT_TRUE(glyph_rows(glyph_set(12), 0x41).empty());
}

}  // namespace
