#include "platform/term/screen_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/term/cell_bytes.h"
#include "platform/term/cp437_map.h"
#include "platform/term/locale_bytes.h"
#include "tests/platform/term/vt_screen.h"

namespace {

struct Grid {
  int rows, cols;
  std::vector<Cell> cells;
  Grid(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r) * c) {}
  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
  void text(int r, int c, std::string_view s, std::uint8_t attr) {
    for (char ch : s) at(r, c++) = Cell{static_cast<std::uint8_t>(ch), attr};
  }
};

// All 256 attributes, a cell each, in 16 rows of 16.
Grid every_attribute() {
  Grid grid(16, 16);
  for (int a = 0; a < 256; ++a) grid.at(a / 16, a % 16) = Cell{'x', static_cast<std::uint8_t>(a)};
  return grid;
}

class ScreenWriterTest : public ::testing::Test {
 protected:
  void start(ColorMode mode, const char32_t* map = CP437_DISPLAY_MAP) {
    writer.color_mode = mode;
    writer_set_display_map(&writer, map);
    writer_invalidate(&writer);
  }
  // Renders the grid and feeds the bytes to the terminal; returns the bytes.
  std::string flush(const Grid& grid) {
    std::string out;
    render_cells(&writer, grid.cells, {grid.cols, grid.rows}, &out);
    place_cursor(&writer, &out);
    vt.feed(out);
    return out;
  }
  // The terminal shows exactly the grid, colours included.
  void expect_shows(Grid& grid) {
    EXPECT_TRUE(vt.errors.empty()) << vt.errors.front();
    for (int r = 0; r < grid.rows; ++r) {
      for (int c = 0; c < grid.cols; ++c) {
        const Cell& cell = grid.at(r, c);
        const VtCell& shown = vt.at(r, c);
        ASSERT_EQ(shown.ch, CP437_DISPLAY_MAP[cell.code]) << "at " << r << "," << c;
        ASSERT_EQ(shown.fg, cell.attr & 0x0F) << "at " << r << "," << c;
        ASSERT_EQ(shown.bg, cell.attr >> 4) << "at " << r << "," << c;
      }
    }
  }
  // A new terminal of rows x cols without auto-margins and a new writer for
  // it; bce: erasing fills in the pen's colours (and the writer erases so).
  void fresh_terminal(int rows, int cols, bool bce) {
    vt = VtScreen(rows, cols);
    vt.autowrap = false;
    vt.back_color_erase = bce;
    writer = ScreenWriter{};
    writer.erase_in_pen = bce;
    writer.erase_chars = bce;
  }
  ScreenWriter writer;
  VtScreen vt{6, 20};
};

TEST_F(ScreenWriterTest, FirstFrameDrawsTheWholeGrid) {
  vt.autowrap = false;
  start(ColorMode::Palette16);
  Grid grid(6, 20);
  for (Cell& c : grid.cells) c = Cell{0xB0, 0x17};  // shaded desktop, grey on blue
  grid.text(1, 2, "\xC9\xCD\xCD\xCD\xBB", 0x1F);
  grid.text(2, 2,
            "\xBA"
            "abc"
            "\xBA",
            0x1F);
  grid.text(3, 2, "\xC8\xCD\xCD\xCD\xBC", 0x1F);
  grid.text(5, 0, " F1 Help", 0x70);
  flush(grid);
  EXPECT_EQ(vt.row_text(1), "░░╔═══╗░░░░░░░░░░░░░");
  EXPECT_EQ(vt.row_text(2), "░░║abc║░░░░░░░░░░░░░");
  EXPECT_EQ(vt.row_text(5), " F1 Help░░░░░░░░░░░░");
  expect_shows(grid);
}

TEST_F(ScreenWriterTest, EveryColourInEveryMode) {
  // All 256 attributes in one frame: the terminal shows each PC colour as the
  // PC numbers it (red and blue trade places in the terminal's palette).
  for (ColorMode mode : {ColorMode::Palette16, ColorMode::TrueColor}) {
    vt = VtScreen(16, 16);
    vt.autowrap = false;
    writer = ScreenWriter{};
    start(mode);
    Grid grid = every_attribute();
    flush(grid);
    expect_shows(grid);
  }
}

