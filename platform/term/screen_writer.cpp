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

// The first cell in [from, to) where a and b differ, or to; equal stretches
// are passed over a block at a time (most of a changed row is unchanged).
int next_difference(const Cell* a, const Cell* b, int from, int to) {
  constexpr int BLOCK = 16;
  int c = from;
  while (c + BLOCK <= to && std::memcmp(a + c, b + c, sizeof(Cell) * BLOCK) == 0) c += BLOCK;
  while (c < to && same_cell(a[c], b[c])) ++c;
  return c;
}

// Cells of [from, to) where a and b differ.
int differing_cells(const Cell* a, const Cell* b, int from, int to) {
  int n = 0;
  for (int c = next_difference(a, b, from, to); c < to; c = next_difference(a, b, c + 1, to)) ++n;
  return n;
}

// Whether row r of the frame differs from what the terminal shows.
bool row_changed(const ScreenWriter& w, const std::vector<Cell>& cells, int r) {
  const std::size_t at = static_cast<std::size_t>(r) * w.cols;
  return std::memcmp(cells.data() + at, w.last.data() + at, sizeof(Cell) * w.cols) != 0;
}

bool dirty_row(const ScreenWriter& w, int r) { return w.dirty[static_cast<std::size_t>(r)] != 0; }

// Finds again which of rows [from, to] differ from what the terminal shows.
void mark_dirty_rows(ScreenWriter* w, const std::vector<Cell>& cells, int from, int to) {
  for (int r = from; r <= to; ++r) w->dirty[static_cast<std::size_t>(r)] = row_changed(*w, cells, r);
}

// What writing cells changes in the writer: a trial written to compare its
// bytes is undone by putting these back.
struct WriterPlace {
  int row, col, pen;
};

WriterPlace place_of(const ScreenWriter& w) { return {w.cursor_row, w.cursor_col, w.pen}; }

