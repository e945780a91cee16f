#include "platform/term/screen_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/kit/basic_types.h"
#include "platform/term/cp437_map.h"

namespace {

// Unchanged cells between two changes are rewritten instead of jumping over
// them when that is cheaper, looking this far ahead.
constexpr int MAX_GAP = 8;

// Blanks to the end of a row and blanks within it that are erased rather
// than written (erasing within a row needs a jump over the run afterwards).
constexpr int MIN_ERASE_TO_END = 4;
constexpr int MIN_ERASE_CHARS = 12;

// A short escape sequence built on the stack.
struct Seq {
  char bytes[24];
  int length = 0;

  void add(char c) { bytes[length++] = c; }
  void add(const char* s) {
    while (*s) add(*s++);
  }
  void add_number(int n) {
    char digits[12];
    int len = 0;
    do {
      digits[len++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    while (len > 0) add(digits[--len]);
  }
  // CSI [n] final, leaving out n when it is 1 (the default).
  void csi(int n, char final_byte) {
    add("\x1b[");
    if (n != 1) add_number(n);
    add(final_byte);
  }
};

Seq cursor_address(int row, int col) {
  Seq s;
  s.add("\x1b[");
  if (row > 0 || col > 0) s.add_number(row + 1);
  if (col > 0) {
    s.add(';');
    s.add_number(col + 1);
  }
  s.add('H');
  return s;
}

bool same_cell(const Cell& a, const Cell& b) { return a.code == b.code && a.attr == b.attr; }

// Whether row r of the frame differs from what the terminal shows.
bool row_changed(const ScreenWriter& w, const std::vector<Cell>& cells, int r) {
  const std::size_t at = static_cast<std::size_t>(r) * w.cols;
  return std::memcmp(cells.data() + at, w.last.data() + at, sizeof(Cell) * w.cols) != 0;
}

// The SGR that changes the pen from `from` to `to` in the writer's colours.
void append_pen_change(const ScreenWriter& w, int from, std::uint8_t to, std::string* out) {
  append_sgr(out, w.color_mode, from, to, w.in_palette, w.in_cube);
}

void set_pen(ScreenWriter* w, std::uint8_t attr, std::string* out) {
  append_pen_change(*w, w->pen, attr, out);
  w->pen = attr;
}

// The attribute most blanks of [begin, end) have; fallback unless another
// has more: the colour to erase in.
int commonest_blank(const Cell* begin, const Cell* end, int fallback) {
  int counts[256] = {};
  for (const Cell* cell = begin; cell != end; ++cell)
    if (cell->code == ' ') ++counts[cell->attr];
  int attr = fallback;
  for (int a = 0; a < 256; ++a)
    if (counts[a] > counts[attr]) attr = a;
  return attr;
}

// Sets the scroll region to rows [top, bottom] (bottom -1: the whole screen).
// The cursor goes home on most terminals: it is unknown afterwards.
void set_margins(ScreenWriter* w, int top, int bottom, std::string* out) {
  Seq margins;
  margins.add("\x1b[");
  if (bottom >= 0) {
    margins.add_number(top + 1);
    margins.add(';');
    margins.add_number(bottom + 1);
  }
  margins.add('r');
  out->append(margins.bytes, static_cast<std::size_t>(margins.length));
  w->margin_top = top;
  w->margin_bottom = bottom;
  w->margins_known = true;
  w->cursor_row = -1;
  w->cursor_col = -1;
}

// Moves by rows (CUU, CUD, LF, IND, RI) stop or scroll at a margin: they
// are used only between rows on the same side of the scroll region's edges.
bool moves_by_rows(const ScreenWriter& w, int from, int to) {
  if (w.margin_bottom < 0) return true;
  auto side = [&](int r) { return r < w.margin_top ? 0 : r > w.margin_bottom ? 2 : 1; };
  return side(from) == side(to);
}

// The cheapest sequence that moves the terminal cursor to (row, col).
Seq cheapest_move(const ScreenWriter& w, int row, int col) {
  Seq best = cursor_address(row, col);
  if (w.cursor_row < 0) return best;
  if (row != w.cursor_row && !moves_by_rows(w, w.cursor_row, row)) return best;
  auto consider = [&best](const Seq& s) {
    if (s.length < best.length) best = s;
  };
  int dr = row - w.cursor_row, dc = col - w.cursor_col;
  if (dr == 0) {
    if (col == 0) {
      Seq s;
      s.add('\r');
      consider(s);
    }
    if (dc > 0) {
      Seq s;
      s.csi(dc, 'C');
      consider(s);
    } else if (dc < 0) {
      Seq s;
      if (-dc <= 4) {
        for (int i = 0; i < -dc; ++i) s.add('\b');
      } else {
        s.csi(-dc, 'D');
      }
      consider(s);
    }
    Seq s;
    s.csi(col + 1, 'G');
    consider(s);
  } else if (dc == 0) {
    Seq s;
    if (w.scroll_region && (dr == 1 || dr == -1)) {
      // IND / RI: a row down or up in two bytes. The target row is on the
      // same side of the margins (and on the screen): they do not scroll.
      s.add(dr > 0 ? "\x1b" "D" : "\x1b" "M");
    } else {
      s.csi(dr > 0 ? dr : -dr, dr > 0 ? 'B' : 'A');
    }
    consider(s);
  } else if (col == 0 && dr > 0 && dr <= 4) {
    // CR LF works whether or not the tty adds a CR to each LF.
    Seq s;
    s.add('\r');
    for (int i = 0; i < dr; ++i) s.add('\n');
    consider(s);
  }
  return best;
}

void append_cell_bytes(const ScreenWriter& w, std::uint8_t code, std::string* out) {
  if (!w.line_drawn[code]) {
    out->append(w.glyph[code].data(), w.glyph_length[code]);
    return;
  }
  // Cells of line drawing side by side share one on and off: nothing but such
  // a cell ends the writer's output with the off sequence.
  const std::string_view off(w.line_drawing_off.data(), w.line_drawing_off_length);
  if (out->ends_with(off)) {
    out->resize(out->size() - off.size());
  } else {
    out->append(w.line_drawing_on.data(), w.line_drawing_on_length);
  }
  out->push_back(w.glyph[code][0]);
  out->append(off);
}

void put_cell(ScreenWriter* w, const Cell& cell, std::string* out) {
  set_pen(w, cell.attr, out);
  append_cell_bytes(*w, cell.code, out);
  if (++w->cursor_col >= w->cols) {
    // Auto-margins are off: the cursor stays in the last column (some
    // terminals hold a wrap pending there, which any cursor move clears and
    // which, without auto-margins, never wraps).
    w->cursor_col = w->cols - 1;
  }
}

// Erasing fills cells with the pen's colours (reverse video, which the
// monochrome attributes use, is not kept by erasing).
bool erases_in_pen(const ScreenWriter& w) {
  return w.erase_in_pen && w.color_mode != ColorMode::Monochrome;
}

// Bytes it takes to rewrite cells [from, to) of a row from the current pen.
int rewrite_cost(const ScreenWriter& w, const Cell* row, int from, int to) {
  int cost = 0;
  int pen = w.pen;
  std::string sgr;
  for (int c = from; c < to; ++c) {
    if (row[c].attr != pen) {
      sgr.clear();
      append_pen_change(w, pen, row[c].attr, &sgr);
      cost += static_cast<int>(sgr.size());
      pen = row[c].attr;
    }
    cost += w.glyph_length[row[c].code];
  }
  return cost;
}

// Moves to (r, c) of the new frame, rewriting the unchanged cells of a short
// gap on the same row when that costs fewer bytes than a cursor move.
void move_to(ScreenWriter* w, const Cell* row_cells, int r, int c, std::string* out) {
  if (w->cursor_row == r && w->cursor_col == c) return;
  Seq move = cheapest_move(*w, r, c);
  if (row_cells && w->cursor_row == r && w->cursor_col < c && c - w->cursor_col <= MAX_GAP &&
      rewrite_cost(*w, row_cells, w->cursor_col, c) <= move.length) {
    for (int k = w->cursor_col; k < c; ++k) put_cell(w, row_cells[k], out);
    return;
  }
  out->append(move.bytes, static_cast<std::size_t>(move.length));
  w->cursor_row = r;
  w->cursor_col = c;
}

void want_cursor(ScreenWriter* w, Point at, bool visible, bool insert) {
  w->want_row = at.row;
  w->want_col = at.col;
  w->want_visible = visible;
  w->want_insert = insert;
}

bool cursor_in_grid(const ScreenWriter& w) {
  return w.want_row >= 0 && w.want_row < w.rows && w.want_col >= 0 && w.want_col < w.cols;
}

// Cursor position, visibility and shape as wanted.
void show_cursor(ScreenWriter* w, std::string* out) {
  bool visible = w->want_visible && cursor_in_grid(*w);
  if (visible) {
    const Cell* row = w->last.data() + static_cast<std::size_t>(w->want_row) * w->cols;
    move_to(w, row, w->want_row, w->want_col, out);
  }
  int shape = w->want_insert ? 1 : 0;
  if (visible && w->cursor_shapes && w->shown_shape != shape) {
    // DECSCUSR: 5 blinking bar for insert, 1 blinking block for overtype.
    out->append(shape ? "\x1b[5 q" : "\x1b[1 q");
    w->shown_shape = shape;
  }
  if (w->shown_visible != (visible ? 1 : 0)) {
    out->append(visible ? "\x1b[?25h" : "\x1b[?25l");
    w->shown_visible = visible ? 1 : 0;
  }
}


// Writes the changed cells of row r (all of them when the terminal's row is
// unknown) and records the row as shown.
void write_row(ScreenWriter* w, const std::vector<Cell>& cells, int r, bool all, std::string* out) {
  const int cols = w->cols;
  const Cell* now = cells.data() + static_cast<std::size_t>(r) * cols;
  Cell* before = w->last.data() + static_cast<std::size_t>(r) * cols;
  auto same = [&](int c) {
    return !all && same_cell(now[c], before[c]);
  };
  if (!all && !row_changed(*w, cells, r)) return;
  int first = 0, last = cols - 1;
  while (first < cols && same(first)) ++first;
  if (first == cols) return;
  while (last > first && same(last)) --last;
  for (int c = first; c <= last; ++c) {
    if (same(c)) continue;
    move_to(w, now, r, c, out);
    if (erases_in_pen(*w) && now[c].code == ' ') {
      // A run of blanks is erased in the pen's colours: to the end of the
      // row (EL), or over a stretch (ECH) that the cursor then jumps.
      int end = c + 1;
      while (end < cols && same_cell(now[end], now[c])) ++end;
      const int run = end - c;
      if ((end == cols && run >= MIN_ERASE_TO_END) || (w->erase_chars && run >= MIN_ERASE_CHARS)) {
        set_pen(w, now[c].attr, out);
        Seq erase;
        if (end == cols) {
          erase.add("\x1b[K");
        } else {
          erase.csi(run, 'X');
        }
        out->append(erase.bytes, static_cast<std::size_t>(erase.length));
        c = end - 1;
        continue;
      }
    }
    put_cell(w, now[c], out);
  }
  std::memcpy(before, now, sizeof(Cell) * cols);
}

// Rows [top, bottom] of the terminal scrolled by `lines`: up (the rows move
// towards the top) when positive, down when negative.
struct Shift {
  int top = 0, bottom = -1;
  int lines = 0;
};

// Scrolling a region costs about this many bytes (margins, move, index,
// margins back); it has to save more than that.
constexpr int SHIFT_COST = 24;

int same_cells(const Cell* a, const Cell* b, int cols) {
  int n = 0;
  for (int c = 0; c < cols; ++c) n += same_cell(a[c], b[c]);
  return n;
}

// The scroll that saves the most: the distance most changed rows moved by
// unchanged, then the run of rows over which moving them gains.
Shift find_shift(const ScreenWriter& w, const std::vector<Cell>& cells) {
  const int rows = w.rows, cols = w.cols;
  if (rows < 3) return Shift{};
  auto row_now = [&](int r) { return cells.data() + static_cast<std::size_t>(r) * cols; };
  auto row_was = [&](int r) { return w.last.data() + static_cast<std::size_t>(r) * cols; };
  const std::size_t row_bytes = sizeof(Cell) * cols;
  auto hash = [&](const Cell* row) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(row);
    for (std::size_t i = 0; i < row_bytes; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
  };
  // Most frames (a typed key: its line and the status line) change too few
  // rows to scroll: count them before hashing every row.
  int changed = 0;
  for (int r = 0; r < rows; ++r) changed += row_changed(w, cells, r);
  if (changed < 3) return Shift{};
  std::vector<std::uint64_t> hash_now(rows), hash_was(rows);
  for (int r = 0; r < rows; ++r) {
    hash_now[r] = hash(row_now(r));
    hash_was[r] = hash(row_was(r));
  }
  // Votes for each distance: changed rows found unchanged that far away.
  const int reach = rows / 2;
  std::vector<int> votes(static_cast<std::size_t>(2 * reach + 1), 0);
  for (int r = 0; r < rows; ++r) {
    if (hash_now[r] == hash_was[r]) continue;
    for (int k = -reach; k <= reach; ++k) {
      const int from = r + k;
      if (k == 0 || from < 0 || from >= rows || hash_now[r] != hash_was[from]) continue;
      if (std::memcmp(row_now(r), row_was(from), row_bytes) == 0) ++votes[k + reach];
    }
  }
  int best = 0, best_votes = 1;  // two rows at least
  for (int k = -reach; k <= reach; ++k) {
    if (votes[k + reach] > best_votes) {
      best = k;
      best_votes = votes[k + reach];
    }
  }
  if (best == 0) return Shift{};
  // Gain of each row (cells that would not need writing) and the best run.
  int run_start = 0, run_gain = 0, best_gain = 0, best_first = 0, best_last = -1;
  for (int r = 0; r < rows; ++r) {
    const int from = r + best;
    int gain = -cols;  // outside: cannot move
    if (from >= 0 && from < rows)
      gain = same_cells(row_now(r), row_was(from), cols) - same_cells(row_now(r), row_was(r), cols);
    if (run_gain <= 0) {
      run_start = r;
      run_gain = 0;
    }
    run_gain += gain;
    if (run_gain > best_gain) {
      best_gain = run_gain;
      best_first = run_start;
      best_last = r;
    }
  }
  if (best_gain <= SHIFT_COST) return Shift{};
  // Rows best_first..best_last take the rows `best` away: the region reaches
  // over both.
  Shift s;
  s.lines = best;
  s.top = best > 0 ? best_first : best_first + best;
  s.bottom = best > 0 ? best_last + best : best_last;
  return s;
}

// Scrolls the region on the terminal and in the record of what it shows. The
// lines brought in are blank in the pen's colours where the terminal erases
// so (the pen is set to the colour most of them will have), else unknown.
void apply_shift(ScreenWriter* w, const Shift& s, const std::vector<Cell>& cells,
                 std::vector<char>* unknown, std::string* out) {
  const int cols = w->cols;
  const int n = s.lines > 0 ? s.lines : -s.lines;
  const int fresh_first = s.lines > 0 ? s.bottom - n + 1 : s.top;
  const int fresh_last = fresh_first + n - 1;
  if (erases_in_pen(*w)) {
    const Cell* fresh = cells.data() + static_cast<std::size_t>(fresh_first) * cols;
    const int attr = commonest_blank(fresh, fresh + static_cast<std::size_t>(n) * cols,
                                     w->pen >= 0 ? w->pen : 0);
    set_pen(w, static_cast<std::uint8_t>(attr), out);
  }
  // The margins stay set afterwards (every move by rows keeps to one side of
  // them); the terminal gets them back whole when the editor lets it go.
  if (!w->margins_known || w->margin_top != s.top || w->margin_bottom != s.bottom)
    set_margins(w, s.top, s.bottom, out);
  if (w->scroll_by_count) {
    // SU / SD scroll the region wherever the cursor is; it stays.
    Seq scroll;
    scroll.csi(n, s.lines > 0 ? 'S' : 'T');
    out->append(scroll.bytes, static_cast<std::size_t>(scroll.length));
  } else {
    const int edge = s.lines > 0 ? s.bottom : s.top;
    Seq at = cursor_address(edge, 0);
    out->append(at.bytes, static_cast<std::size_t>(at.length));
    for (int i = 0; i < n; ++i) out->append(s.lines > 0 ? "\n" : "\x1bM");
    w->cursor_row = edge;
    w->cursor_col = 0;
  }

  Cell* last = w->last.data();
  const std::size_t row_cells = static_cast<std::size_t>(cols);
  if (s.lines > 0) {
    std::memmove(last + s.top * row_cells, last + (s.top + n) * row_cells,
                 sizeof(Cell) * row_cells * static_cast<std::size_t>(s.bottom - s.top + 1 - n));
  } else {
    std::memmove(last + (s.top + n) * row_cells, last + s.top * row_cells,
                 sizeof(Cell) * row_cells * static_cast<std::size_t>(s.bottom - s.top + 1 - n));
  }
  for (int r = fresh_first; r <= fresh_last; ++r) {
    if (erases_in_pen(*w)) {
      std::fill(last + r * row_cells, last + (r + 1) * row_cells,
                Cell{' ', static_cast<std::uint8_t>(w->pen)});
    } else {
      (*unknown)[static_cast<std::size_t>(r)] = 1;
    }
  }
}

// Writes the changed cells of the rows other than skip_row (-1: none), one
// colour after another, and records the rows as shown.
void write_by_colour(ScreenWriter* w, const std::vector<Cell>& cells, int skip_row,
                     const std::vector<char>& unknown, std::string* out) {
  const int rows = w->rows, cols = w->cols;
  std::vector<int> changed;
  std::vector<std::uint8_t> colours;
  bool seen[256] = {};
  for (int r = 0; r < rows; ++r) {
    if (r == skip_row) continue;
    const std::size_t at = static_cast<std::size_t>(r) * cols;
    const bool all = unknown[static_cast<std::size_t>(r)] != 0;
    if (!all && !row_changed(*w, cells, r)) continue;
    for (int c = 0; c < cols; ++c) {
      const Cell& now = cells[at + c];
      if (!all && same_cell(now, w->last[at + c])) continue;
      changed.push_back(r * cols + c);
      if (!seen[now.attr]) {
        seen[now.attr] = true;
        colours.push_back(now.attr);
      }
    }
  }
  // Each colour in turn, the next the one cheapest to change the pen to.
  std::string sgr;
  for (std::size_t done_colours = 0; done_colours < colours.size(); ++done_colours) {
    std::size_t pick = done_colours, cheapest = SIZE_MAX;
    for (std::size_t k = done_colours; k < colours.size(); ++k) {
      sgr.clear();
      append_pen_change(*w, w->pen, colours[k], &sgr);
      if (sgr.size() < cheapest) {
        cheapest = sgr.size();
        pick = k;
      }
    }
    std::swap(colours[done_colours], colours[pick]);
    const std::uint8_t colour = colours[done_colours];
    for (int position : changed) {
      const Cell& cell = cells[static_cast<std::size_t>(position)];
      if (cell.attr != colour) continue;
      move_to(w, nullptr, position / cols, position % cols, out);
      put_cell(w, cell, out);
    }
  }
  for (int position : changed) w->last[static_cast<std::size_t>(position)] = cells[static_cast<std::size_t>(position)];
}

// The scroll, then the changes of every row but skip_row (-1: none), row by
// row or colour by colour.
void write_changes(ScreenWriter* w, const std::vector<Cell>& cells, int skip_row, const Shift& shift,
                   std::vector<char>* unknown, bool by_colour, std::string* out) {
  if (shift.lines != 0) apply_shift(w, shift, cells, unknown, out);
  if (by_colour) {
    write_by_colour(w, cells, skip_row, *unknown, out);
  } else {
    for (int r = 0; r < w->rows; ++r) {
      if (r != skip_row) write_row(w, cells, r, (*unknown)[static_cast<std::size_t>(r)], out);
    }
  }
}

// Save cursor, the changes of every row but main_row, restore cursor (and
// with it the pen).
void write_block(ScreenWriter* w, const std::vector<Cell>& cells, int main_row, const Shift& shift,
                 std::vector<char>* unknown, bool by_colour, std::string* out) {
  const int saved_row = w->cursor_row, saved_col = w->cursor_col, saved_pen = w->pen;
  out->append("\x1b" "7");
  write_changes(w, cells, main_row, shift, unknown, by_colour, out);
  out->append("\x1b" "8");
  w->cursor_row = saved_row;
  w->cursor_col = saved_col;
  w->pen = saved_pen;
}
}  // namespace

void writer_set_display_map(ScreenWriter* writer, const char32_t* map256) {
  writer_set_cells(writer, map256, nullptr, LocaleBytes{}, LineDrawing{});
}

void writer_set_cells(ScreenWriter* writer, const char32_t* map256, const char32_t* stand_ins256,
                      const LocaleBytes& locale, const LineDrawing& line_drawing) {
  if (!map256) map256 = CP437_DISPLAY_MAP;
  LineDrawing usable = line_drawing;
  if (usable.on.size() > writer->line_drawing_on.size() ||
      usable.off.size() > writer->line_drawing_off.size())
    usable = LineDrawing{};
  std::memcpy(writer->line_drawing_on.data(), usable.on.data(), usable.on.size());
  std::memcpy(writer->line_drawing_off.data(), usable.off.data(), usable.off.size());
  writer->line_drawing_on_length = static_cast<std::uint8_t>(usable.on.size());
  writer->line_drawing_off_length = static_cast<std::uint8_t>(usable.off.size());
  for (int code = 0; code < 256; ++code) {
    const CellBytes cell =
        cell_bytes(map256[code], stand_ins256 ? stand_ins256[code] : 0, locale, usable);
    // Line drawing keeps its one byte; UTF-8 is at most four.
    const std::string_view kept = cell.line_drawing
                                      ? std::string_view(cell.bytes).substr(usable.on.size(), 1)
                                      : std::string_view(cell.bytes).substr(0, 4);
    std::memcpy(writer->glyph[code].data(), kept.data(), kept.size());
    writer->glyph_length[code] = static_cast<std::uint8_t>(cell.bytes.size());
    writer->line_drawn[static_cast<std::size_t>(code)] = cell.line_drawing;
  }
  writer->valid = false;
}

void writer_invalidate(ScreenWriter* writer) {
  writer->valid = false;
  // Margins set before may have been reset (a resize) or kept: unknown.
  if (writer->margin_bottom >= 0) writer->margins_known = false;
  writer->cursor_row = -1;
  writer->cursor_col = -1;
  writer->pen = -1;
  writer->shown_visible = -1;
  writer->shown_shape = -1;
}

void render_cells(ScreenWriter* w, const std::vector<Cell>& cells, Size size, std::string* out) {
  const int rows = size.rows, cols = size.cols;
  if (rows <= 0 || cols <= 0 || cells.size() < static_cast<std::size_t>(rows) * cols) return;
  if (w->glyph_length[' '] == 0) writer_set_display_map(w, nullptr);
  bool full = !w->valid || rows != w->rows || cols != w->cols;
  if (full) {
    w->rows = rows;
    w->cols = cols;
    w->last.assign(static_cast<std::size_t>(rows) * cols, Cell{});
    if (w->pen < 0) out->append("\x1b[0m");
    if (!w->margins_known) set_margins(w, 0, -1, out);
  }
  std::vector<char> unknown(static_cast<std::size_t>(rows), full ? 1 : 0);
  if (full && erases_in_pen(*w)) {
    // Erasing fills the screen with the pen's colours: erase in the colour of
    // most blanks, and only what differs is left to write.
    const int attr = commonest_blank(cells.data(), cells.data() + cells.size(), 0x07);
    set_pen(w, static_cast<std::uint8_t>(attr), out);
    out->append("\x1b[2J");
    std::fill(w->last.begin(), w->last.end(), Cell{' ', static_cast<std::uint8_t>(attr)});
    std::fill(unknown.begin(), unknown.end(), 0);
  }
  const Shift shift = full || !w->scroll_region ? Shift{} : find_shift(*w, cells);

  // With the text cursor showing, changes away from it (the status line, a
  // scroll) go between save and restore cursor, which puts the cursor and the
  // pen back for the next key. A row whose changes start at the cursor (the
  // line being typed) comes after: writing it takes the cursor on.
  const bool block = !full && w->saves_cursor && w->want_visible && w->cursor_row >= 0 &&
                     w->pen >= 0 && cursor_in_grid(*w);
  int main_row = -1;
  if (block && shift.lines == 0 && w->want_row == w->cursor_row && w->want_col != w->cursor_col) {
    const std::size_t at = static_cast<std::size_t>(w->cursor_row) * cols;
    int first = 0;
    while (first < cols && same_cell(cells[at + first], w->last[at + first])) ++first;
    if (first == w->cursor_col) main_row = w->cursor_row;
  }
  bool block_changes = shift.lines != 0;
  for (int r = 0; block && r < rows && !block_changes; ++r)
    block_changes = r != main_row && row_changed(*w, cells, r);
  if (block && block_changes) {
    // Row by row, or colour by colour when fewer pen changes pay for the
    // longer moves: whichever is shorter.
    ScreenWriter by_colour = *w;
    std::vector<char> unknown_by_colour = unknown;
    std::string colour_out;
    write_block(&by_colour, cells, main_row, shift, &unknown_by_colour, true, &colour_out);
    std::string row_out;
    write_block(w, cells, main_row, shift, &unknown, false, &row_out);
    if (colour_out.size() < row_out.size()) {
      *w = std::move(by_colour);
      unknown = std::move(unknown_by_colour);
      out->append(colour_out);
    } else {
      out->append(row_out);
    }
    if (main_row >= 0) write_row(w, cells, main_row, unknown[static_cast<std::size_t>(main_row)], out);
  } else {
    write_changes(w, cells, -1, shift, &unknown, false, out);
  }
  // The pen the next key wants, which later save and restore cursor blocks
  // keep: the colour under the cursor.
  if (w->saves_cursor && w->want_visible && cursor_in_grid(*w)) {
    const Cell& under = cells[static_cast<std::size_t>(w->want_row) * cols + w->want_col];
    set_pen(w, under.attr, out);
  }
  w->valid = true;
}

void render_frame(ScreenWriter* w, const std::vector<Cell>& cells, Size size, Point cursor,
                  bool visible, bool insert, std::string* out) {
  want_cursor(w, cursor, visible, insert);
  render_cells(w, cells, size, out);
  place_cursor(w, out);
}

void place_cursor(ScreenWriter* w, std::string* out) {
  if (w->valid) show_cursor(w, out);
}

void render_cursor(ScreenWriter* w, Point cursor, bool visible, bool insert, std::string* out) {
  want_cursor(w, cursor, visible, insert);
  place_cursor(w, out);
}
