#include "charset/code_swap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CodeSwap, TableIsItsOwnInverseForEveryCode) {
  for (int c = 0; c < 256; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    EXPECT_EQ(swap_code(swap_code(code)), code) << c;
  }
  EXPECT_EQ(swap_code(0xF0), 0xF0);
}

TEST(CodeSwap, Pairs) {
  struct Pair {
    uint8_t ti85;
    uint8_t screen;
  };
  const Pair pairs[] = {{0x09, 0xD8}, {0x0A, 0xD6}, {0x0D, 0x7F}, {0x1C, 0xFD}, {0xBF, 0xEF},
                        {0xC0, 0xFE}, {0xCD, 0xF6}, {0x00, 0x00}, {0x41, 0x41}, {0xD9, 0xD9}};
  for (const Pair& pair : pairs) {
    EXPECT_EQ(swap_code(pair.ti85), pair.screen) << int(pair.ti85);
    EXPECT_EQ(swap_code(pair.screen), pair.ti85) << int(pair.screen);
  }
  int swapped = 0;
  for (int c = 0; c < 256; ++c) swapped += swap_code(static_cast<uint8_t>(c)) != c;
  EXPECT_EQ(swapped, 66);
}

TEST(CodeSwap, ProgramTextBecomesWindowLinesAndBack) {
  std::vector<uint8_t> text = {0x41, 0xD6, 0x42, 0x0A, 0x00};
  swap_codes(text.data(), text.size());
  EXPECT_EQ(text, (std::vector<uint8_t>{0x41, 0x0A, 0x42, 0xD6, 0x00}));
  swap_codes(text.data(), text.size());
  EXPECT_EQ(text, (std::vector<uint8_t>{0x41, 0xD6, 0x42, 0x0A, 0x00}));
}

}  // namespace
