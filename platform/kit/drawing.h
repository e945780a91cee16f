// Cell drawing for the kit's class procedures.
//
// Windows draw only while the kit composes the screen: it sends MSG_PAINT
// (client area) and MSG_BORDER (frame, title, scroll bars) to each visible
// window, back to front, with a clip rectangle set. Every helper here takes
// SCREEN coordinates (client_rect()/window_rect() give them) and writes only
// inside the current clip; outside a composition they draw nothing. To have a
// window redrawn, invalidate it (or send it MSG_PAINT, which does the same
// outside a composition); the next dispatch_messages() or update_screen()
// draws it.
#pragma once

#include <cstdint>

#include "platform/kit/basic_types.h"

// PC glyphs used by frames, shadows, scroll bars and menus.
enum : std::uint8_t {
  GLYPH_SINGLE_TOP_LEFT = 0xDA,
  GLYPH_SINGLE_TOP_RIGHT = 0xBF,
  GLYPH_SINGLE_BOTTOM_LEFT = 0xC0,
  GLYPH_SINGLE_BOTTOM_RIGHT = 0xD9,
  GLYPH_SINGLE_HORIZONTAL = 0xC4,
  GLYPH_SINGLE_VERTICAL = 0xB3,
  GLYPH_SINGLE_LEFT_TEE = 0xC3,   // separator ends
  GLYPH_SINGLE_RIGHT_TEE = 0xB4,
  GLYPH_DOUBLE_TOP_LEFT = 0xC9,
  GLYPH_DOUBLE_TOP_RIGHT = 0xBB,
  GLYPH_DOUBLE_BOTTOM_LEFT = 0xC8,
  GLYPH_DOUBLE_BOTTOM_RIGHT = 0xBC,
  GLYPH_DOUBLE_HORIZONTAL = 0xCD,
  GLYPH_DOUBLE_VERTICAL = 0xBA,
  GLYPH_LIGHT_SHADE = 0xB0,       // scroll track, textured desktop
  GLYPH_MEDIUM_SHADE = 0xB1,
  GLYPH_DARK_SHADE = 0xB2,
  GLYPH_FULL_BLOCK = 0xDB,        // scroll thumb
  GLYPH_ARROW_UP = 0x18,
  GLYPH_ARROW_DOWN = 0x19,
  GLYPH_ARROW_RIGHT = 0x1A,
  GLYPH_TRIANGLE_RIGHT = 0x10,    // cascading menu item, horizontal scroll arrows
  GLYPH_TRIANGLE_LEFT = 0x11,
  GLYPH_TRIANGLE_UP = 0x1E,       // maximise button
  GLYPH_TRIANGLE_DOWN = 0x1F,     // minimise button
  GLYPH_RESTORE = 0x12,           // restore button (up-down arrow)
  GLYPH_LEFT_GUILLEMET = 0xAE,    // a dialog goes on beyond the screen's edge
  GLYPH_RIGHT_GUILLEMET = 0xAF,
  GLYPH_CONTROL_BOX = 0xF0,       // the system-menu box at a title's left
};
// Only the codes above keep their PC shape under the program's display map
// (0x1B, for one, shows a calculator character), so draw with these.

// The check mark: the screen code the display map shows as a square root or
// check sign (0xFB in CP437).
std::uint8_t check_mark_code();

// --- rectangles
Rect make_rect(int left, int top, int right, int bottom);
Rect rect_at(Point top_left, Size size);
Size rect_size(const Rect& r);
Rect intersect_rects(const Rect& a, const Rect& b);
bool rect_empty(const Rect& r);
bool rect_contains(const Rect& r, Point cell);
int rect_width(const Rect& r);
int rect_height(const Rect& r);

// --- colours: the PC attribute of a window's colour slot (STD_COLOR ...)
std::uint8_t window_color(Window window, int slot);
// The attribute of a ~ letter drawn on base: on the window's STD colours the
// HILITE slot's background as foreground (red in the colour scheme), base's
// background; on any other base (a selected item, a focused button, already
// marked as a whole) base itself.
std::uint8_t shortcut_color(Window window, std::uint8_t base);
// The attribute of a dimmed (inactive) text drawn on base: on the window's
// STD colours the HILITE slot's foreground, base's background; on any other
// base, base's ink with its intensity bit turned over (black to dark grey).
std::uint8_t dimmed_color(Window window, std::uint8_t base);

// --- drawing (screen coordinates, clipped to the current paint clip)
void put_char(Point at, std::uint8_t code, std::uint8_t attr);
// Writes bytes up to a 0 or 0x0A, at most max_width cells (-1: no limit).
// Returns the number of cells written (whether clipped or not).
int write_text(Point at, const char* text, std::uint8_t attr, int max_width = -1);
// As write_text, but a '~' is not shown and the letter after it is drawn with
// letter_attr.
int write_shortcut_text(Point at, const char* text, std::uint8_t attr,
                        std::uint8_t letter_attr, int max_width = -1);
int shortcut_text_width(const char* text);  // cells shown (without the '~')
int shortcut_letter(const char* text);      // upper-cased letter after '~', or 0
void fill_rect(const Rect& r, std::uint8_t code, std::uint8_t attr);
// A frame on the outline of r, single or double line; a title is centred in
// the top line (nullptr or "" for none).
void draw_frame(const Rect& r, std::uint8_t attr, bool double_line, const char* title = nullptr);

// --- the paint clip (already set when MSG_PAINT / MSG_BORDER arrive)
Rect paint_clip();

// --- asking for a redraw
void invalidate_window(Window window);  // the window, its shadow and its children
void invalidate_rect(const Rect& r);    // screen coordinates
bool screen_damaged();                  // something waits to be composed
// Compose what is invalid now and show it (modal code that draws outside the
// loop, notices shown before a long operation).
void update_screen();

// --- the text cursor of a window (shown while it has the focus)
void set_caret(Window window, Point at, bool visible);
