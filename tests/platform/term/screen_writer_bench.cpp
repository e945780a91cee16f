// What the terminal backend writes for a typical editor screen (80x25: menu
// bar, shaded desktop, a program window, status bar): a full redraw, a
// one-character change in the program window, and typing a character (the
// rest of the line moves, the status bar's column changes, the cursor
// moves). "bytes" is what one frame sends to the terminal (TERM=xterm-256color
// palette, or true colour), written to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/term/cp437_map.h"
#include "platform/term/screen_writer.h"

namespace {

constexpr int ROWS = 25, COLS = 80;

struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(ROWS * COLS, Cell{0xB0, 0x17});
  Cell& at(int r, int c) { return cells[r * COLS + c]; }
  void text(int r, int c, const std::string& s, std::uint8_t attr) {
    for (char ch : s) at(r, c++) = Cell{static_cast<std::uint8_t>(ch), attr};
  }
};

// Program window rows 3..17, columns 4..63; text area starts at column 5.
constexpr int TEXT_ROW = 6, TEXT_COL = 5, WINDOW_RIGHT = 63;

Screen editor_screen() {
  Screen s;
  s.text(0, 0, std::string(COLS, ' '), 0x70);
  s.text(0, 30, "VORNAK Version 1.00", 0x70);
  s.text(1, 0, std::string(COLS, ' '), 0x70);
  s.text(1, 1, "File  Edit  Search  Menus  Catalogs  Options  Window  Help", 0x70);
  s.text(3, 4, "\xC9" + std::string(58, '\xCD') + "\xBB", 0x1F);
  s.text(3, 28, " PROGRAM.85P ", 0x1F);
  for (int r = 4; r < 17; ++r) {
    s.text(r, 4, "\xBA" + std::string(58, ' ') + "\xBA", 0x1F);
  }
  s.text(17, 4, "\xC8" + std::string(58, '\xCD') + "\xBC", 0x1F);
  const char* lines[] = {":ClLCD", ":Disp \"HELLO\"", ":For(I,1,10)", ":Output(I,1,I)",
                         ":End",   ":Pause",          ":Stop"};
  for (int i = 0; i < 7; ++i) s.text(4 + i, TEXT_COL, lines[i], 0x1E);
  s.text(24, 0, std::string(COLS, ' '), 0x70);
  s.text(24, 60, "Line: 3  Col: 1", 0x70);
  return s;
}

struct Output {
  int fd = open("/dev/null", O_WRONLY);
  ~Output() { close(fd); }
  void send(std::string* bytes) {
    if (write(fd, bytes->data(), bytes->size()) < 0) std::perror("write");
    bytes->clear();
  }
};

void set_up(ScreenWriter* w, ColorMode mode, const Screen& s, std::string* out) {
  w->color_mode = mode;
  writer_set_display_map(w, CP437_DISPLAY_MAP);
  writer_invalidate(w);
  render_cells(w, s.cells, {COLS, ROWS}, out);
  render_cursor(w, {TEXT_COL + 12, TEXT_ROW}, true, true, out);
}

void full_redraw(benchmark::State& state, ColorMode mode) {
  Screen s = editor_screen();
  ScreenWriter w;
  Output o;
  std::string out;
  set_up(&w, mode, s, &out);
  o.send(&out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer_invalidate(&w);
    render_cells(&w, s.cells, {COLS, ROWS}, &out);
    place_cursor(&w, &out);
    bytes += out.size();
    o.send(&out);
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void one_character(benchmark::State& state, ColorMode mode) {
  Screen s = editor_screen();
  ScreenWriter w;
  Output o;
  std::string out;
  set_up(&w, mode, s, &out);
  o.send(&out);
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    s.at(TEXT_ROW, TEXT_COL + 11) = Cell{static_cast<std::uint8_t>(flip ? 'A' : 'B'), 0x1E};
    flip = !flip;
    render_cells(&w, s.cells, {COLS, ROWS}, &out);
    place_cursor(&w, &out);
    bytes += out.size();
    o.send(&out);
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// A character changes away from the cursor (another line of the window),
// after the status bar was written last, so the pen differs too.
void one_character_elsewhere(benchmark::State& state, ColorMode mode) {
  Screen s = editor_screen();
  ScreenWriter w;
  Output o;
  std::string out;
  set_up(&w, mode, s, &out);
  o.send(&out);
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    s.text(24, 60, flip ? "Line: 3  Col: 13" : "Line: 3  Col: 14", 0x70);
    render_cells(&w, s.cells, {COLS, ROWS}, &out);
    place_cursor(&w, &out);
    out.clear();
    state.ResumeTiming();
    s.at(TEXT_ROW + 3, TEXT_COL + 2) = Cell{static_cast<std::uint8_t>(flip ? 'A' : 'B'), 0x1E};
    flip = !flip;
    render_cells(&w, s.cells, {COLS, ROWS}, &out);
    place_cursor(&w, &out);
    bytes += out.size();
    o.send(&out);
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void typing(benchmark::State& state, ColorMode mode) {
  Screen s = editor_screen();
  ScreenWriter w;
  Output o;
  std::string out;
  set_up(&w, mode, s, &out);
  o.send(&out);
  std::string line = ":For(I,1,10)";
  std::size_t bytes = 0;
  int col = 4;
  for (auto _ : state) {
    // Insert a letter at the cursor; the rest of the line moves right.
    if (line.size() > 50) {
      line = ":For(I,1,10)";
      col = 4;
    }
    line.insert(static_cast<std::size_t>(col), 1, 'X');
    ++col;
    std::string shown = line + std::string(WINDOW_RIGHT - TEXT_COL - line.size(), ' ');
    s.text(TEXT_ROW, TEXT_COL, shown, 0x1E);
    char status[32];
    std::snprintf(status, sizeof status, "Line: 3  Col: %-3d", col + 1);
    s.text(24, 60, status, 0x70);
    render_cells(&w, s.cells, {COLS, ROWS}, &out);
    render_cursor(&w, {TEXT_COL + col, TEXT_ROW}, true, true, &out);
    bytes += out.size();
    o.send(&out);
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(full_redraw, palette, ColorMode::Palette16);
BENCHMARK_CAPTURE(full_redraw, truecolor, ColorMode::TrueColor);
BENCHMARK_CAPTURE(one_character, palette, ColorMode::Palette16);
BENCHMARK_CAPTURE(one_character, truecolor, ColorMode::TrueColor);
BENCHMARK_CAPTURE(one_character_elsewhere, palette, ColorMode::Palette16);
BENCHMARK_CAPTURE(one_character_elsewhere, truecolor, ColorMode::TrueColor);
BENCHMARK_CAPTURE(typing, palette, ColorMode::Palette16);
BENCHMARK_CAPTURE(typing, truecolor, ColorMode::TrueColor);