TEST_F(ScreenWriterTest, TrueColourUsesThePaletteWhereItIsThePcs) {
  // The terminal's answers: the 16 colours in ANSI order (the VGA's, or
  // xterm's own defaults, of which black, red, green, cyan, magenta, light
  // blue and white are the PC's a shade brighter; its blue is too far off,
  // its grey 7 nearer the PC's white, its 3 a yellow and not brown), and the
  // cube entries at their usual levels.
  const std::uint32_t xterm16[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                     0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  static const int LEVEL[6] = {0, 95, 135, 175, 215, 255};
  TerminalPalette vga, xterm, themed, unanswered;
  for (int n = 16; n < 232; ++n) {
    const int i = n - 16;
    xterm.rgb[n] = static_cast<std::uint32_t>(LEVEL[i / 36] << 16 | LEVEL[i / 6 % 6] << 8 | LEVEL[i % 6]);
    xterm.answered.set(static_cast<std::size_t>(n));
  }
  for (int n = 0; n < 16; ++n) {
    const Rgb& c = PC_COLORS[n];
    vga.rgb[ansi_color(n)] = static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
    vga.answered.set(static_cast<std::size_t>(n));
    xterm.rgb[n] = xterm16[n];
    xterm.answered.set(static_cast<std::size_t>(n));
  }
  themed = xterm;
  themed.rgb[16] = 0xFF8700;  // a colour theme's orange where the cube has black
  TerminalPalette half = vga;
  for (int n = 8; n < 16; ++n) half.answered.reset(static_cast<std::size_t>(n));
  // A theme that spreads its own colours over the whole cube.
  TerminalPalette cube_themed = xterm;
  for (int n = 16; n < 232; ++n) cube_themed.rgb[n] = 0x2AA198;
  constexpr std::uint16_t XTERM = 1 << 0 | 1 << 2 | 1 << 3 | 1 << 4 | 1 << 5 | 1 << 9 | 1 << 15;

  struct Case {
    const char* terminal;
    const TerminalPalette* palette;
    std::uint16_t in_palette, in_cube;
  };
  const Case cases[] = {
      {"nothing answered: the cube as xterm's", &unanswered, 0, 0xFFFF},
      {"the VGA's 16, no cube", &vga, 0xFFFF, 0xFFFF},
      {"half of the 16 answered", &half, 0x00FF, 0xFFFF},
      {"xterm", &xterm, XTERM, 0xFFFF},
      {"xterm with a theme's orange at 16", &themed, XTERM, 0xFFFE},
      {"a theme over the whole cube", &cube_themed, XTERM, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    EXPECT_EQ(pc_colours_in_palette(*c.palette), c.in_palette);
    EXPECT_EQ(pc_colours_in_cube(*c.palette), c.in_cube);

    // Every attribute still shows its colours: RGB only for the colours
    // neither confirmed, the cube only for those it confirmed.
    vt = VtScreen(16, 16);
    vt.autowrap = false;
    writer = ScreenWriter{};
    start(ColorMode::TrueColor);
    writer.in_palette = c.in_palette;
    writer.in_cube = c.in_cube;
    Grid grid = every_attribute();
    const std::string bytes = flush(grid);
    expect_shows(grid);
    EXPECT_EQ(bytes.find("8;2;") != std::string::npos, (c.in_palette | c.in_cube) != 0xFFFF);
    EXPECT_EQ(bytes.find("8;5;") != std::string::npos, (c.in_cube & ~c.in_palette & 0xFFFF) != 0);
  }
}

TEST_F(ScreenWriterTest, TrueColourWritesTheCubeEntryOrThePaletteCode) {
  // One SGR for both colours, naming only what changed. A colour goes by its
  // 16-colour code where the palette confirmed it, else by its cube entry
  // where the cube confirmed it (the levels 0, 95, 175, 255 stand for the
  // PC's 0, 85, 170, 255), else by exact RGB.
  constexpr std::uint16_t CUBE = 0xFFFF, THEMED = 0xFFFE;  // THEMED: not black
  struct Case {
    int from;
    std::uint8_t to;
    std::uint16_t in_palette, in_cube;
    const char* sgr;
  };
  const Case cases[] = {
      {-1, 0x30, 0, 0, "\x1b[38;2;0;0;0;48;2;0;170;170m"},          // no replies: RGB
      {0x30, 0x3F, 0, 0, "\x1b[38;2;255;255;255m"},                 // only the ink
      {-1, 0x30, 0, CUBE, "\x1b[38;5;16;48;5;37m"},                 // black on cyan
      {0x30, 0x3F, 0, CUBE, "\x1b[38;5;231m"},                      // only the ink: white
      {0x70, 0x06, 0, CUBE, "\x1b[38;5;130;48;5;16m"},              // brown (half green) on black
      {-1, 0x9C, 0, CUBE, "\x1b[38;5;203;48;5;63m"},                // light red on light blue
      {-1, 0x87, 0, CUBE, "\x1b[38;5;145;48;5;59m"},                // light grey on dark grey
      {-1, 0x31, 0x0001, CUBE, "\x1b[38;5;19;48;5;37m"},            // black by the palette
      {-1, 0x0F, 0x8001, CUBE, "\x1b[97;40m"},                      // the palette before the cube
      {0x0F, 0x3F, 0x8001, CUBE, "\x1b[48;5;37m"},                  // a mix of the two encodings
      {-1, 0x70, 0, THEMED, "\x1b[38;2;0;0;0;48;5;145m"},           // the theme's 16 not black
      {-1, 0x0F, 0x8000, THEMED, "\x1b[97;48;2;0;0;0m"},            // palette and RGB
      {-1, 0x1E, 0x0002, 0, "\x1b[38;2;255;255;85;44m"},            // yellow on blue
      {0x3F, 0x3F, 0, CUBE, ""},                                    // unchanged: nothing
  };
  for (const Case& c : cases) {
    std::string out;
    append_sgr(&out, ColorMode::TrueColor, c.from, c.to, c.in_palette, c.in_cube);
    EXPECT_EQ(out, c.sgr) << "from " << c.from << " to " << int{c.to};
  }
}

TEST_F(ScreenWriterTest, EightColourTerminalShowsBrightForegroundsBold) {
  vt.autowrap = false;
  start(ColorMode::Palette8);
  Grid grid(6, 20);
  grid.text(0, 0, "ab", 0x0E);  // yellow: bold brown
  grid.text(0, 2, "cd", 0x06);  // brown
  grid.text(0, 4, "e", 0x9C);   // light red on light blue: the background loses brightness
  flush(grid);
  EXPECT_TRUE(vt.errors.empty());
  EXPECT_EQ(vt.at(0, 0).fg, 14);
  EXPECT_EQ(vt.at(0, 2).fg, 6);
  EXPECT_EQ(vt.at(0, 4).fg, 12);
  EXPECT_EQ(vt.at(0, 4).bg, 1);
}

// The monochrome scheme's attributes as a monochrome adapter shows them, and
// no colour code for any attribute at all.
TEST_F(ScreenWriterTest, MonochromeShowsAttributesWithoutColour) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0m"},      // normal
      {0x70, "\x1b[0;7m"},    // selected: reverse
      {0x0F, "\x1b[0;1m"},    // shortcut letter: bold
      {0x7F, "\x1b[0;1;7m"},  // shortcut letter on a selected item
      {0x08, "\x1b[0;4m"},    // dimmed: underline
      {0xF8, "\x1b[0;4;7m"},  // dark grey on white
  };
  for (const Case& c : cases) {
    std::string out;
    append_sgr(&out, ColorMode::Monochrome, -1, c.attr);
    EXPECT_EQ(out, c.sgr) << std::hex << int(c.attr);
  }
  std::string same;
  append_sgr(&same, ColorMode::Monochrome, 0x17, 0x07);  // only the colour differs
  EXPECT_EQ(same, "");

  vt = VtScreen(16, 16);
  vt.autowrap = false;
  start(ColorMode::Monochrome);
  Grid grid = every_attribute();
  std::string bytes = flush(grid);
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    EXPECT_EQ(bytes.substr(at + 2, end - at - 2).find_first_not_of("0147;"), std::string::npos)
        << bytes.substr(at, end - at + 1);
  }
  EXPECT_EQ(vt.row_text(3), "xxxxxxxxxxxxxxxx");
}

