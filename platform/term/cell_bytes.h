// The bytes one cell's character is written as, for the locale and the
// terminal: UTF-8 in a UTF-8 locale. Elsewhere a cell still takes one column:
// the locale's byte for the character, or the terminal's line drawing (the
// alternate character set of terminfo's acsc, between smacs and rmacs) for
// frames, shading and the few symbols it has, or else the cell's stand-in
// shown the same way, and '?' when even that cannot be shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/term/locale_bytes.h"

struct LineDrawing {
  std::string on, off;         // smacs, rmacs; empty: the terminal has none
  std::array<char, 128> by{};  // acsc: the byte sent for each VT100 graphics character, 0 none
};

// From terminfo's acsc ("``aaffgg...": pairs of the VT100 character and the
// byte the terminal draws it with), smacs and rmacs.
LineDrawing line_drawing_from(const std::string& acsc, const std::string& on,
                              const std::string& off);

struct CellBytes {
  std::string bytes;
  bool line_drawing = false;  // bytes are on + one byte + off
};

// The bytes that show ch, or stand_in where ch cannot be shown, in one
// column. Control characters show as a blank (the terminal would act on
// them).
CellBytes cell_bytes(char32_t ch, char32_t stand_in, const LocaleBytes& locale,
                     const LineDrawing& line_drawing);
