// The calculator's own 5 x 7 character shapes, for printing listings as dot
// graphics.
#pragma once

#include <array>
#include <cstdint>

// One glyph: the character's five columns from left to right. In each column
// byte bit 7 is the top dot and bit 1 the seventh; bit 0 is always clear.
using PrinterGlyph = std::array<std::uint8_t, 5>;

inline constexpr int PRINTER_GLYPH_COUNT = 224;  // codes 0x01 to 0xE0
inline constexpr int PRINTER_GLYPH_ROWS = 7;

// Index code - 1.
extern const std::array<PrinterGlyph, PRINTER_GLYPH_COUNT> PRINTER_GLYPHS;

// The glyph of a calculator code; codes without a character (0x00, 0xE1 to
// 0xFF) print blank.
const PrinterGlyph& printer_glyph(std::uint8_t code);
