#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

namespace fs = std::filesystem;
using FileCommands = EditorTest;

TEST_F(FileCommands, TextFilesLoseTheCarriageReturnOfEveryLineEnd) {
  // Text files are read in pieces of at most 149 characters: a line of 148
  // characters puts its CR at the end of one piece and its LF in the next.
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"one\r\ntwo\n", "one\ntwo\n"},
      {std::string(148, 'a') + "\r\nb\r\n", std::string(148, 'a') + "\nb\n"},
      {std::string(149, 'a') + "\r\n", std::string(149, 'a') + "\n"},
      {"a\rb\n", "a\rb\n"},  // a CR alone is text
      {"", "\n"},
  };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    names.push_back("T" + std::to_string(i) + ".TXT");
    write_file(names.back(), cases[i].bytes);
  }
  start(names);
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(window_text(windows[i]), cases[i].text) << names[i];
  }
}

TEST_F(FileCommands, AFileCalledUnNamedOnTheCommandLineOpensAsAFile) {
  write_file("Un-Named", "kept\n");
  start({"Un-Named"});
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(window_text(windows[0]), "kept\n");
  EXPECT_EQ(program_file_name(windows[0]), (dir / "Un-Named").string());
}

TEST_F(FileCommands, SaveAndDeleteLeaveAWindowThatIsNoProgramWindowAlone) {
  write_file("KEEP.TXT", "x\n");
  start({"KEEP.TXT"});
  command(ID_MATH);  // the function-menu dialog becomes the front window
  ASSERT_FALSE(is_program_window(front_document_window()));
  std::string shown;
  script({answer(&shown, VK_ESC), answer(&shown, VK_ESC)});
  command(ID_SAVE);
  command(ID_SAVEAS);
  command(ID_DELETEFILE);
  EXPECT_EQ(shown, "") << "no dialog was opened";
  EXPECT_EQ(read_file("KEEP.TXT"), "x\n");
  EXPECT_EQ(program_windows().size(), 1u);
}

TEST_F(FileCommands, AFileThatCannotBeDeletedIsReportedAndKeepsItsWindow) {
  fs::create_directories(dir / "sub");
  write_file("sub/NOTES.TXT", "one\n");
  start({"sub/NOTES.TXT"});
  // The window's directory is replaced by a plain file: the path is no more.
  fs::rename(dir / "sub", dir / "moved");
  write_file("sub", "");
  std::string shown;
  script({answer(nullptr, 'Y'), answer(&shown, VK_ENTER)});
  command(ID_DELETEFILE);
  // The directory on the way is the trouble: the message names the path.
  EXPECT_NE(shown.find("sub/NOTES.TXT:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Path not found"), std::string::npos) << shown;
  EXPECT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(read_file("moved/NOTES.TXT"), "one\n");
}

}  // namespace

namespace {

// A file error names the file, on a line of its own, then the reason: by
// its name alone where the directory is not the trouble.
TEST_F(FileCommands, ASaveThatFailsNamesTheFile) {
  fs::create_symlink("/dev/null", dir / "X.TXT");  // a device is never written as a file
  start();
  command(ID_NEW);
  type("a");
  std::string shown;
  script({type_file_name("X.TXT"), answer(nullptr, 'Y'), answer(&shown, VK_ENTER),
          answer(nullptr, VK_ESC)});
  command(ID_SAVEAS);
  const std::size_t at = shown.find(" X.TXT: ");
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_NE(shown.find(" Permission denied ", at), std::string::npos) << shown;
  EXPECT_TRUE(fs::is_symlink(dir / "X.TXT"));
}

TEST_F(FileCommands, ATextFileBeyondTheEditLimitIsCutAndTheUserIsTold) {
  write_file("BIG.TXT", std::string(EDIT_MAX_TEXT + 100, 'x'));
  write_file("FULL.TXT", std::string(EDIT_MAX_TEXT, 'x'));
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start({"BIG.TXT"});
  EXPECT_NE(shown.find("BIG.TXT is longer than a window holds"), std::string::npos) << shown;
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(window_text(program_windows()[0]).size(), std::size_t{EDIT_MAX_TEXT});

  shown.clear();
  script({answer(&shown, VK_ENTER)});
  open_named_file(application_window(), (dir / "FULL.TXT").string());
  kit_run_until_idle();
  EXPECT_EQ(shown, "") << "a text that fits is no news";
  EXPECT_EQ(window_text(program_windows()[1]).size(), std::size_t{EDIT_MAX_TEXT});
}

}  // namespace

namespace {

// A window that closes while its Save As dialog runs (a Close typed ahead of
// the dialog) is not named or saved afterwards.
TEST_F(FileCommands, AWindowClosedDuringItsSaveAsDialogIsNotSaved) {
  write_file("NOTES.TXT", "one\n");
  start({"NOTES.TXT"});
  Window notes = program_windows().at(0);
  script({[notes](Window) {
            send_message(notes, MSG_CLOSE);
            headless_post_text("GONE");
            headless_post_key(VK_ENTER);
          }});
  command(ID_SAVEAS);
  EXPECT_TRUE(program_windows().empty());
  EXPECT_FALSE(fs::exists(dir / "GONE.85P"));
  EXPECT_EQ(read_file("NOTES.TXT"), "one\n");
}

}  // namespace
