// A dialog of the real editor in a real terminal: File > Open, a pattern
// typed into the name field, a directory and then a file chosen by double
// clicks of the mouse (xterm SGR reports, as a terminal sends them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tmux_editor.h"

namespace {

namespace fs = std::filesystem;

// Cells of a captured row (the capture is UTF-8; frames are 3 bytes each).
std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    const auto b = static_cast<unsigned char>(row[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    cells.push_back(row.substr(i, n));
    i += n;
  }
  return cells;
}

class DialogEndToEnd : public TmuxEditor {
 protected:
  void copy_example(const std::string& name, const std::string& to) {
    fs::create_directories((fs::path(dir) / to).parent_path());
    fs::copy_file(fs::path(VORNAK_SOURCE_DIR) / "examples" / name, fs::path(dir) / to);
  }

  // Screen cell (0-based row and column) where text starts, or {-1, -1}.
  std::pair<int, int> find_on_screen(const std::string& text) {
    const std::string s = screen();
    int row = 0;
    for (std::size_t start = 0, end; (end = s.find('\n', start)) != std::string::npos;
         start = end + 1, ++row) {
      const std::string line = s.substr(start, end - start);
      const std::size_t at = line.find(text);
      if (at != std::string::npos) {
        return {row, static_cast<int>(cells_of(line.substr(0, at)).size())};
      }
    }
    return {-1, -1};
  }

  // Two presses and releases of the left button on one cell, sent at once
  // as the SGR reports a terminal writes (1-based columns and rows).
  void double_click(int row, int col) {
    const std::string press = "\x1b[<0;" + std::to_string(col + 1) + ";" +
                              std::to_string(row + 1) + "M";
    std::string release = press;
    release.back() = 'm';
    std::string hex;
    for (unsigned char c : press + release + press + release) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02x ", c);
      hex += byte;
    }
    tmux("send-keys -t e2e -H " + hex);
  }

  void double_click_on(const std::string& text) {
    const auto [row, col] = find_on_screen(text);
    ASSERT_GE(row, 0) << text << " is not on the screen:\n" << screen();
    double_click(row, col + 1);
  }

  // The text of the row that holds `label`.
  std::string row_with(const std::string& label) {
    const auto [row, col] = find_on_screen(label);
    if (row < 0) return {};
    std::string s = screen();
    std::size_t start = 0;
    for (int r = 0; r < row; ++r) start = s.find('\n', start) + 1;
    return s.substr(start, s.find('\n', start) - start);
  }
};

TEST_F(DialogEndToEnd, PatternTypedThenDirectoryAndFileChosenByDoubleClick) {
  copy_example("GREEK.85P", "GREEK.85P");
  copy_example("LOOP.85P", "LOOP.85P");
  copy_example("LOOP.85P", "progs/LOOPY.85P");
  copy_example("UNITS.85P", "progs/UNITS.85P");
  start("");

  keys("M-f");
  keys("o");
  ASSERT_TRUE(wait_for("Open File")) << screen();
  ASSERT_TRUE(wait_for("GREEK.85P")) << screen();
  EXPECT_NE(row_with("Filename").find("*.85P"), std::string::npos) << screen();

  // The field starts marked: typing replaces the pattern, Enter applies it.
  literal("L*");
  ASSERT_TRUE(wait_for("Filename   L*  ")) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("GREEK.85P", false)) << screen();
  EXPECT_NE(screen().find("LOOP.85P"), std::string::npos) << screen();
  EXPECT_NE(screen().find("Open File"), std::string::npos) << "a pattern keeps the dialog open";

  // A double click on a directory moves into it; the pattern stays.
  double_click_on("progs ");
  ASSERT_TRUE(wait_for("LOOPY.85P")) << screen();
  EXPECT_NE(row_with("Directory:").find("/progs "), std::string::npos) << screen();
  EXPECT_EQ(screen().find("UNITS.85P"), std::string::npos) << screen();

  // A double click on a file opens it.
  double_click_on("LOOPY.85P ");
  ASSERT_TRUE(wait_for("Open File", false)) << screen();
  ASSERT_TRUE(wait_for(" LOOPY.85P ")) << screen();
  EXPECT_NE(screen().find("ClLCD"), std::string::npos) << screen();
  EXPECT_NE(screen().find("Line:   1  Column:  1"), std::string::npos) << screen();
}

}  // namespace
