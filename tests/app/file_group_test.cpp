// Files of several variables (groups and backups that link software makes):
// each program opens as a new file beside the group, which is never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/testing/variable_images.h"

namespace {

namespace fs = std::filesystem;
using FileGroups = EditorTest;

// A modal action that keeps a box's text and closes it with key.
ModalAction box_text(std::string* text, int key) {
  return [text, key](Window box) {
    for (Window child = first_child(box); child; child = next_sibling(child)) {
      if (text && window_class(child) == TEXT) *text += window_text(child);
    }
    headless_post_key(key);
  };
}

class FileGroupsWithGames : public EditorTest {
 protected:
  void write_games() {
    const std::vector<uint8_t> image = variables_image({test_program("GAMES", "Disp \"G\""),
                                                        {0x00, "X", std::vector<uint8_t>(10, 0)},
                                                        test_program("FOO",
                                                                     "1\x1C"
                                                                     "A\xD6"
                                                                     "Disp A"),
                                                        {0x04, "L1", std::vector<uint8_t>(5, 0)}});
    games = std::string(image.begin(), image.end());
    write_file("GAMES.85P", games);
  }
  void focus(Window window) {
    send_message(window, MSG_SETFOCUS, 1);
    kit_run_until_idle();
  }
  std::string games;
};

TEST_F(FileGroupsWithGames, EachProgramOpensAsANewFileAndTheGroupIsNeverWritten) {
  write_games();
  std::string message;
  script({box_text(&message, VK_ENTER)});
  start({"GAMES.85P"});
  EXPECT_EQ(message,
            "GAMES.85P holds 4 variables.\n"
            "Each program opens in a window of its own, a new file:\n"
            "Save writes it as NAME.85P beside GAMES.85P.\n"
            "Not opened: X (real number), L1 (real list).\n"
            "GAMES.85P itself is not changed.");
  const std::vector<Window> windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_STREQ(window_title(windows[0]), "GAMES.85P");
  EXPECT_STREQ(window_title(windows[1]), "FOO.85P");
  EXPECT_EQ(window_text(windows[1]),
            "1\xFD"
            "A\nDisp A");
  EXPECT_EQ(program_file_name(windows[1]), (dir / "FOO.85P").string());
  EXPECT_FALSE(fs::exists(dir / "FOO.85P")) << "not written before Save";

  // FOO's Save creates FOO.85P; GAMES's would write over the group: refused.
  focus(windows[1]);
  command(ID_SAVE);
  EXPECT_EQ(program_text_of(dir / "FOO.85P"),
            "1\x1C"
            "A\xD6"
            "Disp A");
  std::string question;
  script({box_text(&question, 'N')});
  focus(windows[0]);
  command(ID_SAVE);
  EXPECT_NE(question.find("it holds 4 variables, this window only its program GAMES"),
            std::string::npos)
      << question;
  EXPECT_EQ(read_file("GAMES.85P"), games);

  // Opened again, the group brings its window forward and says nothing.
  message.clear();
  script({box_text(&message, VK_ENTER)});
  open_named_file(application_window(), (dir / "GAMES.85P").string());
  kit_run_until_idle();
  EXPECT_EQ(message, "");
  EXPECT_EQ(program_windows().size(), 2u);
}

// Where the program's name is taken already, Save asks as for any other name.
TEST_F(FileGroupsWithGames, SaveAsksBeforeReplacingAFileOfTheProgramsName) {
  write_games();
  write_file("FOO.85P", "mine");
  script({box_text(nullptr, VK_ENTER)});
  start({"GAMES.85P"});
  std::string question;
  script({box_text(&question, 'N'), answer(nullptr, VK_ESC)});
  focus(program_windows().at(1));
  command(ID_SAVE);
  EXPECT_EQ(question, "FOO.85P already exists.\nReplace it?");
  EXPECT_EQ(read_file("FOO.85P"), "mine");
  script({box_text(nullptr, 'Y')});
  command(ID_SAVE);
  EXPECT_EQ(program_text_of(dir / "FOO.85P"),
            "1\x1C"
            "A\xD6"
            "Disp A");
  EXPECT_EQ(read_file("GAMES.85P"), games);
}

// A .85g is a group by its kind: even its one program opens as a new file.
TEST_F(FileGroups, AGroupBackupOfOneProgramOpensItAsANewFile) {
  fs::copy_file(fs::path(VORNAK_SOURCE_DIR) / "tests/ti85file/fixtures/RND.85g", dir / "RND.85g");
  std::string message;
  script({box_text(&message, VK_ENTER)});
  start({"RND.85g"});
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_STREQ(window_title(program_windows()[0]), "RND.85P");
  EXPECT_EQ(window_text(program_windows()[0])
                .rfind("0\xFD"
                       "A\n0\xFD"
                       "B\n",
                       0),
            0u);
  EXPECT_EQ(message.rfind("RND.85g holds 1 variable.\n", 0), 0u) << message;
  EXPECT_FALSE(fs::exists(dir / "RND.85P"));
}

// Bytes after the one program that are no variable: the window does not
// hold the file whole, so Save does not write over it.
TEST_F(FileGroups, AFileWithMoreThanItsProgramIsNotSavedOver) {
  std::vector<uint8_t> image = variables_image({test_program("P", "1"), test_program("Q", "2")});
  image[DATA_SECTION_OFFSET + 8 + 1 + 4] = 0x03;  // Q's header length: too short for a header
  finish_image(image.data(), image.size() - IMAGE_OVERHEAD);
  const std::string bytes(image.begin(), image.end());
  write_file("P.85P", bytes);
  std::string warning, question;
  script({box_text(&warning, VK_ENTER)});
  start({"P.85P"});
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(window_text(program_windows()[0]), "1");
  EXPECT_NE(warning.find("P.85P holds more than its program"), std::string::npos) << warning;
  type("x");
  script({box_text(&question, 'N')});
  command(ID_SAVE);
  EXPECT_NE(question.find("Saving over it would lose the rest."), std::string::npos) << question;
  EXPECT_EQ(read_file("P.85P"), bytes);
}

}  // namespace
