#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The system's three glyph sets (8 x 8, 8 x 14, 8 x 16), 256 glyphs each in
// screen-code order. Glyph c of a set of height h is the h bytes from c * h,
// one byte per pixel row from the top, the most significant bit leftmost.
// Positions the screen needs for itself keep their PC glyphs (frames,
// shading, arrows); every other position shows the calculator's character.

constexpr size_t GLYPH_COUNT = 256;

extern const std::array<uint8_t, GLYPH_COUNT * 8> GLYPHS_8X8;
extern const std::array<uint8_t, GLYPH_COUNT * 14> GLYPHS_8X14;
extern const std::array<uint8_t, GLYPH_COUNT * 16> GLYPHS_8X16;

struct GlyphSet {
  int height;           // 0 when there is no set of the height asked for
  const uint8_t* rows;  // GLYPH_COUNT * height bytes
};

// The set of height 8, 14 or 16.
GlyphSet glyph_set(int height);

// The rows of one glyph; empty for a missing set.
std::span<const uint8_t> glyph_rows(const GlyphSet& set, uint8_t code);
