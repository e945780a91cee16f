#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/program_file.h"

namespace {

using Paste = EditorTest;

// The carriage return and the CR LF pair each become one line break, \x{D3} becomes one byte and
// the doubled backslash one backslash. The file starts with a Q so that the test also shows the
// paste going in before existing text.
TEST_F(Paste, CalculatorCharactersArriveAsTheirCodesInOneInsertion) {
  const std::uint8_t empty[] = {'Q'};
  ASSERT_EQ(write_program_file(empty, (dir / "PASTE.85P").string(), sizeof empty), 0);
  start({"PASTE.85P"});
  Window w = program_windows().at(0);
  headless_post_paste("X≤0:30°→A:1ᴇ3→B:A⁻¹→C\r▸Dec\r\n\\x{D3}\\\\");
  kit_run_until_idle();
  EXPECT_TRUE(text_changed(w));
  EXPECT_EQ(edit_cursor_line(w), 2);  // behind the text
  EXPECT_EQ(edit_cursor_column(w), 2);
  // One insertion: one step to undo and redo.
  const std::string pasted = window_text(w);
  command(ID_UNDO);
  EXPECT_EQ(window_text(w), "Q");
  command(ID_REDO);
  EXPECT_EQ(window_text(w), pasted);
  command(ID_SAVE);
  EXPECT_EQ(program_text_of(dir / "PASTE.85P"),
            "X\x17"
            "0:30\x14\x1C"
            "A:1\x1B"
            "3\x1C"
            "B:A\x11\x1C"
            "C\xD6\x05"
            "Dec\xD6\xD3\\Q");
}

// Positions in the messages count from 1 and in characters, not bytes: in the second case π takes
// two bytes, yet the tab behind it is column 2. The valid text before the fault must not go in
// either.
TEST_F(Paste, RefusedTextsInsertNothingAndSayWhy) {
  struct Case {
    std::string pasted;
    std::string message;
  };
  const Case cases[] = {
      {"A\r\xE2\x82\xAC", "line 2, column 1: character U+20AC has no TI-85 code"},
      {"ok\rπ\tx", "line 2, column 2: character U+0009 has no TI-85 code"},
      {"C:\\dir", "line 1, column 3: a backslash starts \\x{HH} or \\\\"},
      {"\xC3(", "line 1, column 1: not UTF-8"},
  };
  start();
  command(ID_NEW);
  Window w = program_windows().at(0);
  for (const Case& c : cases) {
    std::string shown;
    // The answer is queued before the paste runs, because the refusal waits for a key.
    script({answer(&shown, VK_ENTER)});
    headless_post_paste(c.pasted);
    kit_run_until_idle();
    EXPECT_NE(shown.find("Nothing was pasted:"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_EQ(window_text(w), "") << c.pasted;
    EXPECT_FALSE(text_changed(w));
  }
}

TEST_F(Paste, AZeroByteFirstIsPastedToo) {
  start();
  command(ID_NEW);
  headless_post_paste("\\x{00}A");
  kit_run_until_idle();
  // The length is given because a string built from the bare literal would end at its leading zero
  // byte.
  EXPECT_EQ(window_text(program_windows().at(0)), std::string("\0A", 2));
}

TEST_F(Paste, TheWindowsLimitIsKept) {
  // The line feed makes this two characters short of the limit, so "xyz" is one too many and is
  // refused whole, while "xy" fills the window exactly.
  write_file("FULL.TXT", std::string(EDIT_MAX_TEXT - 3, 'a') + "\n");
  start({"FULL.TXT"});
  Window w = program_windows().at(0);
  const std::string before = window_text(w);
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  headless_post_paste("xyz");
  kit_run_until_idle();
  EXPECT_NE(shown.find("limit of 32,001 characters"), std::string::npos) << shown;
  EXPECT_EQ(window_text(w), before);
  headless_post_paste("xy");
  kit_run_until_idle();
  EXPECT_EQ(window_text(w).size(), std::size_t{EDIT_MAX_TEXT});
}

TEST_F(Paste, ADialogFieldTakesTheFirstLineInPlaceOfItsMarkedText) {
  start();
  command(ID_NEW);
  std::string field;
  // The paste posted by the first action is handled after that action returns, so the result is
  // read in a second one.
  script({[&](Window dialog) {
            set_control_text(dialog, ID_SEARCHFOR, "old");
            set_focus_control(dialog, ID_SEARCHFOR);
            headless_post_paste("π²\rsecond line");
          },
          [&](Window dialog) {
            field = control_text(dialog, ID_SEARCHFOR);
            headless_post_key(VK_ESC);
          }});
  command(ID_SEARCH);
  EXPECT_EQ(field, "\xF2\xF9");  // π and ² in screen codes
}

}  // namespace

namespace {

using SystemClipboard = EditorTest;

TEST_F(SystemClipboard, CopyAndCutPutTheTextFormThereUnlessTurnedOff) {
  start();
  command(ID_NEW);
  Window w = program_windows().at(0);
  headless_post_paste("A\x1B\r\\x{1A}¹→C");  // a stray ESC is refused
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  kit_run_until_idle();
  EXPECT_NE(shown.find("character U+001B has no TI-85 code"), std::string::npos) << shown;
  headless_post_paste("π→A\r-1⁻¹");
  kit_run_until_idle();
  key(VK_HOME, MOD_CTRL);
  key(VK_END, MOD_SHIFT | MOD_CTRL);
  command(ID_COPY);
  EXPECT_EQ(headless_system_clipboard(), "π→A\n-1⁻¹");
  key(VK_HOME, MOD_CTRL);
  key(VK_RIGHT, MOD_SHIFT);
  command(ID_CUT);
  EXPECT_EQ(headless_system_clipboard(), "π");
  // Options, System Clipboard turns it off; the kit's own clipboard still works.
  EXPECT_TRUE(menu_item_checked(main_menu_bar(), ID_SYSCLIPBOARD));
  key('O', MOD_ALT);
  key('C');
  EXPECT_FALSE(menu_item_checked(main_menu_bar(), ID_SYSCLIPBOARD));
  EXPECT_EQ(configuration().system_clipboard, 0);
  key(VK_RIGHT, MOD_SHIFT);
  command(ID_COPY);
  EXPECT_EQ(headless_system_clipboard(), "π");
  EXPECT_EQ(clipboard(), "\xFD");  // →
  EXPECT_EQ(window_text(w),
            "\xFD"
            "A\n-1\xF8");
}

// A terminal whose locale is not UTF-8 is told so at start, and gets the text
// form in ASCII: its calculator characters as escapes.
TEST_F(SystemClipboard, WithoutUtf8CopyWritesEscapes) {
  set_terminal_utf8(false);
  struct Utf8Again {
    ~Utf8Again() { set_terminal_utf8(true); }
  } utf8_again;
  start();
  EXPECT_NE(screen_row_text(screen_rows() - 1).find(LOCALE_NOTE), std::string::npos)
      << screen_text();
  command(ID_NEW);
  headless_post_paste("π→A:é⁻¹");
  kit_run_until_idle();
  key(VK_HOME, MOD_SHIFT);
  command(ID_COPY);
  EXPECT_EQ(headless_system_clipboard(), "\\x{C4}\\x{1C}A:\\x{96}\\x{11}");
}

}  // namespace

// A dialog keeps the menus' accelerators from the menu bar, but its one-line
// fields take the Edit menu's clipboard and undo keys from it.
TEST_F(Paste, ADialogFieldTakesTheEditMenusKeys) {
  start();
  command(ID_NEW);
  clipboard_set("LOOP", 4);
  std::string pasted, undone, pasted_again;
  script({[](Window dialog) {
            set_focus_control(dialog, ID_SEARCHFOR);
            headless_post_key(VK_INS, MOD_SHIFT);
          },
          [&](Window dialog) {
            pasted = control_text(dialog, ID_SEARCHFOR);
            headless_post_key('Z', MOD_CTRL);
          },
          [&](Window dialog) {
            undone = control_text(dialog, ID_SEARCHFOR);
            headless_post_key('V', MOD_CTRL);  // Paste's key of today beside Shift+Ins
          },
          [&](Window dialog) {
            pasted_again = control_text(dialog, ID_SEARCHFOR);
            headless_post_key(VK_ESC);
          }});
  command(ID_SEARCH);
  EXPECT_EQ(pasted, "LOOP");
  EXPECT_EQ(undone, "");
  EXPECT_EQ(pasted_again, "LOOP");
}
