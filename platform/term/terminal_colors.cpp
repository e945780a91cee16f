/*
 * Turns a change of PC text attribute into the SGR sequence a terminal needs, and works out from
 * the terminal's palette answers which short colour codes show the PC colours closely enough. The
 * two masks built from those answers carry one bit per PC colour and are meant for append_sgr,
 * which picks an encoding for ink and background separately. PC_COLORS is the reference for exact
 * RGB, for cube entries and for judging the answers. Nothing is remembered between calls: the
 * caller passes the previous attribute.
 */
#include "platform/term/terminal_colors.h"

#include <cstring>

const Rgb PC_COLORS[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Monochrome never results here, not even for 0 colours, which give Palette8; colours_refused
// tests for that case. The COLORTERM match is exact and case-sensitive.
ColorMode color_mode_for(const char* colorterm, int terminfo_colors) {
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColorMode::TrueColor;
  return terminfo_colors >= 16 ? ColorMode::Palette16 : ColorMode::Palette8;
}

bool colours_refused(const char* no_color, int terminfo_colors) {
  return (no_color && *no_color) || terminfo_colors < 8;
}

int ansi_color(int pc_color) {
  int c = pc_color & 0x0F;
  // Bits 1 (green) and 3 (bright) stay, bits 0 and 2 change places: PC 6 (brown) becomes 3, PC 9
  // becomes 12.
  return (c & 0x0A) | ((c & 1) << 2) | ((c & 4) >> 2);
}

int pc_cube_index(int pc_color) {
  const Rgb& c = PC_COLORS[pc_color & 0x0F];
  // The cuts lie about midway between the cube levels; from 115 up the levels are 40 apart. 0x55
  // gives 1 and 0xAA gives 3, so brown is 16 + 36*3 + 6*1 + 0 = 130.
  auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
  return 16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b);
}

namespace {

// Takes 0 to 9999, as the buffer holds four digits. They arise lowest first and are copied out
// backwards; the do loop makes 0 print as one digit.
void append_number(std::string* out, int n) {
  char digits[4];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out->push_back(digits[--len]);
}

void append_rgb(std::string* out, const char* lead, const Rgb& c) {
  out->append(lead);
  append_number(out, c.r);
  out->push_back(';');
  append_number(out, c.g);
  out->push_back(';');
  append_number(out, c.b);
}

// TrueColor's own encodings; the 16-colour codes go by Palette16.
void append_foreground(std::string* out, ColorMode mode, int pc, bool by_cube) {
  int a = ansi_color(pc);
  switch (mode) {
    case ColorMode::TrueColor:
      if (!by_cube) return append_rgb(out, "38;2;", PC_COLORS[pc]);
      out->append("38;5;");
      return append_number(out, pc_cube_index(pc));
    case ColorMode::Palette16:
      return append_number(out, a < 8 ? 30 + a : 90 + a - 8);
    case ColorMode::Palette8:
      // Brightness is carried by bold, so a dark ink must send 22 to clear the bold a bright one
      // left: yellow is 1;33, brown 22;33.
      out->append(a < 8 ? "22;" : "1;");
      return append_number(out, 30 + (a & 7));
    case ColorMode::Monochrome:
      return;
  }
}

void append_background(std::string* out, ColorMode mode, int pc, bool by_cube) {
  int a = ansi_color(pc);
  switch (mode) {
    case ColorMode::TrueColor:
      if (!by_cube) return append_rgb(out, "48;2;", PC_COLORS[pc]);
      out->append("48;5;");
      return append_number(out, pc_cube_index(pc));
    case ColorMode::Palette16:
      return append_number(out, a < 8 ? 40 + a : 100 + a - 8);
    case ColorMode::Palette8:
      return append_number(out, 40 + (a & 7));
    case ColorMode::Monochrome:
      return;
  }
}

enum : int { MONO_BOLD = 1, MONO_UNDERLINE = 2, MONO_REVERSE = 4 };

int monochrome_style(int attr) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
  // White ink on light grey is a bright letter on a reverse-video field.
  bool reverse = (bg & 7) > (fg & 7) || ((bg & 7) == 7 && fg > 8);
  int style = reverse ? MONO_REVERSE : 0;
  if (fg == 8) style |= MONO_UNDERLINE;
  else if (fg > 8) style |= MONO_BOLD;
  return style;
}

