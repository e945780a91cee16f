// Search, Check Program through the whole editor: the list window beside the
// program, Enter on a finding, checking again, and the status line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_check_window.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/support/screen_expectation.h"
#include "ti85file/program_file.h"

namespace {

// A label nothing goes to, and a Goto to a label there is not.
const char* const FAULTY =
    "Lbl TOP\xD6"
    "Disp \"HI\"\xD6"
    "Goto TOPP";

class CheckProgram : public EditorTest {
 protected:
  // Starts the editor on LOOP.85P holding the text (TI-85 codes).
  void start_on(const std::string& text) {
    ASSERT_EQ(write_program_file(reinterpret_cast<const std::uint8_t*>(text.data()),
                                 (dir / "LOOP.85P").string(), text.size()),
              0);
    start({"LOOP.85P"});
    ASSERT_EQ(program_windows().size(), 1u);
    program = program_windows()[0];
  }

  std::string status_line() { return screen_row_text(screen_rows() - 1); }

  Window program = nullptr;
};

TEST_F(CheckProgram, ListsTheSizeAndTheFindingsBesideTheProgram) {
  start_on(FAULTY);
  key(VK_F7);
  Window list = program_check_window(program);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(in_focus(), list);
  EXPECT_TRUE(screen_shows({2, 2}, R"(
┌≡───────────── LOOP.85P ────────────▼▲┐╔≡═════════ Check LOOP.85P ════════▼▲╗|
│Lbl TOP                               ↑║Size: 22 bytes as tokens, 30 as text↑|
│Disp "HI"                             █║1:5: warning: nothing goes to Lbl TO█|
│Goto TOPP                             ░║3:6: error: there is no Lbl TOPP in ░|
│                                      ░║                                    ░|
)"));
  // The first finding is chosen; the status line shows it whole.
  EXPECT_EQ(status_line().find(" 1:5: warning: nothing goes to Lbl TOP"), 0u) << status_line();
  // A document window: in the Window menu and in F6's ring.
  const std::vector<Window> documents = document_windows();
  EXPECT_EQ(documents, (std::vector<Window>{program, list}));
  key(VK_F6);
  EXPECT_EQ(in_focus(), program);
  key(VK_F6);
  EXPECT_EQ(in_focus(), list);
  // F1 tells what the list is; Close all closes it with its program.
  std::string help;
  script({answer(&help, VK_ESC)});
  key(VK_F1);
  EXPECT_NE(help.find("The List of Findings"), std::string::npos) << help;
  EXPECT_EQ(in_focus(), list);
  command(ID_CLOSEALL);
  EXPECT_TRUE(document_windows().empty());
}

TEST_F(CheckProgram, EnterOnAFindingMovesTheCursorAndTheStatusLineShowsTheLinesFinding) {
  start_on(FAULTY);
  key(VK_F7);
  key(VK_DOWN);
  EXPECT_EQ(status_line().find(" 3:6: error: there is no Lbl TOPP in the program"), 0u)
      << status_line();
  key(VK_ENTER);
  ASSERT_EQ(in_focus(), program);
  EXPECT_EQ(edit_cursor_line(program), 2);
  EXPECT_EQ(edit_cursor_column(program), 5);
  EXPECT_EQ(
      status_line().find(" Line:   3  Column:  6  error: there is no Lbl TOPP in the program"), 0u)
      << status_line();
  // A line without a finding shows the place alone; the others theirs.
  key(VK_UP);
  EXPECT_EQ(status_line().find(" Line:   2  Column:  6 "), 0u) << status_line();
  EXPECT_EQ(status_line().find("error"), std::string::npos) << status_line();
  key(VK_UP);
  EXPECT_NE(status_line().find("warning: nothing goes to Lbl TOP"), std::string::npos)
      << status_line();
  // Once the text changes the findings no longer stand for it.
  type("x");
  EXPECT_EQ(status_line().find("warning"), std::string::npos) << status_line();
  key(VK_BACKSPACE);
  EXPECT_NE(status_line().find("warning: nothing goes to Lbl TOP"), std::string::npos)
      << "the text as it was checked: " << status_line();

  // Esc in the list goes back to the program, without moving its cursor.
  key(VK_F6);
  key(VK_ESC);
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(edit_cursor_line(program), 0);
}

TEST_F(CheckProgram, CheckingAgainRefreshesTheSameListAndClosingTheProgramClosesIt) {
  start_on(FAULTY);
  key(VK_F7);
  Window list = program_check_window(program);
  key(VK_ESC);
  key(VK_END, MOD_CTRL);
  key(VK_BACKSPACE);  // Goto TOP
  key(VK_F7);
  EXPECT_EQ(program_check_window(program), list) << "one list for a program";
  EXPECT_EQ(document_windows().size(), 2u);
  EXPECT_EQ(in_focus(), list);
  EXPECT_TRUE(screen_shows({42, 2}, R"(
╔≡═════════ Check LOOP.85P ════════▼▲╗|
║Size: 21 bytes as tokens, 29 as text↑|
║No errors, no warnings.             █|
)"));
  // Checking with the list in front checks its program; Enter on a line
  // that is no finding goes to the program and leaves its cursor.
  key(VK_F7);
  EXPECT_EQ(program_check_window(program), list);
  key(VK_ENTER);
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(edit_cursor_line(program), 2);

  script({answer(nullptr, 'N')});  // "Text changed. Save it?"
  send_message(program, MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_FALSE(window_exists(program));
  EXPECT_FALSE(window_exists(list));
  EXPECT_TRUE(document_windows().empty());
}

// Only a program window is checked: none in front, or a text file, is said.
TEST_F(CheckProgram, RefusesWhatIsNoProgram) {
  write_file("NOTES.TXT", "Goto X\n");
  struct Case {
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {{}, "Edit Window Must Be"},
      {{"NOTES.TXT"}, "Open to a Valid Program"},
  };
  for (const Case& c : cases) {
    start(c.files);
    std::string shown;
    script({answer(&shown, VK_ENTER)});
    key(VK_F7);
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_EQ(document_windows().size(), c.files.size()) << "no list window";
    finish_editor();
    started = false;
  }
}

}  // namespace
