#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// TI-85 codes and screen codes differ in 33 pairs: the screen keeps some codes
// for itself (frames, shading, arrows, tab, line end, carriage return) and the
// calculator's character at such a code moves to its partner. The table maps
// every code to its partner and is its own inverse, so one table converts both
// ways.

// Screen code that shows the calculator's line separator.
constexpr uint8_t SCREEN_LINE_END = 0x0A;
// The calculator's newline, as stored in program files.
constexpr uint8_t TI_NEWLINE = 0xD6;

struct CodeSwapPair {
  uint8_t ti85;
  uint8_t screen;
};

// TI-85 code first; the screen needs the first code for itself.
inline constexpr CodeSwapPair CODE_SWAP_PAIRS[] = {
    {0x09, 0xD8},  // tab
    {0x0A, 0xD6},  // line end
    {0x0D, 0x7F},  // carriage return
    {0x10, 0xF7},  // arrow glyph ►
    {0x11, 0xF8},  // arrow glyph ◄
    {0x12, 0xF9},  // arrow glyph ↕
    {0x18, 0xFA},  // arrow glyph ↑
    {0x19, 0xFB},  // arrow glyph ↓
    {0x1A, 0xFC},  // arrow glyph →
    {0x1C, 0xFD},  // glyph ∟
    {0x1E, 0xE0},  // arrow glyph ▲
    {0x1F, 0xE1},  // arrow glyph ▼
    {0xA9, 0xE2},  // glyph ⌐
    {0xAA, 0xE3},  // glyph ¬
    {0xAE, 0xE4},  // glyph «
    {0xAF, 0xE5},  // glyph »
    {0xB0, 0xE6},  // shading ░
    {0xB1, 0xE7},  // shading ▒
    {0xB2, 0xE8},  // shading ▓
    {0xB3, 0xE9},  // frame │
    {0xB4, 0xEA},  // frame ┤
    {0xB9, 0xEB},  // frame ╣
    {0xBA, 0xEC},  // frame ║
    {0xBB, 0xED},  // frame ╗
    {0xBC, 0xEE},  // frame ╝
    {0xBF, 0xEF},  // frame ┐
    {0xC0, 0xFE},  // frame └
    {0xC3, 0xF1},  // frame ├
    {0xC4, 0xF2},  // frame ─
    {0xC8, 0xF3},  // frame ╚
    {0xC9, 0xF4},  // frame ╔
    {0xCC, 0xF5},  // frame ╠
    {0xCD, 0xF6},  // frame ═
                   // F0 stays itself: pairing it with FE, which C0 already takes, would turn a
                   // file's F0 into C0 after opening and saving.
};

constexpr std::array<uint8_t, 256> build_code_swap_table() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  for (const CodeSwapPair& pair : CODE_SWAP_PAIRS) {
    table[pair.ti85] = pair.screen;
    table[pair.screen] = pair.ti85;
  }
  return table;
}

constexpr bool is_own_inverse(const std::array<uint8_t, 256>& table) {
  for (int c = 0; c < 256; ++c) {
    if (table[table[c]] != c) return false;
  }
  return true;
}

inline constexpr std::array<uint8_t, 256> CODE_SWAP_TABLE = build_code_swap_table();
static_assert(is_own_inverse(CODE_SWAP_TABLE), "the code swap table must be its own inverse");
static_assert(sizeof(CODE_SWAP_PAIRS) / sizeof(CODE_SWAP_PAIRS[0]) == 33);

constexpr uint8_t swap_code(uint8_t code) {
  return CODE_SWAP_TABLE[code];
}

// Converts count bytes in place, byte by byte.
void swap_codes(uint8_t* bytes, size_t count);