TEST_F(ScreenWriterTest, OnlyChangedCellsAreWritten) {
  vt.autowrap = false;
  start(ColorMode::Palette16);
  Grid grid(6, 20);
  grid.text(2, 0, "10 PRINT HELLO", 0x1E);
  flush(grid);
  EXPECT_EQ(flush(grid), "");  // nothing changed: nothing written

  vt.printed = 0;
  grid.at(2, 9) = Cell{'J', 0x1E};
  flush(grid);
  EXPECT_EQ(vt.printed, 1);
  EXPECT_EQ(vt.row_text(2), "10 PRINT JELLO      ");

  // Changes at both ends of a row do not rewrite its middle.
  vt.printed = 0;
  grid.at(4, 0) = Cell{'<', 0x07};
  grid.at(4, 19) = Cell{'>', 0x07};
  flush(grid);
  EXPECT_EQ(vt.printed, 2);
  expect_shows(grid);
}

TEST_F(ScreenWriterTest, RandomEditsKeepTheTerminalInStep) {
  vt = VtScreen(12, 30);
  vt.autowrap = false;
  for (ColorMode mode : {ColorMode::Palette16, ColorMode::TrueColor}) {
    writer = ScreenWriter{};
    start(mode);
    std::mt19937 random(42);
    Grid grid(12, 30);
    for (int frame = 0; frame < 200; ++frame) {
      int edits = static_cast<int>(random() % 12);
      for (int e = 0; e < edits; ++e) {
        int r = static_cast<int>(random() % 12), c = static_cast<int>(random() % 30);
        int run = 1 + static_cast<int>(random() % 6);
        std::uint8_t attr = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x1E);
        for (int k = 0; k < run && c + k < 30; ++k)
          grid.at(r, c + k) = Cell{static_cast<std::uint8_t>(random()), attr};
      }
      int cr = static_cast<int>(random() % 12), cc = static_cast<int>(random() % 30);
      std::string out;
      flush(grid);
      render_cursor(&writer, {cc, cr}, true, frame % 2 == 0, &out);
      vt.feed(out);
      expect_shows(grid);
      ASSERT_EQ(vt.row, cr);
      ASSERT_EQ(vt.col, cc);
    }
  }
}

