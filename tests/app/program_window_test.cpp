#include <gtest/gtest.h>

#include <cstring>

#include "app/rescue.h"
#include "app/status_line.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/program_file.h"

namespace {

using ProgramWindows = EditorTest;

Rect rect_of(Window w) { return window_rect(w); }

// Each new window lies two rows and four columns further on. Counting from row 2, the ninth is at
// 2 + 8 * 2 = 18, and the tenth starts over.
TEST_F(ProgramWindows, NewWindowsCascadeAndResetAfterAClose) {
  start();
  command(ID_NEW);
  command(ID_NEW);
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_STREQ(window_title(windows[0]), "Un-Named");
  EXPECT_EQ(rect_of(windows[0]).top, 2);
  EXPECT_EQ(rect_of(windows[0]).left, 2);
  EXPECT_EQ(rect_of(windows[1]).top, rect_of(windows[0]).top + 2);
  EXPECT_EQ(rect_of(windows[1]).left, rect_of(windows[0]).left + 4);
  for (int i = 0; i < 8; ++i) command(ID_NEW);
  windows = program_windows();
  ASSERT_EQ(windows.size(), 10u);
  EXPECT_EQ(rect_of(windows[8]).top, 18);
  EXPECT_EQ(rect_of(windows[9]).top, 2);  // the tenth goes back to row 2
  // Closing one window, even from the middle, starts the cascade over, so the next one is at row 2
  // instead of row 4.
  send_message(windows[3], MSG_CLOSE);
  kit_run_until_idle();
  command(ID_NEW);
  EXPECT_EQ(rect_of(program_windows().back()).top, 2);
}

// B is written before A so that the order of the windows shows the sorting. A pattern without a
// match opens nothing, and no message box is expected for it.
TEST_F(ProgramWindows, ArgumentsOpenEveryMatchInNameOrder) {
  write_file("B.TXT", "b\n");
  write_file("A.TXT", "a\n");
  write_file("C.DAT", "c\n");
  start({"*.TXT", "nothing*.85P"});
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_STREQ(window_title(windows[0]), "A.TXT");
  EXPECT_STREQ(window_title(windows[1]), "B.TXT");
}

// Reading turns D6 into a line feed and 1C into FD, and saving turns them back. The x typed at the
// start must be the one difference in the file.
TEST_F(ProgramWindows, ProgramFilesOpenInScreenCodesAndSaveBack) {
  // A, the calculator newline, B, and the TI-85 right arrow 1C.
  const std::uint8_t text[] = {'A', 0xD6, 'B', 0x1C};
  ASSERT_EQ(write_program_file(text, (dir / "prog.85p").string(), sizeof text), 0);
  start({"prog.85p"});
  ASSERT_EQ(program_windows().size(), 1u);
  Window w = program_windows()[0];
  EXPECT_EQ(window_text(w), std::string("A\nB\xFD"));
  EXPECT_FALSE(text_changed(w));
  type("x");
  EXPECT_TRUE(text_changed(w));
  command(ID_SAVE);
  EXPECT_FALSE(text_changed(w));
  std::uint8_t file_buffer[32768] = {}, read_back[32768] = {};
  std::size_t length = 0;
  ASSERT_EQ(read_program_file((dir / "prog.85p").string(), file_buffer, read_back, &length), 0)
      << "saved under the name it was opened with";
  // A second file in capitals would mean that the save had changed the case of the name.
  EXPECT_FALSE(std::filesystem::exists(dir / "PROG.85P"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read_back), length), std::string("xA\xD6" "B\x1C"));
}

TEST_F(ProgramWindows, AFileTheReaderRefusesOpensNoWindowAndTheMessageNamesIt) {
  write_file("BAD.85P", "not a program");
  std::string shown;
  // The box opens inside start(), so its action is queued first. The screen is captured there
  // because the box is gone by the time start() returns.
  script({[&](Window dialog) {
    shown = screen_text();
    (void)dialog;
    headless_post_key(VK_ENTER);
  }});
  start({"BAD.85P"});
  EXPECT_NE(shown.find("BAD.85P:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Bad Header Section"), std::string::npos) << shown;
  EXPECT_TRUE(program_windows().empty());
}

