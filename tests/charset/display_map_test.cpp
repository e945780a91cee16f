#include "charset/display_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "charset/code_swap.h"

namespace {

TEST(DisplayMap, TellingPositions) {
  struct Case {
    uint8_t screen;
    char32_t shown;
  };
  const Case cases[] = {
      {0x41, U'A'},
      {0x05, U'▸'},
      {0xFD, U'→'},
      {0xEF, U'δ'},
      {0xC9, U'╔'},
      {0xCD, U'═'},
      {0xB0, U'░'},
      {0x10, U'►'},
      {0xF7, U'√'},
      {0x0A, U'\n'},
      {0xD6, U'𝐀'},
      {0x09, U'▮'},  // the block cursor D8; DB keeps the PC block
      {0xD8, U'×'},
      {0x0D, U'⌸'},
      {0x7F, U'𝐃'},
      {0xE0, U'↑'},
      {0xF1, U'μ'},
      {0xF4, U'ϕ'},
      {0xC1, U'θ'},
      {0xC4, U'─'},
      {0xF2, U'π'},
      {0xD9, U'┘'},
      {0xF0, U'≡'},
      {0x1B, U'ᴇ'},
      {0xF9, U'²'},
      {0x00, REPLACEMENT_CHARACTER},
      {0xFF, REPLACEMENT_CHARACTER},
  };
  for (const Case& c : cases) EXPECT_EQ(display_char(c.screen), c.shown) << int(c.screen);
}

TEST(DisplayMap, KeptPcGlyphs) {
  for (int c : {0x10, 0x1C, 0xB3, 0xCD, 0xD9, 0xDF, 0xF0}) EXPECT_TRUE(keeps_pc_glyph(c)) << c;
  for (int c : {0x09, 0x41, 0xD6, 0xD8, 0xE0, 0xFE, 0xFF}) EXPECT_FALSE(keeps_pc_glyph(c)) << c;
}

// Codes that share a character with another: the reverse lookup must pick the
// calculator character (or the lower TI-85 code), never the kept PC glyph.
TEST(DisplayMap, SharedCharactersAndTheReverseLookup) {
  std::map<char32_t, std::vector<int>> by_char;
  for (int c = 0; c < 256; ++c) {
    if (display_char(static_cast<uint8_t>(c)) != REPLACEMENT_CHARACTER) {
      by_char[display_char(static_cast<uint8_t>(c))].push_back(c);
    }
  }
  std::map<char32_t, int> shared;
  for (const auto& [ch, codes] : by_char) {
    if (codes.size() > 1) {
      shared[ch] = screen_code_for(ch);
    } else {
      EXPECT_EQ(screen_code_for(ch), codes[0]) << int(ch);
    }
  }
  const std::map<char32_t, int> expected = {
      {U'►', 0xD7},                // arrowhead D7, not the PC arrow at 10
      {U'↑', 0xE0},                // thin arrow 1E, not the PC arrow at 18
      {U'↓', 0xE1}, {U'→', 0xFD},  // the store arrow
      {U'²', 0xF9},                // superscript 2 of code 12, not the unit variant D3
      {U'°', 0x14},                // degree sign 14, not the unit variant D4
  };
  EXPECT_EQ(shared, expected);
  EXPECT_EQ(screen_code_for(REPLACEMENT_CHARACTER), -1);
  EXPECT_EQ(screen_code_for(U'€'), -1);
  EXPECT_EQ(screen_code_for(U'\n'), SCREEN_LINE_END);
}

TEST(DisplayMap, CalculatorCharacters) {
  EXPECT_EQ(ti85_character(0x1C), U'→');
  EXPECT_EQ(ti85_character(0xD6), U'\n');
  EXPECT_EQ(ti85_character(0xC9), U'ϕ');
  EXPECT_EQ(ti85_character(0xE1), REPLACEMENT_CHARACTER);
}

}  // namespace
