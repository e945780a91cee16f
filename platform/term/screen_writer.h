// The cell grid as terminal output: each flush writes only the cells that
// changed since the last frame, with the cheapest cursor moves between them,
// and pen changes that name only what differs. Rows of the new frame that are
// rows of the old one moved up or down are moved by scrolling a region of the
// terminal instead of being written again; a row whose cells moved right or
// left (a character typed or deleted mid-line) is shifted by inserting or
// deleting characters where the terminal can. Changes away from the text cursor
// (the status line) are written between save and restore cursor, which puts
// back the cursor and the pen for the next key. A pure transformation of
// frames into bytes; the backend writes the bytes.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/term/cell_bytes.h"
#include "platform/term/locale_bytes.h"
#include "platform/term/terminal_colors.h"

struct ScreenWriter {
  ColorMode color_mode = ColorMode::Palette16;
  bool cursor_shapes = true;  // the terminal takes DECSCUSR
  bool saves_cursor = true;    // ESC 7 / ESC 8 save and restore the cursor and the pen
  bool scroll_region = true;  // DECSTBM with LF (index) and ESC M (reverse index)
  bool scroll_by_count = false;  // and SU / SD (CSI n S, CSI n T) scroll it
  bool erase_in_pen = false;  // erased cells take the pen's colours (bce)
  bool erase_chars = false;   // ECH (CSI n X) erases n cells
  bool insert_chars = false;  // ICH (CSI n @) shifts the rest of the row right
  bool delete_chars = false;  // DCH (CSI n P) shifts it left
  // TrueColor: PC colours the terminal's palette shows alike, a bit each,
  // written by their shorter 16-colour codes; of the others, those whose
  // cube entry the terminal did not contradict go by it; the rest by exact
  // RGB (pc_colours_in_palette, pc_colours_in_cube).
  std::uint16_t in_palette = 0;
  std::uint16_t in_cube = 0xFFFF;

  // The bytes of each screen code's cell (cell_bytes.h): UTF-8 through the
  // display map, or in a locale that is not UTF-8 one column of its own
  // charset or of line drawing. Control characters show as blanks: the
  // terminal would act on them.
  std::array<std::array<char, 4>, 256> glyph{};
  std::array<std::uint8_t, 256> glyph_length{};
  // Codes drawn in line drawing: glyph holds the one byte drawn between the
  // on and off sequences, glyph_length counts all three. (Plain arrays keep
  // the writer trivially copied, as its frames are.)
  std::bitset<256> line_drawn;
  std::array<char, 8> line_drawing_on{}, line_drawing_off{};
  std::uint8_t line_drawing_on_length = 0, line_drawing_off_length = 0;

  // What the terminal shows.
  std::vector<Cell> last;
  std::vector<char> dirty;  // per row, while a frame is written: it differs from last
  std::vector<std::uint64_t> shown_hash;  // per row of last, where hash_known
  std::vector<char> hash_known;
  std::vector<Cell> row_scratch;  // a row as a shift would leave it
  // Set by the caller for one frame: per row, whether it may differ from what
  // the terminal shows (a row marked 0 is taken as unchanged); nullptr: any.
  const std::vector<char>* maybe_changed = nullptr;
  int rows = 0, cols = 0;
  bool valid = false;   // false: contents unknown, the next flush writes all
  int cursor_row = -1;  // terminal cursor; -1: unknown
  int cursor_col = -1;
  int pen = -1;            // attribute in effect; -1: unknown
  // Scroll region the terminal has (rows, inclusive); bottom -1: the whole
  // screen. Kept from one scroll to the next: the next often needs the same.
  int margin_top = 0, margin_bottom = -1;
  bool margins_known = true;
  int shown_visible = -1;  // cursor visibility the terminal has; -1 unknown
  int shown_shape = -1;    // 1 bar (insert), 0 block; -1 unknown

  // The text cursor the kit asked for.
  int want_row = 0, want_col = 0;
  bool want_visible = false;
  bool want_insert = true;
};

void writer_set_display_map(ScreenWriter* writer, const char32_t* map256);

// The same for a locale's charset: where it is not UTF-8, a character it
// lacks is drawn in line drawing or as the code's stand-in (stand_ins256;
// nullptr: none, '?').
void writer_set_cells(ScreenWriter* writer, const char32_t* map256, const char32_t* stand_ins256,
                      const LocaleBytes& locale, const LineDrawing& line_drawing);

// The terminal's contents, pen and cursor are unknown (start, resume, resize):
// the next flush writes every cell.
void writer_invalidate(ScreenWriter* writer);

// Appends what turns the last frame into this one, for the cursor last
// wanted. The cursor is left where the writing ended: place it afterwards.
void render_cells(ScreenWriter* writer, const std::vector<Cell>& cells, Size size,
                  std::string* out);

// A frame and the cursor it wants, together: knowing where the cursor goes
// lets the cells be written in the order that leaves it there.
void render_frame(ScreenWriter* writer, const std::vector<Cell>& cells, Size size, Point cursor,
                  bool visible, bool insert, std::string* out);

// Records the wanted cursor and appends what shows it.
void render_cursor(ScreenWriter* writer, Point cursor, bool visible, bool insert, std::string* out);

// Appends what shows the wanted cursor (after writing cells).
void place_cursor(ScreenWriter* writer, std::string* out);