TEST_F(ProgramWindows, AnEmptyTextFileIsOneLine) {
  write_file("EMPTY.TXT", "");
  start({"EMPTY.TXT"});
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(window_text(program_windows()[0]), "\n");
}

// A text file is saved, and rescued at a hang-up, with the line ends it had;
// a file with both kinds keeps its first and says so on the status line.
TEST_F(ProgramWindows, TextFilesKeepTheirLineEnds) {
  struct Case {
    const char* file;
    const char* shown;  // the window's text
    const char* saved;  // the file after Save, untouched
    const char* note;   // on the status line at opening ("" none)
  };
  const Case cases[] = {
      {"one\r\ntwo\r\n", "one\ntwo\n", "one\r\ntwo\r\n", ""},
      {"one\ntwo\n", "one\ntwo\n", "one\ntwo\n", ""},
      {"one\r\ntwo\nthree\r\n", "one\ntwo\nthree\n", "one\r\ntwo\r\nthree\r\n",
       "NOTES.TXT has mixed line ends: saved as CR LF throughout"},
      {"one\ntwo\r\n", "one\ntwo\n", "one\ntwo\n",
       "NOTES.TXT has mixed line ends: saved as LF throughout"},
      {"a\rb\r\r\n", "a\rb\r\n", "a\rb\r\r\n", ""},  // a CR alone is text
      {"no end", "no end", "no end", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
    write_file("NOTES.TXT", c.file);
    start({"NOTES.TXT"}, {100, 25});
    Window w = program_windows()[0];
    EXPECT_EQ(window_text(w), c.shown);
    const std::string status = screen_row_text(screen_rows() - 1);
    if (*c.note) {
      EXPECT_NE(status.find(c.note), std::string::npos) << status;
    } else {
      EXPECT_EQ(status.find("line ends"), std::string::npos) << status;
    }
    command(ID_SAVE);
    EXPECT_EQ(read_file("NOTES.TXT"), c.saved);

    type("x");
    const std::vector<RescuedText> rescued = rescue_unsaved_texts();
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(read_file(std::filesystem::path(rescued[0].path).filename().string()),
              "x" + std::string(c.saved));
    std::filesystem::remove(rescued[0].path);
    finish_editor();
    started = false;
  }
}

// A text file's tab reaches the next tab stop; in a program the same code is
// the block cursor D8, one cell. Saved as a program, the window shows it so.
TEST_F(ProgramWindows, ATextFileKeepsItsTabStopsAProgramHasNone) {
  write_file("notes.txt", "a\tb\n");
  start({"notes.txt"});
  Window w = program_windows().at(0);
  const auto first_cells = [&] {
    const Rect area = client_rect(w);
    std::string codes;
    for (int col = area.left; col < area.left + 6; ++col)
      codes += static_cast<char>(
          screen_cells()[static_cast<std::size_t>(area.top * screen_cols() + col)].code);
    return codes;
  };
  EXPECT_EQ(first_cells(), "a   b ");
  script({type_file_name("NOTES.85P")});
  command(ID_SAVEAS);
  ASSERT_EQ(program_text_of(dir / "NOTES.85P"),
            "a\xD8"
            "b\xD6");
  EXPECT_EQ(first_cells(), "a\tb   ");
}

TEST_F(ProgramWindows, ATextFileThatCannotBeWrittenIsReportedAndStaysChanged) {
  std::filesystem::create_directories(dir / "sub");
  write_file("sub/NOTES.TXT", "one\n");
  start({"sub/NOTES.TXT"});
  Window w = program_windows()[0];
  type("x");
  // The directory goes away under the window: the file is gone from its
  // path, and Overwrite cannot create it.
  std::filesystem::rename(dir / "sub", dir / "gone");
  std::string shown;
  script({answer(&shown, 'O'), answer(&shown, VK_ENTER)});
  command(ID_SAVE);
  EXPECT_NE(shown.find("It has been removed."), std::string::npos) << shown;
  EXPECT_NE(shown.find("No such file or directory"), std::string::npos) << shown;
  EXPECT_TRUE(text_changed(w));
  EXPECT_EQ(read_file("gone/NOTES.TXT"), "one\n");
}

}  // namespace
