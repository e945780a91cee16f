// The three ways a user lost work, replayed in a real terminal: each leaves
// the old file as it was, and Esc at the close question keeps the editor
// running with the text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_editor.h"

namespace {

class NothingLostEndToEnd : public TmuxEditor {
 protected:
  // Exit, Yes, and No at "Text changed. Save it?": the editor ends unsaved.
  void leave_without_saving() {
    keys("M-x");
    ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
    keys("Enter");
    ASSERT_TRUE(wait_for("Text changed. Save it?")) << screen();
    keys("n");
    EXPECT_TRUE(wait_for("VORNAK-ENDED")) << screen();
  }
};

// loop.85P and LOOP.85P side by side: saving loop.85P writes loop.85P.
TEST_F(NothingLostEndToEnd, SaveWritesTheFileThatWasOpened) {
  copy_example("LOOP.85P", "loop.85P");
  copy_example("QUADRAT.85P", "LOOP.85P");
  const std::string lower = read_file("loop.85P");
  const std::string upper = read_file("LOOP.85P");
  ASSERT_NE(lower, upper);
  start("loop.85P");
  ASSERT_TRUE(wait_for("loop.85P")) << screen();
  literal("x");
  keys("M-v");  // Save
  ASSERT_TRUE(wait_for_change("loop.85P", lower, 9)) << screen();
  EXPECT_EQ(read_file("LOOP.85P"), upper) << "the other file is untouched";
}

// A text longer than a window holds: Save refuses to write the part over the
// whole and offers Save As; No leaves every byte of the file.
TEST_F(NothingLostEndToEnd, ACutTextIsNotSavedOverItsFile) {
  std::string big;
  for (int i = 0; big.size() < 39464; ++i) big += "line " + std::to_string(i) + "\n";
  big.resize(39464);
  std::ofstream(dir + "/big.txt", std::ios::binary) << big;
  start("big.txt");
  ASSERT_TRUE(wait_for("longer than a window holds")) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("longer than a window holds", false)) << screen();
  keys("DC");  // Delete: the full window cannot grow, so take a character away
  keys("M-v");
  ASSERT_TRUE(wait_for("was not read whole")) << screen();
  EXPECT_TRUE(wait_for("Save it under another name?")) << screen();
  keys("n");
  ASSERT_TRUE(wait_for("was not read whole", false)) << screen();
  EXPECT_TRUE(read_file("big.txt") == big) << "the file keeps every byte";
  EXPECT_TRUE(wait_for("ine 0")) << screen();
  // Leave without saving, so that no rescue is written as the test ends.
  leave_without_saving();
  EXPECT_TRUE(read_file("big.txt") == big);
}

// A file written on DOS or Windows keeps its CR LF line ends when saved.
TEST_F(NothingLostEndToEnd, ACrLfFileIsSavedBackWithCrLf) {
  const std::string original = "first line\r\nsecond line\r\n";
  std::ofstream(dir + "/dos.txt", std::ios::binary) << original;
  start("dos.txt");
  ASSERT_TRUE(wait_for("second line")) << screen();
  literal("Kept ");
  ASSERT_TRUE(wait_for("Kept first line")) << screen();
  keys("M-v");  // Save
  ASSERT_TRUE(wait_for_change("dos.txt", original, 9)) << screen();
  EXPECT_EQ(read_file("dos.txt"), "Kept first line\r\nsecond line\r\n");
  EXPECT_EQ(screen().find("line ends"), std::string::npos) << "one kind: nothing to tell";
}

// Esc at "Text changed. Save it?" cancels the close, Close all and Exit.
TEST_F(NothingLostEndToEnd, EscAtTheQuestionKeepsTheEditorAndTheText) {
  std::ofstream(dir + "/notes.txt") << "first line\n";
  start("notes.txt");
  ASSERT_TRUE(wait_for("first line")) << screen();
  literal("Kept ");
  ASSERT_TRUE(wait_for("Kept first line")) << screen();

  const auto ask_and_cancel = [&](const std::string& keys_that_close) {
    keys(keys_that_close);
    ASSERT_TRUE(wait_for("Text changed. Save it?")) << screen();
    EXPECT_TRUE(wait_for("(Esc: cancel)")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("Text changed. Save it?", false)) << screen();
    EXPECT_TRUE(wait_for("Kept first line")) << screen();
  };
  ask_and_cancel("C-F4");        // close the window
  ask_and_cancel("M-w c");       // Window, Close all
  keys("M-x");                   // Exit
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  ask_and_cancel("Enter");       // Yes: the question comes, Esc keeps everything
  EXPECT_FALSE(wait_for("VORNAK-ENDED", true, 1)) << screen();
  EXPECT_TRUE(wait_for("VORNAK Version 1.00")) << screen();
  EXPECT_EQ(read_file("notes.txt"), "first line\n");

  // No keeps its meaning: the editor ends without saving.
  leave_without_saving();
  EXPECT_EQ(read_file("notes.txt"), "first line\n");
}

}  // namespace
