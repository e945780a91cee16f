#include "platform/term/screen_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/term/cp437_map.h"
#include "platform/utf8.h"

namespace {

// Unchanged cells between two changes are rewritten instead of jumping over
// them when that is cheaper, looking this far ahead.
constexpr int MAX_GAP = 8;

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

// The cheapest sequence that moves the terminal cursor to (row, col).
Seq cheapest_move(const ScreenWriter& w, int row, int col) {
  Seq best = cursor_address(row, col);
  if (w.cursor_row < 0) return best;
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
    s.csi(dr > 0 ? dr : -dr, dr > 0 ? 'B' : 'A');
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

void put_cell(ScreenWriter* w, const Cell& cell, std::string* out) {
  append_sgr(out, w->color_mode, w->pen, cell.attr);
  w->pen = cell.attr;
  out->append(w->glyph[cell.code].data(), w->glyph_length[cell.code]);
  if (++w->cursor_col >= w->cols) {
    // Without auto-margins the cursor stays in the last column on some
    // terminals and waits for a wrap on others: count it as unknown.
    w->cursor_row = -1;
    w->cursor_col = -1;
  }
}

// Bytes it takes to rewrite cells [from, to) of a row from the current pen.
int rewrite_cost(const ScreenWriter& w, const Cell* row, int from, int to) {
  int cost = 0;
  int pen = w.pen;
  std::string sgr;
  for (int c = from; c < to; ++c) {
    if (row[c].attr != pen) {
      sgr.clear();
      append_sgr(&sgr, w.color_mode, pen, row[c].attr);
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

}  // namespace

void writer_set_display_map(ScreenWriter* writer, const char32_t* map256) {
  if (!map256) map256 = CP437_DISPLAY_MAP;
  for (int code = 0; code < 256; ++code) {
    char32_t ch = map256[code];
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ch = ' ';
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
    writer->glyph_length[code] =
        static_cast<std::uint8_t>(encode_utf8(ch, writer->glyph[code].data()));
  }
  writer->valid = false;
}

void writer_invalidate(ScreenWriter* writer) {
  writer->valid = false;
  writer->cursor_row = -1;
  writer->cursor_col = -1;
  writer->pen = -1;
  writer->shown_visible = -1;
  writer->shown_shape = -1;
}

void render_cells(ScreenWriter* w, const std::vector<Cell>& cells, int rows, int cols,
                  std::string* out) {
  if (rows <= 0 || cols <= 0 || cells.size() < static_cast<std::size_t>(rows) * cols) return;
  if (w->glyph_length[' '] == 0) writer_set_display_map(w, nullptr);
  bool full = !w->valid || rows != w->rows || cols != w->cols;
  if (full) {
    w->rows = rows;
    w->cols = cols;
    w->last.assign(static_cast<std::size_t>(rows) * cols, Cell{});
    if (w->pen < 0) out->append("\x1b[0m");
  }
  for (int r = 0; r < rows; ++r) {
    const Cell* now = cells.data() + static_cast<std::size_t>(r) * cols;
    Cell* before = w->last.data() + static_cast<std::size_t>(r) * cols;
    auto same = [&](int c) {
      return !full && now[c].code == before[c].code && now[c].attr == before[c].attr;
    };
    if (!full && std::memcmp(now, before, sizeof(Cell) * cols) == 0) continue;
    int first = 0, last = cols - 1;
    while (first < cols && same(first)) ++first;
    if (first == cols) continue;
    while (last > first && same(last)) --last;
    for (int c = first; c <= last; ++c) {
      if (same(c)) continue;
      move_to(w, now, r, c, out);
      put_cell(w, now[c], out);
    }
    std::memcpy(before, now, sizeof(Cell) * cols);
  }
  w->valid = true;
}

void place_cursor(ScreenWriter* w, std::string* out) {
  if (w->valid) show_cursor(w, out);
}

void render_cursor(ScreenWriter* w, int row, int col, bool visible, bool insert, std::string* out) {
  w->want_row = row;
  w->want_col = col;
  w->want_visible = visible;
  w->want_insert = insert;
  if (w->valid) show_cursor(w, out);
}