TEST_F(ScreenWriterTest, RandomScrollsAndBlanksKeepTheTerminalInStep) {
  // Frames whose rows move up or down within a band, with runs of blanks and
  // scattered changes: scrolling, erasing and save/restore stay in step.
  for (bool bce : {false, true}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    fresh_terminal(16, 40, bce);
    writer.scroll_by_count = bce;  // both ways of scrolling
    start(ColorMode::Palette16);
    std::mt19937 random(7);
    Grid grid(16, 40);
    auto random_row = [&](int r) {
      for (int c = 0; c < 40; ++c) {
        const bool blank = random() % 3 != 0;
        grid.at(r, c) = Cell{static_cast<std::uint8_t>(blank ? ' ' : 'A' + random() % 26),
                             static_cast<std::uint8_t>(random() % 5 == 0 ? 0x1F : 0x70)};
      }
    };
    for (int r = 0; r < 16; ++r) random_row(r);
    for (int frame = 0; frame < 300; ++frame) {
      const int top = static_cast<int>(random() % 8), bottom = top + 3 + static_cast<int>(random() % 5);
      const int lines = 1 + static_cast<int>(random() % 3);
      if (random() % 2) {
        for (int r = top; r + lines <= bottom; ++r)
          for (int c = 0; c < 40; ++c) grid.at(r, c) = grid.at(r + lines, c);
        for (int r = bottom - lines + 1; r <= bottom; ++r) random_row(r);
      } else {
        for (int r = bottom; r - lines >= top; --r)
          for (int c = 0; c < 40; ++c) grid.at(r, c) = grid.at(r - lines, c);
        for (int r = top; r < top + lines; ++r) random_row(r);
      }
      if (random() % 2) grid.text(15, static_cast<int>(random() % 30), std::to_string(frame), 0x30);
      const int cr = static_cast<int>(random() % 16), cc = static_cast<int>(random() % 40);
      std::string out;
      render_frame(&writer, grid.cells, {40, 16}, {cc, cr}, random() % 4 != 0, true, &out);
      vt.feed(out);
      expect_shows(grid);
      if (writer.want_visible) {
        ASSERT_EQ(vt.row, cr);
        ASSERT_EQ(vt.col, cc);
      }
    }
    EXPECT_GT(vt.scrolled_lines, 100);  // most frames scrolled
  }
}

