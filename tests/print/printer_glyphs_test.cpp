#include "print/printer_glyphs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct KnownGlyph {
  std::uint8_t code;
  PrinterGlyph columns;
};

// The rows the printer documentation gives.
const KnownGlyph KNOWN_GLYPHS[] = {
    {0x05, {0x00, 0x7C, 0x38, 0x10, 0x00}}, {0x1C, {0x10, 0x10, 0x54, 0x38, 0x10}},
    {0x20, {0x00, 0x00, 0x00, 0x00, 0x00}}, {0x30, {0x7C, 0x8A, 0x92, 0xA2, 0x7C}},
    {0x3A, {0x00, 0x6C, 0x6C, 0x00, 0x00}}, {0x41, {0x7E, 0x90, 0x90, 0x90, 0x7E}},
    {0x61, {0x04, 0x2A, 0x2A, 0x2A, 0x1E}}, {0xC1, {0x3C, 0x52, 0x92, 0x94, 0x78}},
    {0xC4, {0x22, 0x3C, 0x20, 0x3E, 0x22}}, {0xD6, {0x00, 0x00, 0x00, 0x00, 0x00}},
    {0xE0, {0xAA, 0x54, 0xAA, 0x54, 0xAA}},
};

TEST(PrinterGlyphs, DocumentedRowsMatch) {
  for (const KnownGlyph& known : KNOWN_GLYPHS) {
    EXPECT_EQ(printer_glyph(known.code), known.columns) << std::hex << int(known.code);
    EXPECT_EQ(PRINTER_GLYPHS[known.code - 1], known.columns);
  }
}

TEST(PrinterGlyphs, EighthRowBlankAndCodesWithoutCharacterBlank) {
  for (const PrinterGlyph& glyph : PRINTER_GLYPHS) {
    for (std::uint8_t column : glyph) EXPECT_EQ(column & 0x01, 0);
  }
  EXPECT_EQ(printer_glyph(0x00), PrinterGlyph{});
  for (int code = 0xE1; code <= 0xFF; ++code)
    EXPECT_EQ(printer_glyph(std::uint8_t(code)), PrinterGlyph{});
}

// Every character has a shape of its own, except the pairs the calculator
// draws alike: space and newline, low line and the insert cursor.
TEST(PrinterGlyphs, ShapesAreDistinctExceptTheCalculatorsOwnTwins) {
  const std::set<std::pair<int, int>> twins = {{0x20, 0xD6}, {0x5F, 0xDC}};
  std::map<PrinterGlyph, int> first_code;
  for (int code = 1; code <= 0xE0; ++code) {
    const PrinterGlyph& glyph = printer_glyph(std::uint8_t(code));
    if (code != 0x20 && code != 0xD6) {
      EXPECT_NE(glyph, PrinterGlyph{}) << std::hex << code;
    }
    const auto [it, inserted] = first_code.emplace(glyph, code);
    if (!inserted) {
      EXPECT_TRUE(twins.count({it->second, code})) << std::hex << it->second << " " << code;
    }
  }
}

}  // namespace
