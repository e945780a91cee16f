// Draws one of the glyph sets, for looking at the shapes:
//   glyph_picture [--height 8|14|16] [--pbm] [CODE...]
// Text art (one block per glyph, '#' for a lit pixel) by default, or with
// --pbm a PBM picture of all 256 glyphs in a 16 x 16 grid, one pixel gap
// between cells. CODEs (hexadecimal, e.g. 41 C9) pick the glyphs for text art.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "charset/display_map.h"
#include "charset/glyph_sets.h"
#include "platform/utf8.h"

namespace {

std::string utf8_text(char32_t ch) {
  std::string out;
  append_utf8(out, ch);
  return out;
}

int usage() {
  std::fputs("usage: glyph_picture [--height 8|14|16] [--pbm] [CODE...]\n", stderr);
  return 2;
}

void print_text_art(const GlyphSet& set, const std::vector<int>& codes) {
  for (int code : codes) {
    const char32_t shown = display_char(static_cast<uint8_t>(code));
    const bool printable = shown >= 0x20 && shown != REPLACEMENT_CHARACTER;
    std::printf("%02X %s\n", code, printable ? utf8_text(shown).c_str() : "");
    for (uint8_t row : glyph_rows(set, static_cast<uint8_t>(code))) {
      char line[9];
      for (int bit = 0; bit < 8; ++bit) line[bit] = (row & (0x80 >> bit)) != 0 ? '#' : '.';
      line[8] = '\0';
      std::printf("  %s\n", line);
    }
  }
}

void print_pbm(const GlyphSet& set) {
  constexpr int CELLS = 16;
  const int cell_width = 8 + 1;
  const int cell_height = set.height + 1;
  const int width = CELLS * cell_width - 1;
  const int height = CELLS * cell_height - 1;
  std::printf("P1\n# glyph set 8x%d, screen codes 00-FF left to right, top to bottom\n%d %d\n",
              set.height, width, height);
  for (int y = 0; y < height; ++y) {
    std::string line;
    for (int x = 0; x < width; ++x) {
      const int column = x % cell_width;
      const int row = y % cell_height;
      bool lit = false;
      if (column < 8 && row < set.height) {
        const int code = (y / cell_height) * CELLS + x / cell_width;
        lit = (glyph_rows(set, static_cast<uint8_t>(code))[static_cast<size_t>(row)] &
               (0x80 >> column)) != 0;
      }
      line += lit ? '1' : '0';
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int height = 16;
  bool pbm = false;
  std::vector<int> codes;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else if (argument == "--pbm") {
      pbm = true;
    } else {
      char* end = nullptr;
      const long code = std::strtol(argument.c_str(), &end, 16);
      if (argument.empty() || *end != '\0' || code < 0 || code > 255) return usage();
      codes.push_back(static_cast<int>(code));
    }
  }
  const GlyphSet set = glyph_set(height);
  if (set.rows == nullptr) return usage();
  if (pbm) {
    print_pbm(set);
    return 0;
  }
  if (codes.empty()) {
    for (int code = 0; code < 256; ++code) codes.push_back(code);
  }
  print_text_art(set, codes);
  return 0;
}