void go_back_to(ScreenWriter* w, WriterPlace place) {
  w->cursor_row = place.row;
  w->cursor_col = place.col;
  w->pen = place.pen;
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


// Writes the cells of row r that differ from `before` (all of them for
// nullptr: the terminal's row is unknown).
void write_cells(ScreenWriter* w, const Cell* now, const Cell* before, int r, std::string* out) {
  const int cols = w->cols;
  auto same = [&](int c) { return before && same_cell(now[c], before[c]); };
  int first = before ? next_difference(now, before, 0, cols) : 0, last = cols - 1;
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
}

// Characters inserted (ICH) or deleted (DCH) at one place of a row shift the
// rest of it, up to the screen's edge, this far at most.
constexpr int MAX_ROW_SHIFT = 8;
// A shift has to keep at least this many cells from being written.
constexpr int MIN_SHIFT_RUN = 4;

// Cells [from, ...) of now that are the old cells k places to the left
// (k > 0) or right (k < 0): the length of that run.
int shifted_run(const Cell* now, const Cell* before, int cols, int from, int k) {
  int c = from;
  while (c < cols && c - k >= 0 && c - k < cols && same_cell(now[c], before[c - k])) ++c;
  return c - from;
}

// Inserting or deleting characters at `at`; count < 0 deletes -count.
struct RowShift {
  int at = 0;
  int count = 0;
};

// What the terminal's row shows after the shifts, in order; `filled` gives
// what it fills in at column c.
template <typename Filled>
void apply_row_shifts(const RowShift* shifts, int n, int cols, Filled filled, Cell* row) {
  for (int i = 0; i < n; ++i) {
    const int at = shifts[i].at, k = shifts[i].count;
    if (k > 0) {
      for (int c = cols - 1; c >= at; --c) row[c] = c - k >= at ? row[c - k] : filled(c);
    } else {
      for (int c = at; c < cols; ++c) row[c] = c - k < cols ? row[c - k] : filled(c);
    }
  }
}

// Writes the cells of row r that differ from `before`, the cheapest way:
// where the cells from the first change on are the old ones moved right (a
// character typed mid-line) or left (one deleted), inserting or deleting
// characters there may cost fewer bytes than writing the rest of the row.
// When the moved run ends before the screen's edge (a window narrower than
// the screen), the opposite shift at its end puts back what lies beyond.
void write_changed_cells(ScreenWriter* w, const Cell* now, const Cell* before, int r,
                         std::string* out) {
  const int cols = w->cols;
  const int first = next_difference(now, before, 0, cols);
  if (first >= cols - 1 || (!w->insert_chars && !w->delete_chars)) {
    write_cells(w, now, before, r, out);
    return;
  }
  // The shift whose moved run is longest, right and left.
  int best_insert = 0, insert_run = 0, best_delete = 0, delete_run = 0;
  for (int k = 1; k <= MAX_ROW_SHIFT && first + k < cols; ++k) {
    if (w->insert_chars) {
      const int run = shifted_run(now, before, cols, first + k, k);
      if (run > insert_run) insert_run = run, best_insert = k;
    }
    if (w->delete_chars) {
      const int run = shifted_run(now, before, cols, first, -k);
      if (run > delete_run) delete_run = run, best_delete = k;
    }
  }
  if (insert_run < MIN_SHIFT_RUN && delete_run < MIN_SHIFT_RUN) {
    write_cells(w, now, before, r, out);
    return;
  }
  // Cells the terminal fills in: blanks in the pen's colours where it erases
  // so; otherwise their colours are unknown, which a cell that can never be
  // equal to the wanted one stands for.
  const bool known_blank = erases_in_pen(*w) && w->pen >= 0;
  auto filled = [&](int c) {
    return known_blank ? Cell{' ', static_cast<std::uint8_t>(w->pen)}
                       : Cell{static_cast<std::uint8_t>(now[c].code ^ 1), now[c].attr};
  };
  auto differing_filled = [&](int from, int to) {
    int n = 0;
    for (int c = from; c < to; ++c) n += !same_cell(now[c], filled(c));
    return n;
  };
  // Cells each way leaves to write, counted from what it makes of the row
  // (the moved run itself is equal by its making).
  struct Candidate {
    RowShift shifts[2];
    int n = 0;
    int count = 0;
  };
  Candidate candidates[4];
  int candidate_count = 0;
  if (insert_run >= MIN_SHIFT_RUN) {
    const int k = best_insert, end = first + k + insert_run;
    candidates[candidate_count++] = {{{first, k}}, 1,
                                     differing_filled(first, first + k) +
                                         differing_cells(now + k, before, end - k, cols - k)};
    if (end < cols - k && w->delete_chars)
      candidates[candidate_count++] = {{{first, k}, {end, -k}}, 2,
                                       differing_filled(first, first + k) +
                                           differing_cells(now, before, end, cols - k) +
                                           differing_filled(cols - k, cols)};
  }
  if (delete_run >= MIN_SHIFT_RUN) {
    const int k = best_delete, end = first + delete_run;
    candidates[candidate_count++] = {{{first, -k}}, 1,
                                     differing_cells(now, before + k, end, cols - k) +
                                         differing_filled(cols - k, cols)};
    if (end + k < cols && w->insert_chars)
      candidates[candidate_count++] = {{{first, -k}, {end, k}}, 2,
                                       differing_filled(end, end + k) +
                                           differing_cells(now, before, end + k, cols)};
  }
  const Candidate* chosen = nullptr;
  int best_count = differing_cells(now, before, first, cols);
  for (int i = 0; i < candidate_count; ++i) {
    if (candidates[i].count < best_count) {
      best_count = candidates[i].count;
      chosen = &candidates[i];
    }
  }
  std::vector<Cell>& best = w->row_scratch;
  if (chosen) {
    best.assign(before, before + cols);
    apply_row_shifts(chosen->shifts, chosen->n, cols, filled, best.data());
  }
  if (!chosen) {
    write_cells(w, now, before, r, out);
    return;
  }
  const WriterPlace start = place_of(*w);
  std::string plain_out;
  write_cells(w, now, before, r, &plain_out);
  const WriterPlace after_plain = place_of(*w);
  go_back_to(w, start);
  std::string shift_out;
  for (int i = 0; i < chosen->n; ++i) {
    const RowShift& shift = chosen->shifts[i];
    // A plain move: rewriting cells on the way would change the pen that
    // the filled-in cells take.
    move_to(w, nullptr, r, shift.at, &shift_out);
    Seq sequence;
    sequence.csi(shift.count > 0 ? shift.count : -shift.count, shift.count > 0 ? '@' : 'P');
    shift_out.append(sequence.bytes, static_cast<std::size_t>(sequence.length));
  }
  write_cells(w, now, best.data(), r, &shift_out);
  if (shift_out.size() < plain_out.size()) {
    out->append(shift_out);
  } else {
    out->append(plain_out);
    go_back_to(w, after_plain);
  }
}

// Writes the changed cells of row r (all of them when the terminal's row is
// unknown) and records the row as shown.
void write_row(ScreenWriter* w, const std::vector<Cell>& cells, int r, bool all, std::string* out) {
  const int cols = w->cols;
  const Cell* now = cells.data() + static_cast<std::size_t>(r) * cols;
  Cell* before = w->last.data() + static_cast<std::size_t>(r) * cols;
  if (!all && !dirty_row(*w, r)) return;
  if (all) {
    write_cells(w, now, nullptr, r, out);
  } else {
    write_changed_cells(w, now, before, r, out);
  }
  std::memcpy(before, now, sizeof(Cell) * cols);
  w->dirty[static_cast<std::size_t>(r)] = 0;
  w->hash_known[static_cast<std::size_t>(r)] = 0;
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

std::uint64_t row_hash(const Cell* row, int cols) {
  std::uint64_t h = 1469598103934665603ull;
  const std::size_t bytes = sizeof(Cell) * static_cast<std::size_t>(cols);
  const auto* data = reinterpret_cast<const unsigned char*>(row);
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < bytes; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// The hash of row r of what the terminal shows, kept until the row changes.
std::uint64_t shown_hash(ScreenWriter* w, int r) {
  const std::size_t at = static_cast<std::size_t>(r);
  if (!w->hash_known[at]) {
    w->shown_hash[at] = row_hash(w->last.data() + at * w->cols, w->cols);
    w->hash_known[at] = 1;
  }
  return w->shown_hash[at];
}

// The scroll that saves the most: the distance most changed rows moved by
// unchanged, then the run of rows over which moving them gains. Only the
// changed rows are read: the cost follows them, not the screen.
Shift find_shift(ScreenWriter* w, const std::vector<Cell>& cells) {
  const int rows = w->rows, cols = w->cols;
  if (rows < 3) return Shift{};
  auto row_now = [&](int r) { return cells.data() + static_cast<std::size_t>(r) * cols; };
  auto row_was = [&](int r) { return w->last.data() + static_cast<std::size_t>(r) * cols; };
  const std::size_t row_bytes = sizeof(Cell) * cols;
  // Most frames (a typed key: its line and the status line) change too few
  // rows to scroll.
  std::vector<int> changed;
  for (int r = 0; r < rows; ++r)
    if (dirty_row(*w, r)) changed.push_back(r);
  if (changed.size() < 3) return Shift{};
  std::vector<std::uint64_t> hash_now(static_cast<std::size_t>(rows));
  for (int r : changed) hash_now[static_cast<std::size_t>(r)] = row_hash(row_now(r), cols);
  // Votes for each distance: changed rows found unchanged that far away.
  const int reach = rows / 2;
  std::vector<int> votes(static_cast<std::size_t>(2 * reach + 1), 0);
  for (int r : changed) {
    for (int k = -reach; k <= reach; ++k) {
      const int from = r + k;
      if (k == 0 || from < 0 || from >= rows || hash_now[static_cast<std::size_t>(r)] != shown_hash(w, from))
        continue;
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
  // An unchanged row keeps its cells only where the row moved into it is the
  // same; otherwise it counts as lost whole.
  int run_start = 0, run_gain = 0, best_gain = 0, best_first = 0, best_last = -1;
  for (int r = 0; r < rows; ++r) {
    const int from = r + best;
    int gain = -cols;  // outside: cannot move
    if (from >= 0 && from < rows) {
      if (dirty_row(*w, r)) {
        gain = same_cells(row_now(r), row_was(from), cols) - same_cells(row_now(r), row_was(r), cols);
      } else if (shown_hash(w, from) == shown_hash(w, r)) {
        gain = 0;
      }
    }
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
  mark_dirty_rows(w, cells, s.top, s.bottom);
  for (int r = s.top; r <= s.bottom; ++r) w->hash_known[static_cast<std::size_t>(r)] = 0;
}

// Colour by colour pays where few scattered cells change in many colours (a
// frame, the status line); past this many changed cells (a page, a window
// drawn anew) the rows' own order is as good, and trying costs a second
// writing of everything.
constexpr std::size_t MAX_CELLS_BY_COLOUR = 1024;

// Writes the changed cells of the rows other than skip_row (-1: none), one
// colour after another; `shown` is what the terminal shows (the writer's
// record, left alone: the caller brings it up to date). False, writing
// nothing, where more than MAX_CELLS_BY_COLOUR changed.
bool write_by_colour(ScreenWriter* w, const std::vector<Cell>& shown, const std::vector<Cell>& cells,
                     int skip_row, const std::vector<char>& unknown, std::string* out) {
  const int rows = w->rows, cols = w->cols;
  std::vector<int> changed;
  std::vector<std::uint8_t> colours;
  bool seen[256] = {};
  for (int r = 0; r < rows; ++r) {
    if (r == skip_row) continue;
    const std::size_t at = static_cast<std::size_t>(r) * cols;
    const bool all = unknown[static_cast<std::size_t>(r)] != 0;
    if (!all && !dirty_row(*w, r)) continue;
    const Cell* row_now = cells.data() + at;
    const Cell* row_shown = shown.data() + at;
    auto next = [&](int c) { return all ? c : next_difference(row_now, row_shown, c, cols); };
    for (int c = next(0); c < cols; c = next(c + 1)) {
      const Cell& now = row_now[c];
      if (changed.size() >= MAX_CELLS_BY_COLOUR) return false;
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
  return true;
}

// Save cursor, the scroll, the changes of every row but main_row, restore
// cursor (and with it the pen): row by row, or colour by colour when fewer
// pen changes pay for the longer moves, whichever is shorter. Either way the
// terminal then shows the same cells.
void write_block(ScreenWriter* w, const std::vector<Cell>& cells, int main_row, const Shift& shift,
                 std::vector<char>* unknown, std::string* out) {
  const int saved_row = w->cursor_row, saved_col = w->cursor_col, saved_pen = w->pen;
  out->append("\x1b" "7");
  if (shift.lines != 0) apply_shift(w, shift, cells, unknown, out);
  const WriterPlace start = place_of(*w);
  std::string colour_out;
  const bool by_colour = write_by_colour(w, w->last, cells, main_row, *unknown, &colour_out);
  go_back_to(w, start);
  std::string row_out;
  for (int r = 0; r < w->rows; ++r) {
    if (r != main_row) write_row(w, cells, r, (*unknown)[static_cast<std::size_t>(r)], &row_out);
  }
  out->append(by_colour && colour_out.size() < row_out.size() ? colour_out : row_out);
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
  // Which rows differ, found once: the rest of the frame reads it. Rows the
  // caller knows unchanged are not compared.
  w->dirty.resize(static_cast<std::size_t>(rows));
  const std::vector<char>* hint =
      w->maybe_changed && w->maybe_changed->size() == static_cast<std::size_t>(rows) && !full
          ? w->maybe_changed
          : nullptr;
  if (full) w->hash_known.assign(static_cast<std::size_t>(rows), 0);
  w->shown_hash.resize(static_cast<std::size_t>(rows));
  if (hint) {
    for (int r = 0; r < rows; ++r)
      w->dirty[static_cast<std::size_t>(r)] = (*hint)[static_cast<std::size_t>(r)] && row_changed(*w, cells, r);
  } else {
    mark_dirty_rows(w, cells, 0, rows - 1);
  }
  const Shift shift = full || !w->scroll_region ? Shift{} : find_shift(w, cells);

  // With the text cursor showing, changes away from it (the status line, a
  // scroll) go between save and restore cursor, which puts the cursor and the
  // pen back for the next key. A row whose changes start at the cursor (the
  // line being typed) comes after: writing it takes the cursor on.
  const bool block = !full && w->saves_cursor && w->want_visible && w->cursor_row >= 0 &&
                     w->pen >= 0 && cursor_in_grid(*w);
  int main_row = -1;
  if (block && shift.lines == 0 && w->want_row == w->cursor_row && w->want_col != w->cursor_col) {
    const std::size_t at = static_cast<std::size_t>(w->cursor_row) * cols;
    const int first = next_difference(cells.data() + at, w->last.data() + at, 0, cols);
    if (first == w->cursor_col) main_row = w->cursor_row;
  }
  bool block_changes = shift.lines != 0;
  for (int r = 0; block && r < rows && !block_changes; ++r)
    block_changes = r != main_row && dirty_row(*w, r);
  if (block && block_changes) {
    write_block(w, cells, main_row, shift, &unknown, out);
    if (main_row >= 0) write_row(w, cells, main_row, unknown[static_cast<std::size_t>(main_row)], out);
  } else {
    if (shift.lines != 0) apply_shift(w, shift, cells, &unknown, out);
    for (int r = 0; r < rows; ++r) write_row(w, cells, r, unknown[static_cast<std::size_t>(r)], out);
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
