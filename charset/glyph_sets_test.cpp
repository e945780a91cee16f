#include "charset/glyph_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "charset/display_map.h"

namespace {

using Rows = std::vector<uint8_t>;

Rows rows_of(int height, uint8_t code) {
  const std::span<const uint8_t> rows = glyph_rows(glyph_set(height), code);
  return Rows(rows.begin(), rows.end());
}

TEST(GlyphSets, TellingRows) {
  struct Case {
    uint8_t code;
    Rows small;
    Rows tall;
  };
  const Case cases[] = {
      {0x41,
       {0x1C, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x22, 0x00},
       {0x00, 0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00,
        0x00}},
      {0x05,
       {0x00, 0x10, 0x18, 0x1C, 0x18, 0x10, 0x00, 0x00},
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00, 0x00, 0x00,
        0x00}},
      {0xFD,
       {0x00, 0x08, 0x04, 0x3E, 0x04, 0x08, 0x00, 0x00},
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x1C, 0xFE, 0x1C, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00}},
      {0xEF,
       {0x0C, 0x10, 0x08, 0x04, 0x1E, 0x22, 0x1C, 0x00},
       {0x00, 0x00, 0x00, 0x3E, 0x60, 0x30, 0x3C, 0x66, 0xC6, 0xC6, 0xCC, 0x78, 0x00, 0x00, 0x00,
        0x00}},
      {0xC9,
       {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36},
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36,
        0x36}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows_of(8, c.code), c.small) << int(c.code);
    EXPECT_EQ(rows_of(16, c.code), c.tall) << int(c.code);
  }
  EXPECT_EQ(rows_of(14, 0x41), (Rows{0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6,
                                     0xC6, 0x00, 0x00, 0x00}));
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
