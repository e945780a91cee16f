// The function menus in the real binary: a name chosen in the MATH menu goes
// into the program window at the cursor, on screen and in the saved file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/tmux_editor.h"

namespace {

class MenusEndToEnd : public TmuxEditor {
 protected:
  // A program file holding `text`, made by the editor's own packer.
  void make_program(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/source.txt") << text << "\n";
    const std::string out = run_command(std::string(VORNAK_BINARY_DIR) + "/vornak --pack " + dir +
                                        "/source.txt " + dir + "/" + name + " 2>&1");
    ASSERT_TRUE(std::ifstream(dir + "/" + name).good()) << out;
  }

  std::string program_text(const std::string& name) {
    return run_command(std::string(VORNAK_BINARY_DIR) + "/vornak --text " + dir + "/" + name +
                       " 2>&1");
  }

  // Saves with Alt+V and waits until the file holds `expected` as text.
  void save_and_expect(const std::string& name, const std::string& expected) {
    keys("M-v");
    std::string text;
    for (int i = 0; i < 200; ++i) {
      text = program_text(name);
      if (text == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(text, expected) << screen();
  }

  // Opens the MATH menu and chooses iPart, the second name of its NUM group;
  // the dialog stays open.
  void insert_ipart() {
    keys("M-m");
    ASSERT_TRUE(wait_for("Functions Menus from TI-85")) << screen();
    keys("m");
    ASSERT_TRUE(wait_for("Math Functions")) << screen();
    ASSERT_TRUE(wait_for("Math:        NUM")) << screen();
    keys("M-n");
    keys("Down");
    ASSERT_TRUE(wait_for("Math:        iPart")) << screen();
    keys("Enter");
  }
};

TEST_F(MenusEndToEnd, MathMenuInsertsTheChosenNameAtTheCursor) {
  make_program("PROG.85P", "Disp 1");
  // At 80x25 the file alone keeps its window's size, and the dialog's lower
  // half shows below it once the window has the focus again.
  start("PROG.85P", 80, 25);
  ASSERT_TRUE(wait_for("Disp 1")) << screen();
  // The cursor goes between "Disp " and "1".
  keys("Home");
  for (int i = 0; i < 5; ++i) keys("Right");
  ASSERT_TRUE(wait_for("Column:  6")) << screen();

  insert_ipart();
  ASSERT_TRUE(wait_for("Disp iPart 1")) << screen();
  EXPECT_NE(screen().find("Math:        iPart"), std::string::npos) << "the dialog stays open\n"
                                                                  << screen();
  // The program window has the focus and its cursor stands behind the name.
  keys("X");
  ASSERT_TRUE(wait_for("Disp iPart X1")) << screen();

  save_and_expect("PROG.85P", "Disp iPart X1\n");
}

TEST_F(MenusEndToEnd, OkInsertsTheGroupNameAndClosesTheDialog) {
  make_program("PROG.85P", "1");
  start("PROG.85P");
  ASSERT_TRUE(wait_for("║1")) << screen();
  keys("End");
  keys("M-m");
  ASSERT_TRUE(wait_for("Functions Menus from TI-85")) << screen();
  keys("m");
  ASSERT_TRUE(wait_for("Math:        NUM")) << screen();
  keys("Down");  // the groups list has the focus: PROB
  ASSERT_TRUE(wait_for("Math:        PROB")) << screen();
  keys("M-o");
  ASSERT_TRUE(wait_for("Math Functions", false)) << screen();
  ASSERT_TRUE(wait_for("1PROB")) << screen();
  save_and_expect("PROG.85P", "1PROB\n");
}

TEST_F(MenusEndToEnd, SpecialCharacterSavesAsTheStoreArrow) {
  make_program("PROG.85P", "5");
  start("PROG.85P");
  ASSERT_TRUE(wait_for("║5")) << screen();
  keys("End");
  keys("F9");
  ASSERT_TRUE(wait_for("Special Characters")) << screen();
  keys("M-o");
  ASSERT_TRUE(wait_for("Special Characters", false)) << screen();
  literal("A");
  ASSERT_TRUE(wait_for("5→A")) << screen();
  save_and_expect("PROG.85P", "5→A\n");
}

// Typing, a paste and a function-menu name are three steps: undone three
// times and redone once, the saved file is the one the typing and the paste
// give.
TEST_F(MenusEndToEnd, UndoThreeTimesAndRedoOnceThenSave) {
  make_program("UNDO.85P", "1");
  start("UNDO.85P");
  ASSERT_TRUE(wait_for("║1")) << screen();
  keys("End");
  literal("+2");
  ASSERT_TRUE(wait_for("║1+2")) << screen();
  tmux("set-buffer -b undo '+30'");
  tmux("paste-buffer -p -d -b undo -t e2e");
  ASSERT_TRUE(wait_for("║1+2+30")) << screen();
  insert_ipart();
  ASSERT_TRUE(wait_for("║1+2+30iPart")) << screen();
  literal("X");
  ASSERT_TRUE(wait_for("║1+2+30iPart X")) << screen();

  // The menu dialog stays open beside the window: its list shows iPart too.
  keys("C-z");
  ASSERT_TRUE(wait_for("║1+2+30iPart  ")) << screen();
  keys("M-BSpace");
  ASSERT_TRUE(wait_for("║1+2+30  ")) << screen();
  keys("C-z");
  ASSERT_TRUE(wait_for("║1+2  ")) << screen();
  keys("C-y");
  ASSERT_TRUE(wait_for("║1+2+30  ")) << screen();

  // The file is what --pack makes of the same text, byte for byte.
  std::filesystem::create_directories(dir + "/expected");
  make_program("expected/UNDO.85P", "1+2+30");
  const std::string expected = read_file("expected/UNDO.85P");
  ASSERT_FALSE(expected.empty());
  keys("M-v");
  wait_for_file("UNDO.85P", [&expected](const std::string& bytes) { return bytes == expected; });
  EXPECT_EQ(read_file("UNDO.85P"), expected) << screen();
}

}  // namespace
