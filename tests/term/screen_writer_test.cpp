#include "platform/term/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/term/cp437_map.h"
#include "tests/term/vt_screen.h"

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
    render_cells(&writer, grid.cells, grid.rows, grid.cols, &out);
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
    Grid grid(16, 16);
    for (int a = 0; a < 256; ++a) grid.at(a / 16, a % 16) = Cell{'x', static_cast<std::uint8_t>(a)};
    flush(grid);
    expect_shows(grid);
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
  Grid grid(16, 16);
  for (int a = 0; a < 256; ++a) grid.at(a / 16, a % 16) = Cell{'x', static_cast<std::uint8_t>(a)};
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
      render_cursor(&writer, cr, cc, true, frame % 2 == 0, &out);
      vt.feed(out);
      expect_shows(grid);
      ASSERT_EQ(vt.row, cr);
      ASSERT_EQ(vt.col, cc);
    }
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
  render_cursor(&writer, 3, 7, true, true, &out);
  EXPECT_EQ(out, "");  // nothing before the first frame
  flush(grid);
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_EQ(vt.cursor_style, 5);  // bar: insert
  EXPECT_EQ(vt.row, 3);
  EXPECT_EQ(vt.col, 7);

  out.clear();
  render_cursor(&writer, 3, 7, true, true, &out);
  EXPECT_EQ(out, "");  // already so
  render_cursor(&writer, 3, 8, true, false, &out);
  vt.feed(out);
  EXPECT_EQ(vt.cursor_style, 1);  // block: overtype
  EXPECT_EQ(vt.col, 8);

  out.clear();
  render_cursor(&writer, 3, 8, false, false, &out);
  vt.feed(out);
  EXPECT_FALSE(vt.cursor_visible);
  out.clear();
  render_cursor(&writer, 40, 8, true, false, &out);  // outside the grid: hidden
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

}  // namespace
