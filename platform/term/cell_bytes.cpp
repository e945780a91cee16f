#include "platform/term/cell_bytes.h"

#include "platform/utf8.h"

namespace {

struct LineGlyph {
  char32_t ch;
  char vt100;  // the VT100 graphics character that draws it
};

// What the VT100 graphics set draws, and frames of double lines, which it
// has not, as single ones.
constexpr LineGlyph LINE_GLYPHS[] = {
    {0x2500, 'q'}, {0x2550, 'q'}, {0x2502, 'x'}, {0x2551, 'x'},  // ─ ═ │ ║
    {0x250C, 'l'}, {0x2554, 'l'}, {0x2510, 'k'}, {0x2557, 'k'},  // ┌ ╔ ┐ ╗
    {0x2514, 'm'}, {0x255A, 'm'}, {0x2518, 'j'}, {0x255D, 'j'},  // └ ╚ ┘ ╝
    {0x251C, 't'}, {0x2560, 't'}, {0x2524, 'u'}, {0x2563, 'u'},  // ├ ╠ ┤ ╣
    {0x252C, 'w'}, {0x2566, 'w'}, {0x2534, 'v'}, {0x2569, 'v'},  // ┬ ╦ ┴ ╩
    {0x253C, 'n'}, {0x256C, 'n'},                                // ┼ ╬
    {0x2591, 'a'}, {0x2592, 'a'}, {0x2593, 'a'}, {0x2588, '0'},  // ░ ▒ ▓ as the checkerboard, █
    {0x25C6, '`'}, {0x00B0, 'f'}, {0x00B1, 'g'}, {0x00B7, '~'},  // ◆ ° ± ·
    {0x2264, 'y'}, {0x2265, 'z'}, {0x03C0, '{'}, {0x2260, '|'},  // ≤ ≥ π ≠
    {0x00A3, '}'}, {0x2192, '+'}, {0x2190, ','}, {0x2191, '-'},  // £ → ← ↑
    {0x2193, '.'},                                               // ↓
};

char line_byte(const LineDrawing& line_drawing, char32_t ch) {
  if (line_drawing.on.empty() || line_drawing.off.empty()) return 0;
  for (const LineGlyph& glyph : LINE_GLYPHS) {
    if (glyph.ch == ch) return line_drawing.by[static_cast<unsigned char>(glyph.vt100)];
  }
  return 0;
}

}  // namespace

LineDrawing line_drawing_from(const std::string& acsc, const std::string& on,
                              const std::string& off) {
  LineDrawing line_drawing;
  if (on.empty() || off.empty()) return line_drawing;
  line_drawing.on = on;
  line_drawing.off = off;
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto vt100 = static_cast<unsigned char>(acsc[i]);
    const auto sent = static_cast<unsigned char>(acsc[i + 1]);
    // Only printable bytes: anything else would be a control to the terminal.
    if (vt100 < 0x80 && sent > 0x20 && sent < 0x7F)
      line_drawing.by[vt100] = static_cast<char>(sent);
  }
  return line_drawing;
}

CellBytes cell_bytes(char32_t ch, char32_t stand_in, const LocaleBytes& locale,
                     const LineDrawing& line_drawing) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ch = ' ';
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  CellBytes cell;
  if (locale.utf8) {
    append_utf8(cell.bytes, ch);
    return cell;
  }
  for (char32_t shown : {ch, stand_in}) {
    if (const int byte = locale_byte(locale, shown); byte >= 0) {
      cell.bytes.assign(1, static_cast<char>(byte));
      return cell;
    }
    if (const char byte = line_byte(line_drawing, shown)) {
      cell.bytes = line_drawing.on + byte + line_drawing.off;
      cell.line_drawing = true;
      return cell;
    }
  }
  cell.bytes = "?";
  return cell;
}