TEST_F(ScreenWriterTest, ALongLineMovesOnTheTerminalInsteadOfBeingWrittenAgain) {
  // A window narrower than the screen, its shadow and the desktop beside it;
  // a long line typed into and deleted from near its start. The rest of the
  // line moves by inserting or deleting characters at the change, and the
  // opposite at the window's edge puts back what lies beyond it.
  struct Case {
    const char* name;
    int at;              // text index of the change
    const char* change;  // inserted, or "" to delete the character at `at`
  };
  const Case cases[] = {
      {"typed", 5, "x"},
      {"deleted", 5, ""},
      {"two typed at once", 3, "ab"},
  };
  for (bool bce : {false, true}) {
    for (const Case& edit : cases) {
      SCOPED_TRACE(std::string(edit.name) + (bce ? ", bce" : ", no bce"));
      fresh_terminal(5, 100, bce);
      writer.insert_chars = writer.delete_chars = true;
      start(ColorMode::Palette16);
      std::string line = "Disp \"THE QUICK BROWN FOX\",A+B*C-D/E,F^2,sqrt(G)+H";
      auto draw = [&] {
        Grid grid(5, 100);
        for (Cell& c : grid.cells) c = Cell{0xB0, 0x17};
        grid.text(2, 0, "\xBA" + std::string(58, ' ') + "\xBA", 0x7F);
        grid.text(2, 1, line, 0x70);
        for (int c = 1; c < 59; ++c) grid.at(2, c).attr = 0x70;
        grid.at(2, 60) = Cell{0xB0, 0x08};
        return grid;
      };
      Grid grid = draw();
      std::string out;
      render_frame(&writer, grid.cells, Size{100, 5}, Point{1 + edit.at, 2}, true, true, &out);
      vt.feed(out);
      if (*edit.change) {
        line.insert(static_cast<std::size_t>(edit.at), edit.change);
      } else {
        line.erase(static_cast<std::size_t>(edit.at), 1);
      }
      grid = draw();
      vt.printed = 0;
      out.clear();
      render_frame(&writer, grid.cells, Size{100, 5},
                   Point{1 + edit.at + static_cast<int>(std::strlen(edit.change)), 2}, true, true, &out);
      vt.feed(out);
      expect_shows(grid);
      EXPECT_EQ(vt.inserted_or_deleted, 2);
      EXPECT_LE(vt.printed, static_cast<int>(std::strlen(edit.change)) + 2)
          << "the change and a cell at each end, no more";
    }
  }
}

TEST_F(ScreenWriterTest, RandomInsertsAndDeletesKeepTheTerminalInStep) {
  // Lines of windows narrower than the screen whose text moves right or left
  // from a place (typing and deleting mid-line), beside other changes: the
  // characters inserted or deleted shift the whole row on the terminal, and
  // what that pushed along is put right.
  for (bool bce : {false, true}) {
    for (ColorMode mode : {ColorMode::Palette16, ColorMode::TrueColor}) {
      SCOPED_TRACE(std::string(bce ? "bce" : "no bce") + (mode == ColorMode::TrueColor ? ", true colour" : ""));
      fresh_terminal(10, 60, bce);
      writer.insert_chars = writer.delete_chars = true;
      start(mode);
      std::mt19937 random(11);
      // Text in columns 5 to 44 between a window's edges, its shadow after.
      constexpr int END = 45;
      Grid grid(10, 60);
      for (Cell& c : grid.cells) c = Cell{0xB0, 0x17};
      for (int r = 1; r < 9; ++r) {
        grid.text(r, 4, "\xBA", 0x1F);
        for (int c = 5; c < END; ++c) grid.at(r, c) = Cell{static_cast<std::uint8_t>('a' + random() % 26), 0x1E};
        grid.text(r, END, "\xB0\xBA", 0x1F);
        grid.at(r, END + 2) = Cell{0xB0, 0x08};
      }
      int inserted_or_deleted = 0;
      for (int frame = 0; frame < 300; ++frame) {
        const int r = 1 + static_cast<int>(random() % 8), at = 5 + static_cast<int>(random() % 38);
        const int k = 1 + static_cast<int>(random() % 5);
        Cell* line = &grid.at(r, 0);
        if (random() % 2) {
          for (int c = END - 1; c >= at + k; --c) line[c] = line[c - k];
          for (int c = at; c < at + k && c < END; ++c)
            line[c] = Cell{static_cast<std::uint8_t>('A' + random() % 26), 0x1E};
        } else {
          for (int c = at; c < END; ++c) line[c] = c + k < END ? line[c + k] : Cell{' ', 0x1E};
        }
        if (random() % 3 == 0) grid.text(9, static_cast<int>(random() % 50), std::to_string(frame), 0x30);
        std::string out;
        render_frame(&writer, grid.cells, Size{60, 10}, Point{at + 1, r}, random() % 4 != 0, true, &out);
        vt.feed(out);
        expect_shows(grid);
        inserted_or_deleted = vt.inserted_or_deleted;
      }
      EXPECT_GT(inserted_or_deleted, 30);  // many frames shifted their row
    }
  }
}

