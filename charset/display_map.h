#pragma once

#include <array>
#include <cstdint>

// What a terminal shows for each screen code: one single-width Unicode
// character. Positions whose glyph the screen keeps for itself (frames,
// shading, arrows) show their CP437 shape; every other position shows the
// calculator character that the glyph set holds there. The line end 0x0A maps
// to U+000A and is never drawn.

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

extern const std::array<char32_t, 256> DISPLAY_MAP;

// What a terminal shows for each screen code where it can show neither the
// character of DISPLAY_MAP nor a line-drawing form of it (a locale that is
// not UTF-8): an ASCII look-alike for the PC glyphs the screen keeps (frames,
// arrows, shading), and the diamond ◆ for every calculator character, which
// no calculator character looks like.
extern const std::array<char32_t, 256> STAND_IN_MAP;

inline char32_t display_char(uint8_t screen_code) {
  return DISPLAY_MAP[screen_code];
}

// The calculator's own character for a TI-85 code, regardless of the screen.
// Unused codes give U+FFFD.
char32_t ti85_character(uint8_t ti85_code);

// True where the glyph set keeps the PC glyph (CP437) instead of a calculator
// character.
bool keeps_pc_glyph(uint8_t screen_code);

// The screen code that shows ch, or -1 when none does. Where two screen codes
// show the same character, the one holding a calculator character wins over a
// kept PC glyph, then the lower TI-85 code. U+FFFD is never looked up: it
// stands for unused codes.
int screen_code_for(char32_t ch);