void append_monochrome_sgr(std::string* out, int from, std::uint8_t to) {
  int style = monochrome_style(to);
  // Styles are compared, not attributes: 0x07 to 0x17 writes nothing, since both are plain.
  if (from >= 0 && monochrome_style(from) == style) return;
  // The leading 0 clears the old style, so only the wanted ones need naming.
  out->append("\x1b[0");
  if (style & MONO_BOLD) out->append(";1");
  if (style & MONO_UNDERLINE) out->append(";4");
  if (style & MONO_REVERSE) out->append(";7");
  out->push_back('m');
}

}  // namespace

void append_sgr(std::string* out, ColorMode mode, int from, std::uint8_t to,
                std::uint16_t in_palette, std::uint16_t in_cube) {
  if (mode == ColorMode::Monochrome) return append_monochrome_sgr(out, from, to);
  int fg = to & 0x0F, bg = to >> 4;
  bool fg_changed = from < 0 || (from & 0x0F) != fg;
  bool bg_changed = from < 0 || ((from >> 4) & 0x0F) != bg;
  if (!fg_changed && !bg_changed) return;
  // A palette bit moves just that one colour to Palette16, whose branch ignores by_cube; this is
  // how the palette code wins over the cube entry.
  auto mode_for = [mode, in_palette](int pc) {
    return mode == ColorMode::TrueColor && ((in_palette >> pc) & 1) ? ColorMode::Palette16 : mode;
  };
  // In Palette16, going from 0x07 to 0x1E gives ESC[93;44m.
  out->append("\x1b[");
  auto by_cube = [in_cube](int pc) { return ((in_cube >> pc) & 1) != 0; };
  if (fg_changed) append_foreground(out, mode_for(fg), fg, by_cube(fg));
  if (fg_changed && bg_changed) out->push_back(';');
  if (bg_changed) append_background(out, mode_for(bg), bg, by_cube(bg));
  out->push_back('m');
}

namespace {

int channel(std::uint32_t rgb, int shift) {
  return static_cast<int>(rgb >> shift & 0xFF);
}

bool within(std::uint32_t rgb, const Rgb& want, int slack) {
  auto near = [slack](int a, int b) { return a - b <= slack && b - a <= slack; };
  return near(channel(rgb, 16), want.r) && near(channel(rgb, 8), want.g) &&
         near(channel(rgb, 0), want.b);
}

int distance_squared(std::uint32_t rgb, const Rgb& c) {
  const int r = channel(rgb, 16) - c.r, g = channel(rgb, 8) - c.g, b = channel(rgb, 0) - c.b;
  return r * r + g * g + b * b;
}

// A palette entry shows a PC colour well enough when it lies within 64 of
// it (a quarter of a channel's range) and no other PC colour is nearer: the
// same colour a shade brighter or darker, not a theme's other colour.
bool shows_as(std::uint32_t rgb, int pc) {
  const int d = distance_squared(rgb, PC_COLORS[pc]);
  // The distance is squared, so the limit is too: 0x0000CD is 35 from PC blue, and 1225 is below
  // 4096. A tie with another PC colour still passes.
  if (d > 64 * 64) return false;
  for (int other = 0; other < 16; ++other)
    if (other != pc && distance_squared(rgb, PC_COLORS[other]) < d) return false;
  return true;
}

}  // namespace

std::uint16_t pc_colours_in_palette(const TerminalPalette& palette) {
  std::uint16_t mask = 0;
  for (int pc = 0; pc < 16; ++pc) {
    const int a = ansi_color(pc);
    // The answer is looked up by ANSI number but the bit is set by PC number: entry 4 decides bit
    // 1.
    if (palette.answered[a] && shows_as(palette.rgb[a], pc))
      mask = static_cast<std::uint16_t>(mask | 1u << pc);
  }
  return mask;
}

std::uint16_t pc_colours_in_cube(const TerminalPalette& palette) {
  std::uint16_t mask = 0;
  for (int pc = 0; pc < 16; ++pc) {
    const int n = pc_cube_index(pc);
    // Slack 10 is the least that admits xterm's own cube, where level 95 stands for 0x55 (85).
    if (!palette.answered[n] || within(palette.rgb[n], PC_COLORS[pc], 10))
      mask = static_cast<std::uint16_t>(mask | 1u << pc);
  }
  return mask;
}
