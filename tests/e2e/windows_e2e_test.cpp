// Windows that fill the screen and the keys people press today, in a real
// terminal: Tile and Maximize/Restore, Ctrl+C, Ctrl+V and Ctrl+S.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_editor.h"

namespace {

class WindowsEndToEnd : public TmuxEditor {
 protected:
  void write_text(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  std::string screen_row(int row) {
    std::istringstream lines(screen());
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {
    }
    return line;
  }
};

TEST_F(WindowsEndToEnd, AFileAloneOpensMaximisedAndTileSetsWindowsSideBySide) {
  write_text("A.TXT", "alpha\n");
  write_text("B.TXT", "beta\n");
  start("A.TXT");
  ASSERT_TRUE(wait_for("alpha")) << screen();
  // The whole width of the 100-column terminal: the buttons at its right end.
  EXPECT_TRUE(screen_row(2).starts_with("╔≡══")) << screen();
  EXPECT_NE(screen_row(2).find("▼↕╗"), std::string::npos) << screen();
  keys("F5");
  ASSERT_TRUE(wait_for("▼▲╗")) << screen();
  EXPECT_TRUE(screen_row(2).starts_with("  ╔≡══")) << "restored to 40 columns\n" << screen();

  keys("M-f");
  keys("o");
  ASSERT_TRUE(wait_for("Open File")) << screen();
  literal("B.TXT");
  keys("Enter");
  ASSERT_TRUE(wait_for("beta")) << screen();
  keys("M-w");
  ASSERT_TRUE(wait_for("Maximize/Restore  Ctrl+F10  F5")) << screen();
  keys("t");
  // Side by side, each half of the width and all of the height.
  ASSERT_TRUE(wait_for("▼▲┐╔≡")) << screen();
  const std::string top = screen_row(2);
  EXPECT_NE(top.find(" A.TXT "), std::string::npos) << screen();
  EXPECT_NE(top.find(" B.TXT "), std::string::npos) << screen();
  EXPECT_TRUE(screen_row(28).starts_with("└◄█")) << screen();

  keys("C-F10");  // the one in front, B, fills the screen
  ASSERT_TRUE(wait_for("▼↕╗")) << screen();
  EXPECT_EQ(screen_row(2).find(" A.TXT "), std::string::npos) << screen();
  keys("C-F10");
  ASSERT_TRUE(wait_for("▼▲┐╔≡")) << screen();
}

TEST_F(WindowsEndToEnd, CtrlCCopiesCtrlVPastesAndCtrlSSaves) {
  write_text("NOTE.TXT", "Disp 1\n");
  start("NOTE.TXT");
  ASSERT_TRUE(wait_for("Disp 1")) << screen();
  keys("S-End");
  keys("C-c");
  // tmux left the clipboard query unanswered: the first Copy says so.
  ASSERT_TRUE(wait_for("The terminal did not take the copied text")) << screen();
  keys("Enter");
  keys("End");
  keys("C-v");
  ASSERT_TRUE(wait_for("Disp 1Disp 1")) << screen();
  keys("C-s");
  EXPECT_EQ(wait_for_file("NOTE.TXT", [](const std::string& b) { return b == "Disp 1Disp 1\n"; }),
            "Disp 1Disp 1\n");
  // A key other programs use says which key does it here.
  keys("C-w");
  EXPECT_TRUE(wait_for("Ctrl+W does nothing here: Close is Ctrl+F4")) << screen();
}

}  // namespace