// Without UTF-8 a cell is one byte of the locale's charset or one character
// of the line drawing between on and off; cells of line drawing side by side
// share one pair, and edits, blanks and saved cursors keep the terminal in
// step, with G0 switched (xterm) or G1 shifted in (screen, tmux).
TEST_F(ScreenWriterTest, WithoutUtf8EveryCellIsOneColumnInStep) {
  LocaleBytes latin1;
  latin1.utf8 = false;
  for (char32_t b = 0xA0; b <= 0xFF; ++b) latin1.characters[b - 0x80] = b;
  const LineDrawing xterm =
      line_drawing_from("``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B");
  const LineDrawing tmux =
      line_drawing_from("++,,--..00``aaffjjkkllmmnnqqttuuvvwwxx", "\x0e", "\x0f");
  for (const LineDrawing* line_drawing : {&xterm, &tmux}) {
    const bool shifted = line_drawing == &tmux;
    SCOPED_TRACE(shifted ? "G1" : "G0");
    auto terminal = [&](int rows, int cols) {
      VtScreen screen(rows, cols);
      screen.utf8 = false;
      screen.autowrap = false;
      screen.g1_graphics = shifted;  // as the entry's enacs made it
      return screen;
    };
    writer = ScreenWriter{};
    writer.erase_in_pen = true;
    writer_set_cells(&writer, CP437_DISPLAY_MAP, nullptr, latin1, *line_drawing);
    writer_invalidate(&writer);
    // What the terminal shows for each code on its own.
    char32_t shown[256];
    for (int code = 0; code < 256; ++code) {
      VtScreen one = terminal(1, 2);
      one.feed(cell_bytes(CP437_DISPLAY_MAP[code], 0, latin1, *line_drawing).bytes);
      ASSERT_TRUE(one.errors.empty() && one.col == 1) << "code " << code;
      shown[code] = one.at(0, 0).ch;
    }
    EXPECT_EQ(shown[0xC9], U'┌');  // ╔
    EXPECT_EQ(shown[0x82], U'é');
    EXPECT_EQ(shown[0xE0], U'?');  // α: neither the locale nor the line drawing has it
    // A frame's top: one on and one off.
    Grid grid(12, 30);
    grid.text(0, 0, "\xC9\xCD\xCD\xCD\xBB", 0x1F);
    vt = terminal(12, 30);
    const std::string first = flush(grid);
    EXPECT_EQ(first.find(line_drawing->on), first.rfind(line_drawing->on)) << first;
    std::mt19937 random(24);
    for (int frame = 0; frame < 200; ++frame) {
      for (int e = static_cast<int>(random() % 12); e > 0; --e) {
        const int r = static_cast<int>(random() % 12), c = static_cast<int>(random() % 30);
        const auto attr = static_cast<std::uint8_t>(random() % 3 == 0 ? 0x70 : 0x1F);
        for (int k = 0; k < 1 + static_cast<int>(random() % 6) && c + k < 30; ++k)
          grid.at(r, c + k) = Cell{static_cast<std::uint8_t>(random() % 2 ? random() : ' '), attr};
      }
      const int cr = static_cast<int>(random() % 12), cc = static_cast<int>(random() % 30);
      std::string out;
      render_frame(&writer, grid.cells, {30, 12}, {cc, cr}, true, true, &out);
      vt.feed(out);
      ASSERT_TRUE(vt.errors.empty()) << vt.errors.front();
      for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 30; ++c) {
          ASSERT_EQ(vt.at(r, c).ch, shown[grid.at(r, c).code])
              << "frame " << frame << " at " << r << "," << c;
          ASSERT_EQ(vt.at(r, c).bg, grid.at(r, c).attr >> 4);
        }
      }
    }
    // The writer leaves the terminal in its own characters.
    EXPECT_FALSE(vt.shifted ? vt.g1_graphics : vt.g0_graphics);
  }
}

TEST_F(ScreenWriterTest, ControlCharactersOfTheMapShowBlank) {
  // A display map may hold U+000A for the line end; the terminal must never
  // receive it as a line feed.
  char32_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = CP437_DISPLAY_MAP[i];
  map[0x0A] = 0x0A;
  map[0x1B] = 0x1B;
  vt.autowrap = false;
  start(ColorMode::Palette16, map);
  Grid grid(6, 20);
  grid.text(0, 0,
            "a\nb\x1b"
            "c",
            0x07);
  flush(grid);
  EXPECT_TRUE(vt.errors.empty());
  EXPECT_EQ(vt.row_text(0), "a b c               ");
}

