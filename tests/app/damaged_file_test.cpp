// A damaged program file (a byte changed, cut short) says what is wrong and
// offers what can still be read: on the file, read-only, or in a new window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/edit_boxes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using DamagedFile = EditorTest;

// "Disp 1", "Disp 2" stored as LOOP: 85 bytes, the text from offset 70.
std::string loop_image() {
  return program_image_of("Disp 1\xD6" "Disp 2", "LOOP.85P");
}

TEST_F(DamagedFile, AChangedByteOpensReadOnlyWithWhatIsWrong) {
  std::string image = loop_image();
  ASSERT_EQ(image.size(), 85u);
  image[70] = 'd';
  write_file("LOOP.85P", image);
  std::string asked;
  script({answer(&asked, VK_ENTER)});  // Read-only has the focus
  start({"LOOP.85P"});
  for (const char* part : {"LOOP.85P:", "Checksum Error Detected",
                           "its checksum does not match: a byte has changed",
                           "Its program LOOP can be read, all 14 bytes.", "Read-only",
                           "New Window", "Cancel"}) {
    EXPECT_NE(asked.find(part), std::string::npos) << part << "\n" << asked;
  }
  ASSERT_EQ(program_windows().size(), 1u);
  Window window = program_windows()[0];
  EXPECT_STREQ(window_title(window), "LOOP.85P");
  EXPECT_EQ(window_text(window), "disp 1\nDisp 2");
  EXPECT_FALSE(text_changed(window));
  // Save never writes over the damaged file: it asks for another name.
  std::string question;
  script({answer(&question, 'Y'), type_file_name("MENDED.85P")});
  command(ID_SAVE);
  EXPECT_NE(question.find("LOOP.85P was opened read-only."), std::string::npos) << question;
  EXPECT_EQ(read_file("LOOP.85P"), image);
  EXPECT_EQ(program_text_of(dir / "MENDED.85P"), "disp 1\xD6" "Disp 2");
}

TEST_F(DamagedFile, ACutFileOpensWhatIsThereInANewWindow) {
  const std::string cut = loop_image().substr(0, 74);
  write_file("LOOP.85P", cut);
  std::string asked;
  script({answer(&asked, 'n')});
  start({"LOOP.85P"});
  EXPECT_NE(asked.find("it is shorter than its header says: 74 bytes, not 85"), std::string::npos)
      << asked;
  EXPECT_NE(asked.find("Of its program LOOP, 5 of 14 bytes can be read."), std::string::npos)
      << asked;
  ASSERT_EQ(program_windows().size(), 1u);
  Window window = program_windows()[0];
  EXPECT_STREQ(window_title(window), "Un-Named");
  EXPECT_EQ(window_text(window), "Disp");
  EXPECT_TRUE(text_changed(window)) << "closing it asks before the text goes";
  EXPECT_EQ(read_file("LOOP.85P"), cut);
}

// Esc opens nothing; a file with nothing to read gets the message alone, and
// it too says what is wrong.
TEST_F(DamagedFile, EscOrNothingToReadOpensNoWindow) {
  std::string image = loop_image();
  image[70] = 'd';
  write_file("LOOP.85P", image);
  write_file("HEAD.85P", loop_image().substr(0, 60));
  std::string asked, refused;
  script({answer(&asked, VK_ESC), answer(&refused, VK_ENTER)});
  start({"LOOP.85P", "HEAD.85P"});
  EXPECT_NE(asked.find("Open what can be read"), std::string::npos) << asked;
  EXPECT_NE(refused.find("HEAD.85P:"), std::string::npos) << refused;
  EXPECT_NE(refused.find("Checksum Error Detected"), std::string::npos) << refused;
  EXPECT_NE(refused.find("it is shorter than its header says: 60 bytes, not 85"),
            std::string::npos)
      << refused;
  EXPECT_EQ(refused.find("Open what can be read"), std::string::npos) << refused;
  EXPECT_TRUE(program_windows().empty());
}

}  // namespace
