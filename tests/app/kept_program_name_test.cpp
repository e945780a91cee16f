// The program name a program file holds: Save over the file keeps it,
// whatever the file is called (a link to it, a copy); a name the user gives
// in the save dialog becomes the program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using KeptProgramName = EditorTest;

uint16_t write_named(const fs::path& path, const char* name) {
  return write_named_program_file(reinterpret_cast<const std::uint8_t*>("1"), path.string(), name,
                                  1, ReplaceCheck{});
}

TEST_F(KeptProgramName, SaveKeepsTheNameTheFileHeldAndSaveAsTakesTheNewOne) {
  ASSERT_EQ(write_named(dir / "LOOP.85P", "LOOP"), WRITE_OK);
  fs::copy_file(dir / "LOOP.85P", dir / "COPY.85P");
  fs::create_symlink("LOOP.85P", dir / "LINK.85P");
  ASSERT_EQ(write_named(dir / "low.85P", "loop"), WRITE_OK);  // as a calculator may name it
  start({"LINK.85P", "COPY.85P", "low.85P"});
  ASSERT_EQ(program_windows().size(), 3u);
  for (Window window : program_windows()) {
    send_message(window, MSG_SETFOCUS, 1);
    type("2");
    command(ID_SAVE);
  }
  EXPECT_EQ(program_text_of(dir / "LOOP.85P"), "21") << "saved through the link";
  EXPECT_EQ(program_name_in(dir / "LOOP.85P"), "LOOP");
  EXPECT_EQ(program_name_in(dir / "COPY.85P"), "LOOP");
  EXPECT_EQ(program_name_in(dir / "low.85P"), "loop");

  send_message(program_windows()[1], MSG_SETFOCUS, 1);
  script({type_file_name("NEW.85P")});
  command(ID_SAVEAS);
  EXPECT_EQ(program_name_in(dir / "NEW.85P"), "NEW");
  // From now on the window's file holds NEW, and so does its next Save.
  type("3");
  command(ID_SAVE);
  EXPECT_EQ(program_name_in(dir / "NEW.85P"), "NEW");
  EXPECT_EQ(program_text_of(dir / "NEW.85P"), "231");
}

// A file that holds a name the calculator cannot use (an older VORNAK made
// such files from their file names) is not saved under it again: Save says
// why, and the name given in the save dialog, even the same file's, is the
// program's from then on.
TEST_F(KeptProgramName, ANameTheCalculatorCannotUseIsRefusedAndReplaced) {
  ASSERT_EQ(write_named(dir / "MYPROG.85P", "MY PROG"), WRITE_OK);
  start({"MYPROG.85P"});
  type("2");
  std::string shown;
  script({answer(&shown, VK_ENTER), type_file_name("MYPROG.85P")});
  command(ID_SAVE);
  EXPECT_NE(shown.find("Bad Program Name"), std::string::npos) << shown;
  EXPECT_EQ(program_name_in(dir / "MYPROG.85P"), "MYPROG");
  EXPECT_EQ(program_text_of(dir / "MYPROG.85P"), "21");
}

}  // namespace
