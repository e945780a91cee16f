#include "ti85file/detokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ti85file/testing/token_items.h"
#include "ti85file/token_tables.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string detokenized(const Bytes& program, size_t capacity = 32767, bool* overflow = nullptr) {
  // Exactly sized copies, so that a read past the end is caught by ASan.
  std::vector<uint8_t> input(program);
  std::vector<uint8_t> out(capacity);
  const size_t count =
      detokenize(input.data(), input.data() + input.size(), out.data(), capacity, overflow);
  return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
}


struct Case {
  const char* what;
  Bytes input;
  std::string text;
};

class DetokenizeCases : public testing::TestWithParam<Case> {};

TEST_P(DetokenizeCases, WritesTheText) {
  EXPECT_EQ(detokenized(GetParam().input), GetParam().text) << GetParam().what;
}

const Case CASES[] = {
    // The examples of spacing.
    {"name, name", name("A") + name("B"), "A B"},
    {"number, name", number("2") + name("A"), "2A"},
    {"name, number", name("A") + number("2"), "A 2"},
    {"name, +, name", name("A") + token(0x60) + name("B"), "A+B"},
    {"name, sin, name", name("A") + token(0xAA) + name("B"), "A sin B"},
    {"conversion", token(0x3E) + name("ft") + name("m"), " ft\x05m"},
    {"If A<3", token(0xD8) + name("A") + token(0x51) + number("3"), "If A<3"},
    // Special items and flags.
    {"empty input", {}, ""},
    {"string clears the pending space", name("A") + Bytes{0x2D, 'h', 'i', 0x00} + name("B"),
     "A\"hi\"B"},
    {"text ending in a space", token(0xE9) + name("X"), "Disp X"},
    {"letter-initial token after a name", name("A") + token(0xDA), "A Else"},
    {"one-byte token ending in a digit", token(0x2A) + name("X"), "der1 X"},
    {"name with length byte 0 sets the flag", Bytes{0x32, 0x00} + name("A"), " A"},
    {"list and matrix names", Bytes{0x3B, 2, 'L', '1'} + Bytes{0x3C, 1, 'M'}, "L1 M"},
    {"two-byte token after a name", name("A") + Bytes{0x3D, 0x04}, "A xMin"},
    {"two-byte token not beginning with a letter", name("A") + Bytes{0x3D, 0x22}, "A \xBF"},
    {"two-byte token sets the flag", Bytes{0x3D, 0x05} + name("B"), "xMax B"},
    {"raw text keeps a pending space", name("A") + Bytes{0xFF, 'x', 0x00} + name("B"), "Ax B"},
    {"newline clears the flag", name("A") + token(0x6F) + name("B"),
     "A\xD6"
     "B"},
    {"multi-byte token text", token(0xAB) + name("X"), "sin\x11 X"},
    {"xth root", token(0xF1), "\xCD\x10"},
    // The calculator matches names by case and tells the bases apart by byte.
    {"68h sets the base to hexadecimal", token(0x68) + token(0x6F) + token(0x69), "Hex\xD6" "Dec"},
    {"xyLine is spelt with a capital L", token(0xFA) + name("A"), "xyLine A"},
    {"or keeps its spaces", name("A") + token(0x30) + name("B"), "A or B"},
    {"label", Bytes{0xE0, 0xFF, 'L', 'P', 0x00} + token(0x6F), "Lbl LP\xD6"},
    {"label without raw prefix", Bytes{0xE0, 'L', 'P', 0x00}, "Lbl LP"},
    {"goto skips two bytes", Bytes{0xE1, 0x12, 0x34, 0xFF, 'L', 'P', 0x00} + name("A"), "Goto LPA"},
    {"byte 0x00 writes nothing", name("A") + Bytes{0x00} + name("B"), "A B"},
    {"two-byte index without a text", name("A") + Bytes{0x3D, 0x35} + token(0x60), "A+"},
    {"conversion after pending flag", name("A") + token(0x3E) + name("m") + name("B"),
     "A m\x05"
     "B"},
    // Items that reach past the end stop there.
    {"short name cut", Bytes{0x3A, 'A', 'B'}, "AB"},
    {"string cut", Bytes{0x2D, 'a', 'b'}, "\"ab\""},
    {"number cut", Bytes{0x44, '1', '2'}, "12"},
    {"prefix at end", name("A") + Bytes{0x3D}, "A"},
    {"length byte missing", name("A") + Bytes{0x32}, "A "},
    {"counted name cut", Bytes{0x32, 200, 'Q'}, "Q"},
    {"goto cut", Bytes{0xE1, 0x12}, "Goto "},
    {"label cut after raw prefix", Bytes{0xE0, 0xFF}, "Lbl "},
};

INSTANTIATE_TEST_SUITE_P(Items, DetokenizeCases, testing::ValuesIn(CASES));

TEST(Detokenizer, TablesCoverEveryByteButTheSpecialOnes) {
  const Bytes special = {0x00, 0x2D, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
                         0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x44, 0xFF};
  int tokens = 0;
  for (int b = 0; b < 256; ++b) {
    const bool is_special =
        std::find(special.begin(), special.end(), static_cast<uint8_t>(b)) != special.end();
    EXPECT_EQ(ONE_BYTE_TOKEN_TABLE[b].class_byte == 0, is_special) << "byte " << b;
    tokens += is_special ? 0 : 1;
  }
  EXPECT_EQ(tokens, 239);
  EXPECT_EQ(std::string(TWO_BYTE_TOKENS[0x34]), "yStat");
  EXPECT_EQ(ONE_BYTE_TOKEN_TABLE[0xFE].class_byte, TOKEN_SPACE_BEFORE | TOKEN_SPACE_AFTER | 2);
  EXPECT_EQ(ONE_BYTE_TOKEN_TABLE[0x4D].class_byte, TOKEN_SPACE_BEFORE | 6);  // "P2Reg "
  EXPECT_EQ(ONE_BYTE_TOKEN_TABLE[0x01].class_byte, TOKEN_SPACE_AFTER | 4);   // "▸Rec"
}

TEST(Detokenizer, StopsAtCapacity) {
  const Bytes program = token(0x78) + token(0x78);  // DrawLine DrawLine: 8 + 1 + 8
  bool overflow = true;
  EXPECT_EQ(detokenized(program, 17, &overflow), "DrawLine DrawLine");
  EXPECT_FALSE(overflow);
  EXPECT_EQ(detokenized(program, 12, &overflow), "DrawLine Dra");
  EXPECT_TRUE(overflow);
  EXPECT_EQ(detokenized(Bytes{0x2D, 'a', 0x00}, 2, &overflow), "\"a");
  EXPECT_TRUE(overflow);
  EXPECT_EQ(detokenized(Bytes{0x2D}, 0, &overflow), "");
  EXPECT_TRUE(overflow);
}

}  // namespace
