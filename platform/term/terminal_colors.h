// The 16 PC text colours on a terminal.
#pragma once

#include <bitset>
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
  TrueColor,  // exact RGB (38;2 / 48;2), or shorter codes the terminal confirmed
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

// The entry of the 256-colour cube (16 + 36r + 6g + b, the levels 0, 95, 135,
// 175, 215, 255) nearest to a PC colour: within 10 in every channel where
// the terminal keeps the cube at those levels, which colour themes need not.
int pc_cube_index(int pc_color);

// Appends the SGR sequence that changes the pen from attribute `from` (-1:
// unknown) to `to`, naming only what differs. Nothing when they are equal.
// Monochrome: what the PC's monochrome adapter shows for the attribute
// (reverse where the background is the lighter, bold for bright ink,
// underline for dark grey ink, the dimmed items of the monochrome scheme).
// TrueColor: a PC colour goes by its 16-colour code when its bit is set in
// in_palette, else by its cube entry when its bit is set in in_cube (both
// shorter than RGB), else by its exact RGB.
void append_sgr(std::string* out, ColorMode mode, int from, std::uint8_t to,
                std::uint16_t in_palette = 0, std::uint16_t in_cube = 0);

// The terminal's answers to palette queries (OSC 4): entry n's RGB as
// 0xRRGGBB, and whether it answered for n.
struct TerminalPalette {
  std::uint32_t rgb[256] = {};
  std::bitset<256> answered;
};

// The PC colours, a bit each, whose 16-colour entry (in ANSI order) the
// terminal reported as that colour: within 64 of the PC's (as a distance in
// RGB) and nearer to it than to any other PC colour. Themes redefine these
// entries freely, so an unanswered one is not used.
std::uint16_t pc_colours_in_palette(const TerminalPalette& palette);

// The PC colours, a bit each, whose cube entry (pc_cube_index) the terminal
// did not contradict: reported within 10 of the PC's in every channel, or
// not reported at all (terminals keep the cube at xterm's levels; a theme
// that does not is seen in the answer).
std::uint16_t pc_colours_in_cube(const TerminalPalette& palette);
