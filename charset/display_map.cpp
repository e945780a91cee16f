#include "charset/display_map.h"

#include <algorithm>

#include "charset/code_swap.h"

namespace {

// The calculator's characters by TI-85 code. Where the calculator draws a
// letter bold or in reverse video, a distinct look-alike is chosen so that no
// code silently reads as another: mathematical bold for the base suffixes and
// hex digits, ⌸ for the reverse-video "=", ▮ for the block cursor (the
// screen keeps █ at DB for itself). ⁻¹ has no one-cell form; ¹ stands for it
// on the screen (the text form writes ⁻¹). x̄ needs a combining mark; ẋ stands
// for it.
// clang-format off
constexpr char32_t TI85_CHARACTERS[256] = {
    // 00-0F
    0xFFFD, 0x1D41B, 0x1D428, 0x1D41D, 0x1D421, 0x25B8, 0x2B06, 0x2B07,
    0x222B, 0x00D7, 0x1D400, 0x1D401, 0x1D402, 0x1D403, 0x1D404, 0x1D405,
    // 10-1F
    0x221A, 0x00B9, 0x00B2, 0x2220, 0x00B0, 0x02B3, 0x1D40, 0x2264,
    0x2260, 0x2265, 0x207B, 0x1D07, 0x2192, 0x23E8, 0x2191, 0x2193,
    // 20-7E ASCII, 7F reverse-video "="
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x2338,
    // 80-89 subscript digits
    0x2080, 0x2081, 0x2082, 0x2083, 0x2084, 0x2085, 0x2086, 0x2087, 0x2088, 0x2089,
    // 8A-B5 accented letters
    0x00C1, 0x00C0, 0x00C2, 0x00C4, 0x00E1, 0x00E0, 0x00E2, 0x00E4,
    0x00C9, 0x00C8, 0x00CA, 0x00CB, 0x00E9, 0x00E8, 0x00EA, 0x00EB,
    0x00CD, 0x00CC, 0x00CE, 0x00CF, 0x00ED, 0x00EC, 0x00EE, 0x00EF,
    0x00D3, 0x00D2, 0x00D4, 0x00D6, 0x00F3, 0x00F2, 0x00F4, 0x00F6,
    0x00DA, 0x00D9, 0x00DB, 0x00DC, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x00C7, 0x00E7, 0x00D1, 0x00F1,
    // B6-BA accents and inverted marks
    0x00B4, 0x02CB, 0x00A8, 0x00BF, 0x00A1,
    // BB-CA Greek
    0x03B1, 0x03B2, 0x03B3, 0x0394, 0x03B4, 0x03B5, 0x03B8, 0x03BB,
    0x03BC, 0x03C0, 0x03C1, 0x03A3, 0x03C3, 0x03C4, 0x03D5, 0x03A9,
    // CB-D7
    0x1E8B, 0x0233, 0x02E3, 0x2026, 0x25C2, 0x25AA, 0x2215, 0x2010,
    0x00B2, 0x00B0, 0x00B3, 0x000A, 0x25BA,
    // D8-E0 cursors and the checkerboard
    0x25AE, 0x21E7, 0x0041, 0x0061, 0x2581, 0x21A5, 0x0041, 0x0061, 0x2592,
    // E1-FF unused
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
};
// clang-format on

struct PcGlyph {
  uint8_t code;
  char32_t shape;
  char ascii;  // its look-alike where a terminal has neither the shape nor line drawing
};

// The PC glyphs the screen keeps: the codes it needs for arrows, shading and
// frames, the block and corner glyphs D9-DF, and the three bars at F0.
constexpr PcGlyph PC_GLYPHS[] = {
    {0x10, 0x25BA, '>'}, {0x11, 0x25C4, '<'}, {0x12, 0x2195, '|'}, {0x18, 0x2191, '^'},
    {0x19, 0x2193, 'v'}, {0x1A, 0x2192, '>'}, {0x1C, 0x221F, 'L'}, {0x1E, 0x25B2, '^'},
    {0x1F, 0x25BC, 'v'}, {0xA9, 0x2310, '-'}, {0xAA, 0x00AC, '-'}, {0xAE, 0x00AB, '<'},
    {0xAF, 0x00BB, '>'}, {0xB0, 0x2591, '.'}, {0xB1, 0x2592, ':'}, {0xB2, 0x2593, '#'},
    {0xB3, 0x2502, '|'}, {0xB4, 0x2524, '+'}, {0xB9, 0x2563, '+'}, {0xBA, 0x2551, '|'},
    {0xBB, 0x2557, '+'}, {0xBC, 0x255D, '+'}, {0xBF, 0x2510, '+'}, {0xC0, 0x2514, '+'},
    {0xC3, 0x251C, '+'}, {0xC4, 0x2500, '-'}, {0xC8, 0x255A, '+'}, {0xC9, 0x2554, '+'},
    {0xCC, 0x2560, '+'}, {0xCD, 0x2550, '='}, {0xD9, 0x2518, '+'}, {0xDA, 0x250C, '+'},
    {0xDB, 0x2588, '#'}, {0xDC, 0x2584, '_'}, {0xDD, 0x258C, '['}, {0xDE, 0x2590, ']'},
    {0xDF, 0x2580, '"'}, {0xF0, 0x2261, '='},
};

// Stands for a calculator character a terminal cannot show: no calculator
// character looks like it.
constexpr char32_t CALCULATOR_STAND_IN = 0x25C6;  // ◆

constexpr int pc_glyph_index(uint8_t code) {
  for (size_t i = 0; i < sizeof(PC_GLYPHS) / sizeof(PC_GLYPHS[0]); ++i) {
    if (PC_GLYPHS[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

constexpr std::array<char32_t, 256> build_display_map() {
  std::array<char32_t, 256> map{};
  for (int c = 0; c < 256; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    const int pc = pc_glyph_index(code);
    map[c] = pc >= 0 ? PC_GLYPHS[pc].shape : TI85_CHARACTERS[swap_code(code)];
  }
  map[SCREEN_LINE_END] = U'\n';
  return map;
}

constexpr std::array<char32_t, 256> build_stand_in_map() {
  std::array<char32_t, 256> map{};
  for (int c = 0; c < 256; ++c) {
    const int pc = pc_glyph_index(static_cast<uint8_t>(c));
    map[c] = pc >= 0 ? static_cast<char32_t>(PC_GLYPHS[pc].ascii) : CALCULATOR_STAND_IN;
  }
  map[SCREEN_LINE_END] = U' ';
  return map;
}

struct ReverseEntry {
  char32_t ch;
  int rank;  // lower wins among screen codes showing the same character
  uint8_t screen;
};

struct ReverseMap {
  std::array<ReverseEntry, 256> entries;
  size_t count;
};

constexpr ReverseMap build_reverse_map(const std::array<char32_t, 256>& map) {
  ReverseMap reverse{};
  for (int c = 0; c < 256; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (map[c] == REPLACEMENT_CHARACTER) continue;
    const int rank = (pc_glyph_index(code) >= 0 ? 256 : 0) + swap_code(code);
    reverse.entries[reverse.count++] = {map[c], rank, code};
  }
  std::sort(reverse.entries.begin(), reverse.entries.begin() + reverse.count,
            [](const ReverseEntry& a, const ReverseEntry& b) {
              return a.ch != b.ch ? a.ch < b.ch : a.rank < b.rank;
            });
  return reverse;
}

constexpr ReverseMap REVERSE_MAP = build_reverse_map(build_display_map());

}  // namespace

constinit const std::array<char32_t, 256> DISPLAY_MAP = build_display_map();
constinit const std::array<char32_t, 256> STAND_IN_MAP = build_stand_in_map();

char32_t ti85_character(uint8_t ti85_code) {
  return TI85_CHARACTERS[ti85_code];
}

bool keeps_pc_glyph(uint8_t screen_code) {
  return pc_glyph_index(screen_code) >= 0;
}

int screen_code_for(char32_t ch) {
  const ReverseEntry* begin = REVERSE_MAP.entries.data();
  const ReverseEntry* end = begin + REVERSE_MAP.count;
  const ReverseEntry* found = std::lower_bound(
      begin, end, ch, [](const ReverseEntry& entry, char32_t key) { return entry.ch < key; });
  if (found == end || found->ch != ch) return -1;
  return found->screen;
}