TEST_F(ScreenWriterTest, CursorPlaceVisibilityAndShape) {
  vt.autowrap = false;
  start(ColorMode::Palette16);
  Grid grid(6, 20);
  std::string out;
  render_cursor(&writer, {7, 3}, true, true, &out);
  EXPECT_EQ(out, "");  // nothing before the first frame
  flush(grid);
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_EQ(vt.cursor_style, 5);  // bar: insert
  EXPECT_EQ(vt.row, 3);
  EXPECT_EQ(vt.col, 7);

  out.clear();
  render_cursor(&writer, {7, 3}, true, true, &out);
  EXPECT_EQ(out, "");  // already so
  render_cursor(&writer, {8, 3}, true, false, &out);
  vt.feed(out);
  EXPECT_EQ(vt.cursor_style, 1);  // block: overtype
  EXPECT_EQ(vt.col, 8);

  out.clear();
  render_cursor(&writer, {8, 3}, false, false, &out);
  vt.feed(out);
  EXPECT_FALSE(vt.cursor_visible);
  out.clear();
  render_cursor(&writer, {8, 40}, true, false, &out);  // outside the grid: hidden
  vt.feed(out);
  EXPECT_FALSE(vt.cursor_visible);
  EXPECT_TRUE(vt.errors.empty());
}

TEST_F(ScreenWriterTest, InvalidatedOrResizedMeansAFullRedraw) {
  vt.autowrap = false;
  start(ColorMode::Palette16);
  Grid grid(6, 20);
  grid.text(0, 0, "keep", 0x07);
  flush(grid);
  vt = VtScreen(6, 20);  // the terminal lost its contents (a shell ran)
  vt.autowrap = false;
  writer_invalidate(&writer);
  flush(grid);
  expect_shows(grid);

  Grid bigger(8, 24);
  bigger.text(7, 20, "edge", 0x70);
  vt = VtScreen(8, 24);
  vt.autowrap = false;
  flush(bigger);
  expect_shows(bigger);
}


TEST_F(ScreenWriterTest, ScrollMarginsStaySetUntilTheTerminalIsInvalidated) {
  vt = VtScreen(10, 20);
  vt.autowrap = false;
  start(ColorMode::Palette16);
  Grid grid(10, 20);
  for (int r = 0; r < 10; ++r) grid.text(r, 0, std::string(20, static_cast<char>('a' + r)), 0x07);
  flush(grid);
  auto scroll_rows_2_to_7_up = [&](char fresh) {
    for (int r = 2; r < 7; ++r)
      for (int c = 0; c < 20; ++c) grid.at(r, c) = grid.at(r + 1, c);
    grid.text(7, 0, std::string(20, fresh), 0x07);
  };
  scroll_rows_2_to_7_up('x');
  flush(grid);
  expect_shows(grid);
  EXPECT_EQ(vt.top, 2);
  EXPECT_EQ(vt.bottom, 7);
  // Changes on both sides of the margins, reached by moves that must not
  // stop at them; then the same scroll again, without setting them anew.
  grid.text(0, 3, "top", 0x07);
  grid.text(9, 3, "bottom", 0x07);
  grid.text(5, 3, "mid", 0x07);
  flush(grid);
  expect_shows(grid);
  scroll_rows_2_to_7_up('y');
  EXPECT_EQ(flush(grid).find("3;8r"), std::string::npos);
  expect_shows(grid);
  // Unknown terminal state: the full redraw gives back the whole screen.
  writer_invalidate(&writer);
  flush(grid);
  expect_shows(grid);
  EXPECT_EQ(vt.bottom, -1);
}


// An editor's screen: title, menu bar, a program window with a scroll bar,
// the status line with the cursor's line; the text cursor in the window.
struct EditorView {
  static constexpr int ROWS = 12, COLS = 30;
  static constexpr int TEXT_TOP = 3, TEXT_ROWS = 6;  // window rows 2..9
  std::vector<std::string> lines;
  int top_line = 0;           // first line shown
  int line = 0, column = 0;   // the cursor in the text

  Grid draw() const {
    Grid g(ROWS, COLS);
    for (Cell& c : g.cells) c = Cell{' ', 0x17};
    g.text(0, 0, std::string(COLS, ' '), 0x70);
    g.text(0, 10, "VORNAK", 0x70);
    g.text(1, 0, " File  Edit" + std::string(COLS - 11, ' '), 0x70);
    g.text(2, 0, "\xC9" + std::string(COLS - 2, '\xCD') + "\xBB", 0x7F);
    g.text(9, 0, "\xC8" + std::string(COLS - 2, '\xCD') + "\xBC", 0x7F);
    const int thumb = top_line * (TEXT_ROWS - 1) / std::max<int>(1, lines.size() - TEXT_ROWS);
    for (int r = 0; r < TEXT_ROWS; ++r) {
      const int row = TEXT_TOP + r;
      g.text(row, 0, "\xBA", 0x7F);
      g.text(row, 1, std::string(COLS - 3, ' '), 0x70);
      const std::size_t n = static_cast<std::size_t>(top_line + r);
      if (n < lines.size()) g.text(row, 1, lines[n].substr(0, COLS - 3), 0x70);
      g.text(row, COLS - 2, r == thumb ? "\xDB" : "\xB0", 0x70);
      g.text(row, COLS - 1, "\xBA", 0x7F);
    }
    g.text(ROWS - 1, 0, std::string(COLS, ' '), 0x30);
    g.text(ROWS - 1, 1, "Line: " + std::to_string(line + 1), 0x30);
    return g;
  }
  int cursor_row() const { return TEXT_TOP + line - top_line; }
  int cursor_col() const { return 1 + column; }
};

