#include "charset/text_form.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<uint8_t>;

std::string written(const Codes& codes) {
  return text_form_of(codes.data(), codes.size());
}

// Every code's own spelling, sixteen codes a row.
TEST(TextForm, EveryCodesSpelling) {
  // clang-format off
  const char* const rows[16] = {
      "\\x{00}𝐛𝐨𝐝𝐡▸⬆⬇∫×𝐀𝐁𝐂𝐃𝐄𝐅",
      "√⁻¹²∠°ʳᵀ≤≠≥⁻ᴇ→⏨↑↓",
      " !\"#$%&'()*+,-./",
      "0123456789:;<=>?",
      "@ABCDEFGHIJKLMNO",
      "PQRSTUVWXYZ[\\\\]^_",
      "`abcdefghijklmno",
      "pqrstuvwxyz{|}~⌸",
      "₀₁₂₃₄₅₆₇₈₉ÁÀÂÄáà",
      "âäÉÈÊËéèêëÍÌÎÏíì",
      "îïÓÒÔÖóòôöÚÙÛÜúù",
      "ûüÇçÑñ´ˋ¨¿¡αβγΔδ",
      "εθλμπρΣστϕΩẋȳˣ…◂",
      "▪∕‐\\x{D3}\\x{D4}³\n►▮┘┌\\x{DB}▄▌▐▀",
      "▲▼⌐¬«»░▒▓│┤╣║╗╝┐",
      "≡├─╚╔╠═\\x{F7}◄↕\\x{FA}\\x{FB}\\x{FC}∟└\\x{FF}",
  };
  // clang-format on
  for (int row = 0; row < 16; ++row) {
    std::string spelt;
    for (int col = 0; col < 16; ++col)
      spelt += text_form_spelling(static_cast<uint8_t>(row * 16 + col));
    EXPECT_EQ(spelt, rows[row]) << "codes " << std::hex << row * 16;
  }
  for (int c = 0; c < 256; ++c) {
    const TextFormReading reading = read_text_form(text_form_spelling(static_cast<uint8_t>(c)));
    EXPECT_EQ(reading.error, "") << c;
    EXPECT_EQ(reading.codes, Codes{static_cast<uint8_t>(c)}) << c;
  }
}

TEST(TextForm, OtherSpellingsReadAsOneCodeAndAreNeverWritten) {
  struct Case {
    const char* utf8;
    uint8_t ti85;
  };
  const Case cases[] = {
      {"¹", 0x11},       {"x\u0304", 0xCB}, {"x\u0305", 0xCB}, {"y\u0304", 0xCC},
      {"y\u0305", 0xCC}, {"\u25B6", 0x05},  {"\u03C6", 0xC9},  {"\u00B5", 0xC3},
      {"\u2206", 0xBE},  {"\u2126", 0xCA},  {"\u2211", 0xC6},  {"\u03F5", 0xC0},  // ▶ φ µ ∆ Ω ∑ ϵ
      {"\u2588", 0xD8},  // █, the block cursor in texts of earlier versions
  };
  ASSERT_EQ(alternative_spellings().size(), std::size(cases));
  for (const Case& c : cases) {
    EXPECT_EQ(read_text_form(c.utf8).codes, Codes{c.ti85}) << c.utf8;
    for (int code = 0; code < 256; ++code)
      EXPECT_NE(text_form_spelling(static_cast<uint8_t>(code)), c.utf8) << code;
  }
  // In a line, and counted as one column each.
  EXPECT_EQ(read_text_form("A¹→B").codes, (Codes{'A', 0x11, 0x1C, 'B'}));
  EXPECT_EQ(read_text_form("x\u0304 €").error,
            "line 1, column 3: character U+20AC has no TI-85 code");
  EXPECT_EQ(read_text_form("⁻¹€").error, "line 1, column 3: character U+20AC has no TI-85 code");
}

// The inverse is written ⁻¹ as listings write it, beside the negation sign
// too: ⁻⁻¹ reads back as negation and inverse.
TEST(TextForm, TheInverseBesideTheNegationSign) {
  struct Case {
    Codes codes;
    const char* utf8;
  };
  const Case cases[] = {
      {{'A', 0x1A, 0x11}, "A⁻⁻¹"},
      {{0x11, 0x1A, 'B'}, "⁻¹⁻B"},
      {{0x1A, 0x1A, 0x11, 0x11}, "⁻⁻⁻¹⁻¹"},
      {{0x1A, 'B', 0x11}, "⁻B⁻¹"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.codes), c.utf8);
    EXPECT_EQ(read_text_form(c.utf8).codes, c.codes) << c.utf8;
  }
}

// For a terminal that takes no UTF-8: ASCII spellings stay, every other code
// is its escape, and it reads back the same.
TEST(TextForm, InAsciiTheCalculatorCharactersAreEscapes) {
  const Codes codes = {'A', 0x1C, 'B', 0x11, '\\', 0xD6, 0xCB, 0x1A, 0x11};
  const std::string ascii = text_form_in_ascii(codes.data(), codes.size());
  EXPECT_EQ(ascii, "A\\x{1C}B\\x{11}\\\\\n\\x{CB}\\x{1A}\\x{11}");
  EXPECT_EQ(read_text_form(ascii).codes, codes);
}

// Where each code's spelling starts in its line: a spelling of several
// characters moves the codes after it further than one column.
TEST(TextForm, ColumnsOfTheCodesInTheText) {
  const TextFormReading reading = read_text_form("A⁻¹\\x{1C}B\nx\u0304y");
  EXPECT_EQ(reading.codes, (Codes{'A', 0x11, 0x1C, 'B', 0xD6, 0xCB, 'y'}));
  EXPECT_EQ(reading.columns, (std::vector<uint32_t>{1, 2, 4, 10, 11, 1, 2, 3}));
}

TEST(TextForm, ReadingRefusesWithThePlace) {
  const TextFormReading reading = read_text_form("AB\nπ€");
  EXPECT_EQ(reading.error, "line 2, column 2: character U+20AC has no TI-85 code");
  EXPECT_EQ(reading.line, 2u);
  EXPECT_EQ(reading.column, 2u);
  EXPECT_TRUE(reading.codes.empty());
}

// Any stream of codes, written and read back, gives the same codes.
TEST(TextForm, EveryCodeStreamSurvivesWritingAndReading) {
  std::mt19937 random(85);
  // Codes that meet around alternative spellings come up often.
  const Codes tricky = {0x1A, 0x11, 'x', 'y', 0x5C, 0x7B, 0x7D, 0xD6, 0x00, 0xCB, 0x05};
  for (int round = 0; round < 2000; ++round) {
    Codes codes(random() % 40);
    for (uint8_t& code : codes)
      code = random() % 3 == 0 ? tricky[random() % tricky.size()] : static_cast<uint8_t>(random());
    const TextFormReading reading = read_text_form(written(codes));
    ASSERT_EQ(reading.error, "") << written(codes);
    ASSERT_EQ(reading.codes, codes) << written(codes);
    ASSERT_EQ(read_text_form(text_form_in_ascii(codes.data(), codes.size())).codes, codes);
  }
}

}  // namespace
