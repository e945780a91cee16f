// The 16 PC text colours on a terminal.
#pragma once

#include <cstdint>
#include <string>

struct Rgb {
  std::uint8_t r, g, b;
};

// The PC's colours in PC order (0 black, 1 blue, ... 6 brown, 7 light grey,
// 8 dark grey, ... 15 white) as the VGA shows them.
extern const Rgb PC_COLORS[16];

enum class ColorMode {
  Palette8,   // 8 colours: bright foregrounds by bold, bright backgrounds lost
  Palette16,  // the terminal's 16-colour palette
  TrueColor,  // the PC's colours by the 256-colour cube (38;5 / 48;5)
  Monochrome, // no colour codes at all: bold, underline and reverse video only
};

// What the terminal can show: true colour when COLORTERM says so, else the
// palette that terminfo reports.
ColorMode color_mode_for(const char* colorterm, int terminfo_colors);

// True when the terminal is to get no colour codes: it has fewer than 8
// colours (xterm-mono, vt100), or NO_COLOR is set and not empty.
bool colours_refused(const char* no_color, int terminfo_colors);

// The terminal palette number of a PC colour: the PC counts blue as bit 0 and
// red as bit 2, ANSI the other way round.
int ansi_color(int pc_color);

// Appends the SGR sequence that changes the pen from attribute `from` (-1:
// unknown) to `to`, naming only what differs. Nothing when they are equal.
// Monochrome: what the PC's monochrome adapter shows for the attribute
// (reverse where the background is the lighter, bold for bright ink,
// underline for dark grey ink, the dimmed items of the monochrome scheme).
// TrueColor: the PC colours with their bit set in in_palette go by their
// 16-colour codes, which the terminal shows alike (and which are shorter);
// the others by the entry of the 256-colour cube nearest to them.
void append_sgr(std::string* out, ColorMode mode, int from, std::uint8_t to,
                std::uint16_t in_palette = 0);

// The PC colours that the terminal's own palette shows closely enough (red,
// green and blue each within 0x20), a bit per PC colour. palette: the
// terminal's answers in ANSI order as 0xRRGGBB; answered: a bit per answer.
std::uint16_t pc_colours_in_palette(const std::uint32_t palette[16], std::uint16_t answered);