struct Terminal {
  const char* name;
  bool saves_cursor, scroll_region, scroll_by_count, bce;
  bool shifts_chars;  // ICH and DCH
};

struct Edit {
  const char* name;
  std::function<void(EditorView*)> apply;
  bool scrolls;  // rows of the window move
  bool shifts;   // the rest of a line moves right or left
};

TEST_F(ScreenWriterTest, EditsDrawTheSameScreenOnEveryTerminal) {
  const Terminal terminals[] = {
      {"xterm", true, true, true, true, true},
      {"tmux (no bce)", true, true, true, false, true},
      {"linux console (no SU/SD)", true, true, false, true, true},
      {"no scroll region", true, false, false, false, false},
      {"vt52-like", false, false, false, false, false},
  };
  const Edit edits[] = {
      {"type at the end of a line",
       [](EditorView* v) {
         v->lines[v->line] += "x";
         v->column = static_cast<int>(v->lines[v->line].size());
       },
       false, false},
      {"type in the middle of a line",
       [](EditorView* v) {
         v->lines[v->line].insert(2, "x");
         v->column = 3;
       },
       false, true},
      {"Backspace in the middle of a line",
       [](EditorView* v) {
         v->lines[v->line].erase(2, 1);
         v->column = 2;
       },
       false, true},
      {"Del in the middle of a line",
       [](EditorView* v) {
         v->lines[v->line].erase(3, 1);
         v->column = 3;
       },
       false, true},
      {"scroll down a line at the bottom",
       [](EditorView* v) {
         ++v->top_line;
         ++v->line;
       },
       true, false},
      {"scroll up a line at the top",
       [](EditorView* v) {
         --v->top_line;
         --v->line;
       },
       true, false},
      {"Enter at the top of the window",
       [](EditorView* v) {
         v->lines.insert(v->lines.begin() + v->line, "");
         ++v->line;
         v->column = 0;
       },
       true, false},
  };
  for (const Terminal& terminal : terminals) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(terminal.name) + ": " + edit.name);
      fresh_terminal(EditorView::ROWS, EditorView::COLS, terminal.bce);
      writer.saves_cursor = terminal.saves_cursor;
      writer.scroll_region = terminal.scroll_region;
      writer.scroll_by_count = terminal.scroll_by_count;
      writer.insert_chars = writer.delete_chars = terminal.shifts_chars;
      start(ColorMode::Palette16);

      EditorView view;
      const char* program[] = {":ClLCD", ":Disp \"HELLO\"", ":For(I,1,10)", ":Output(I,1,I)",
                               ":End", ":Prompt A,B,C", ":If D<0", ":Pause"};
      for (int i = 0; i < 20; ++i) view.lines.push_back(program[i % 8] + std::to_string(i));
      // A line nearly as wide as the window: what follows the cursor is long.
      view.lines[4] = ":Output(1,1,\"HELLO ALL\")";
      view.top_line = 4;
      view.line = std::string(edit.name).find("bottom") != std::string::npos ? 9 : 4;
      view.column = 3;
      auto show = [&](const EditorView& v) {
        Grid grid = v.draw();
        std::string out;
        render_frame(&writer, grid.cells, {grid.cols, grid.rows}, {v.cursor_col(), v.cursor_row()},
                     true, true, &out);
        vt.feed(out);
        expect_shows(grid);
        EXPECT_EQ(vt.row, v.cursor_row());
        EXPECT_EQ(vt.col, v.cursor_col());
      };
      show(view);
      // Twice, so that the second starts from what the first left behind.
      for (int step = 0; step < 2; ++step) {
        vt.printed = 0;
        vt.scrolled_lines = 0;
        edit.apply(&view);
        show(view);
        if (edit.scrolls && terminal.scroll_region) {
          // The window's rows moved on the terminal, not written again.
          EXPECT_EQ(vt.scrolled_lines, 1);
          EXPECT_LT(vt.printed, 2 * EditorView::COLS);
        }

      }
    }
  }
}

}  // namespace
