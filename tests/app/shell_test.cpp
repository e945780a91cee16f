#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/status_line.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using Shell = EditorTest;

// Writes a program file from calculator codes. The length comes from strlen, so the text cannot
// hold a zero byte. A failed assertion leaves this helper but not the test that called it.
void write_program(const fs::path& path, const char* text) {
  ASSERT_EQ(write_program_file(reinterpret_cast<const std::uint8_t*>(text), path.string(),
                               std::strlen(text)),
            0);
}

TEST_F(Shell, OpenAppendsTheExtensionAndBringsAnOpenFileToTheFront) {
  write_program(dir / "PROG.85P", "Disp 1");
  write_file("OTHER.TXT", "x\n");
  // OTHER.TXT is opened last and lies in front, so finding PROG.85P in front later proves that the
  // open command brought it there.
  start({"PROG.85P", "OTHER.TXT"});
  ASSERT_EQ(program_windows().size(), 2u);
  script({type_file_name("PROG")});  // without the extension
  command(ID_OPEN);
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u) << "the open file is not opened twice";
  EXPECT_EQ(front_document_window(), windows[0]);

  // A file that is not open yet gets its own window, again from a name without the extension.
  write_program(dir / "NEW.85P", "Disp 2");
  script({type_file_name("NEW")});
  command(ID_OPEN);
  ASSERT_EQ(program_windows().size(), 3u);
  EXPECT_STREQ(window_title(program_windows()[2]), "NEW.85P");
}

TEST_F(Shell, OpeningAMissingFileSaysSoAndOpensNothing) {
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start();
  // The name goes straight to the opening function, without the file dialog, so the single queued
  // answer is for the message box.
  open_named_file(application_window(), (dir / "NONE.85P").string());
  kit_run_until_idle();
  EXPECT_NE(shown.find("No such file as"), std::string::npos) << shown;
  EXPECT_TRUE(program_windows().empty());
}

TEST_F(Shell, SaveAsAReservedNameIsRefusedAndCancellingKeepsTheText) {
  start();
  command(ID_NEW);
  type("1");
  std::string shown;
  // Three answers: the name, the key that ends the message, and the Esc that leaves the save
  // dialog, which a refused name does not close.
  script({type_file_name("abs"), answer(&shown, VK_ENTER), answer(nullptr, VK_ESC)});
  command(ID_SAVEAS);
  EXPECT_NE(shown.find("Reserved File Name"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(dir / "ABS.85P"));
  Window w = program_windows()[0];
  EXPECT_TRUE(text_changed(w));
  EXPECT_STREQ(window_title(w), "Un-Named");
}

// The extension is added, but the case of the typed name is kept in the title and on the disk.
TEST_F(Shell, SaveAsNamesTheWindowAsTyped) {
  start();
  command(ID_NEW);
  type("abc");
  script({type_file_name("mine")});
  command(ID_SAVEAS);
  Window w = program_windows()[0];
  EXPECT_STREQ(window_title(w), "mine.85P");
  EXPECT_TRUE(fs::exists(dir / "mine.85P"));
  EXPECT_FALSE(fs::exists(dir / "MINE.85P"));
  EXPECT_FALSE(text_changed(w));
}

TEST_F(Shell, DeleteAsksFirstAndDoesNothingForANewWindow) {
  write_program(dir / "GONE.85P", "1");
  start({"GONE.85P"});
  command(ID_NEW);
  command(ID_DELETEFILE);  // the new window in front: nothing happens, nothing asked
  EXPECT_EQ(program_windows().size(), 2u);
  // The new window is in front, so the focus goes to the one with a file before the second delete.
  // Confirming it removes both the file and its window.
  send_message(program_windows()[0], MSG_SETFOCUS, 1);
  kit_run_until_idle();
  std::string shown;
  script({answer(&shown, 'Y')});
  command(ID_DELETEFILE);
  EXPECT_NE(shown.find("Delete GONE.85P?"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(dir / "GONE.85P"));
  EXPECT_EQ(program_windows().size(), 1u);
}

// No is the button Enter presses; Esc is No as well; Yes must be chosen.
TEST_F(Shell, DeleteKeepsTheFileUnlessYesIsChosen) {
  write_program(dir / "KEEP.85P", "1");
  start({"KEEP.85P"});
  script({answer(nullptr, VK_ENTER), answer(nullptr, VK_ESC),
          [](Window) {
            headless_post_key(VK_TAB);  // to Yes
            headless_post_key(VK_ENTER);
          }});
  command(ID_DELETEFILE);
  command(ID_DELETEFILE);
  EXPECT_TRUE(fs::exists(dir / "KEEP.85P"));
  EXPECT_EQ(program_windows().size(), 1u);
  command(ID_DELETEFILE);
  EXPECT_FALSE(fs::exists(dir / "KEEP.85P"));
  EXPECT_TRUE(program_windows().empty());
}

// Save As starts in the window's directory with its name, not in the last
// dialog's directory with an empty field; a new window's starts empty.
TEST_F(Shell, SaveAsStartsWithTheWindowsNameInItsDirectory) {
  fs::create_directories(dir / "sub");
  write_program(dir / "sub" / "PROG.85P", "1");
  start({"sub/PROG.85P"});
  std::string name, directory;
  script({[&](Window dialog) {
    name = control_text(dialog, ID_FILENAME);
    directory = control_text(dialog, ID_PATH);
    set_control_text(dialog, ID_FILENAME, "COPY.85P");
    set_focus_control(dialog, ID_FILENAME);
    headless_post_key(VK_ENTER);
  }});
  command(ID_SAVEAS);
  EXPECT_EQ(name, "PROG.85P");
  EXPECT_EQ(directory.substr(directory.size() - 4), "/sub") << directory;
  EXPECT_TRUE(fs::exists(dir / "sub" / "COPY.85P"));
  EXPECT_STREQ(window_title(program_windows()[0]), "COPY.85P");

  command(ID_NEW);
  name = "unchanged";
  script({[&](Window dialog) {
    name = control_text(dialog, ID_FILENAME);
    headless_post_key(VK_ESC);
  }});
  command(ID_SAVEAS);
  EXPECT_EQ(name, "");
}

TEST_F(Shell, ClosingAChangedWindowAsksAndNoClosesIt) {
  write_file("A.TXT", "a\n");
  start({"A.TXT"});
  type("x");
  std::string shown;
  // N throws the change away: the window closes and the file keeps its old text.
  script({answer(&shown, 'N')});
  send_message(program_windows()[0], MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_NE(shown.find("Text changed. Save it?"), std::string::npos) << shown;
  EXPECT_TRUE(program_windows().empty());
  EXPECT_EQ(read_file("A.TXT"), "a\n");

  // Yes on a window never saved runs the save dialog; cancelling it keeps
  // the window and its text, for nothing was saved.
  command(ID_NEW);
  type("y");
  script({answer(nullptr, 'Y'), answer(nullptr, VK_ESC)});
  send_message(program_windows()[0], MSG_CLOSE);
  kit_run_until_idle();
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(window_text(program_windows()[0]), "y");
}

TEST_F(Shell, ExitNoKeepsRunningAndYesWithTheFlagClearWritesNoConfiguration) {
  start();
  command(ID_NEW);
  // The first exit is declined and must leave the application window and the program window in
  // place.
  script({answer(nullptr, 'N')});
  command(ID_EXIT);
  ASSERT_NE(application_window(), nullptr);
  EXPECT_EQ(program_windows().size(), 1u);

  script({answer(nullptr, 'Y')});
  command(ID_EXIT);
  // A false result means that the message loop has ended, so the editor is really on its way out.
  EXPECT_FALSE(dispatch_messages());
  EXPECT_FALSE(fs::exists(dir / "config" / "VORNAK.cfg"));
}

TEST_F(Shell, ExitWithTwoChangedWindowsAsksForEachThenEnds) {
  start();
  command(ID_NEW);
  type("1");
  command(ID_NEW);
  type("2");
  std::string asked;
  // The first answer confirms the exit, the other two are for the changed windows. Both write to
  // the same string, so the question has to appear in it twice.
  script({answer(nullptr, 'Y'), answer(&asked, 'N'), answer(&asked, 'N')});
  command(ID_EXIT);
  EXPECT_FALSE(dispatch_messages());
  std::size_t first = asked.find("Text changed. Save it?");
  ASSERT_NE(first, std::string::npos);
  // The search goes on one character behind the first hit, so the same question is not counted
  // twice.
  EXPECT_NE(asked.find("Text changed. Save it?", first + 1), std::string::npos);
}

TEST_F(Shell, TheSaveOnExitFlagSavesTheConfiguration) {
  start();
  // Giving the check box the focus inverts the flag.
  script({[](Window dialog) {
    set_focus_control(dialog, ID_CONSAVE);
    headless_post_key(VK_ENTER);
  }});
  command(ID_EXIT);
  EXPECT_TRUE(save_on_exit());
  EXPECT_TRUE(fs::exists(dir / "config" / "VORNAK.cfg"));
}

TEST_F(Shell, TheFileMenuIsDimmedWithoutAProgramWindowAndItsAcceleratorBeeps) {
  start();
  int beeps = headless_beep_count();
  key('V', MOD_ALT);  // Save: inactive, so only a beep
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  key('F', MOD_ALT);
  MenuBar* bar = main_menu_bar();
  // The same five items are checked without a program window and then with one. The inactive flag
  // is masked out because it shares its word with other attributes.
  for (int id : {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT, ID_TI_SEND}) {
    EXPECT_TRUE(find_menu_item(bar, id)->attributes & ITEM_INACTIVE) << command_name(id);
  }
  key(VK_ESC);
  command(ID_NEW);
  key('F', MOD_ALT);
  for (int id : {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT, ID_TI_SEND}) {
    EXPECT_FALSE(find_menu_item(bar, id)->attributes & ITEM_INACTIVE) << command_name(id);
  }
  key(VK_ESC);
}

TEST_F(Shell, TheEditMenuFollowsTheMarkAndTheClipboard) {
  start();
  command(ID_NEW);
  type("abc");
  // Paste depends on the clipboard, so it is emptied to begin with a dimmed item.
  clipboard_set("", 0);
  key('E', MOD_ALT);
  MenuBar* bar = main_menu_bar();
  for (int id : {ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT, ID_PASTE}) {
    EXPECT_TRUE(find_menu_item(bar, id)->attributes & ITEM_INACTIVE) << command_name(id);
  }
  key(VK_ESC);
  // This marks the c to the left of the cursor. Cut becomes available, while Paste stays dimmed
  // until something has been copied.
  key(VK_LEFT, MOD_SHIFT);
  key('E', MOD_ALT);
  EXPECT_FALSE(find_menu_item(bar, ID_CUT)->attributes & ITEM_INACTIVE);
  EXPECT_TRUE(find_menu_item(bar, ID_PASTE)->attributes & ITEM_INACTIVE);
  key(VK_ESC);
  key(VK_INS, MOD_CTRL);  // Copy, which also unmarks the block
  key('E', MOD_ALT);
  EXPECT_FALSE(find_menu_item(bar, ID_PASTE)->attributes & ITEM_INACTIVE);
  EXPECT_TRUE(find_menu_item(bar, ID_CUT)->attributes & ITEM_INACTIVE);
  key(VK_ESC);
  EXPECT_EQ(clipboard(), "c");
}

TEST_F(Shell, StatusTextShowsTheCursorAndTheMenuText) {
  start();
  command(ID_NEW);
  // Row 24 is the last of 25, counted from zero. The status line itself counts lines and columns
  // from 1.
  EXPECT_NE(screen_row_text(24).find("Line:   1  Column:  1"), std::string::npos)
      << screen_row_text(24);
  // 0D is the Enter key. The literal is split because the c would otherwise be read as a third hex
  // digit.
  type("ab\x0D" "c");
  EXPECT_NE(screen_row_text(24).find("Line:   2  Column:  2"), std::string::npos)
      << screen_row_text(24);
  // An open menu puts its help text in place of the cursor position, and closing it must bring the
  // position back.
  key('F', MOD_ALT);
  EXPECT_NE(screen_row_text(24).find("Read/write/print files. Run a shell"), std::string::npos);
  key(VK_ESC);
  EXPECT_NE(screen_row_text(24).find("Line:   2  Column:  2"), std::string::npos)
      << screen_row_text(24);
}

TEST_F(Shell, InsTogglesTheCheckMarkAndTheWindowFollows) {
  start();
  EXPECT_TRUE(menu_item_checked(main_menu_bar(), ID_INSERT)) << "default insert setting 1";
  command(ID_NEW);
  Window w = program_windows()[0];
  EXPECT_TRUE(edit_insert_mode(w));
  key(VK_INS);
  EXPECT_FALSE(menu_item_checked(main_menu_bar(), ID_INSERT));
  EXPECT_EQ(configuration().insert_setting, 0);
  EXPECT_FALSE(edit_insert_mode(w));
  // With overwriting on, the X typed at the start replaces the a and gives "Xb"; inserting would
  // give "Xab".
  type("ab");
  key(VK_HOME);
  type("X");
  EXPECT_EQ(window_text(w), "Xb");
}

TEST_F(Shell, TheTabsItemShowsTheWidth) {
  start();
  EXPECT_STREQ(menu_item_text(main_menu_bar(), ID_TABS), "~Tabs (4)");
  command(ID_TAB2);
  EXPECT_STREQ(menu_item_text(main_menu_bar(), ID_TABS), "~Tabs (2)");
  EXPECT_EQ(configuration().tab_width, 2);
  EXPECT_EQ(kit_hooks().tab_width, 2);
}

// The stored file names scheme 2 but still carries the default colour table. The start must
// therefore fill the table from the scheme number instead of taking the stored colours as they
// are.
TEST_F(Shell, TheStoredColourSchemeIsCopiedAtStart) {
  Configuration saved = default_configuration();
  saved.color_scheme = 2;
  auto image = encode_configuration(saved);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the editor reads it.
  std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), image.size());
  start();
  std::uint8_t reverse[COLOR_TABLE_ROWS][8];
  copy_color_scheme(2, reverse);
  EXPECT_EQ(std::memcmp(configuration().colors, reverse, sizeof reverse), 0);
  EXPECT_EQ(configuration().color_scheme, 2);
}

TEST_F(Shell, TheAboutBoxHasItsTitleAndLines) {
  start();
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  command(ID_ABOUT);
  EXPECT_NE(shown.find("About This Editor"), std::string::npos) << shown;
  // The seven lines below the blank one, each on the row after the one before.
  const char* const lines[] = {"VORNAK edits TI-85 programs",   "with menus, dialog boxes and",
                               "the calculator's characters,",  "and sends them over the link.",
                               "------------------------",      "VORNAK is a multiple program",
                               "editor for the TI-85"};
  std::vector<std::string> rows;
  std::istringstream screen(shown);
  for (std::string row; std::getline(screen, row);) rows.push_back(row);
  auto first = std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(lines[0]) != std::string::npos;
  });
  ASSERT_GE(rows.end() - first, static_cast<long>(std::size(lines))) << shown;
  for (const char* line : lines) {
    EXPECT_NE((first++)->find(line), std::string::npos) << line << "\n" << shown;
  }
}

}  // namespace

namespace {

TEST_F(Shell, TheDisplayDialogHasNoLinesGroupAndSetsTheScheme) {
  start();
  std::string shown;
  script({[&](Window dialog) {
    shown = screen_text();
    push_radio_button(dialog, ID_MONO);
    headless_post_key(VK_ENTER);
  }});
  command(ID_DISPLAY);
  EXPECT_NE(shown.find("Colors"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Mono"), std::string::npos);
  // The dialog must offer no choice of screen lines, neither the heading nor the 43 that would
  // belong to it.
  EXPECT_EQ(shown.find("Lines"), std::string::npos);
  EXPECT_EQ(shown.find("43"), std::string::npos);
  EXPECT_EQ(configuration().color_scheme, 1);
  std::uint8_t mono[COLOR_TABLE_ROWS][8];
  // Choosing a scheme has to copy its colours into the configuration as well as store its number.
  copy_color_scheme(1, mono);
  EXPECT_EQ(std::memcmp(configuration().colors, mono, sizeof mono), 0);
}

}  // namespace

namespace {

TEST_F(Shell, AScreenWithoutColoursTurnsTheColourSchemeMonochrome) {
  Backend backend = headless_backend({80, 25});
  backend.monochrome = [](void*) { return true; };
  char name[] = "vornak";
  char* argv[] = {name, nullptr};
  ASSERT_TRUE(start_editor(1, argv, backend));
  started = true;
  EXPECT_EQ(configuration().color_scheme, 1);
  std::uint8_t mono[COLOR_ROWS][8];
  copy_color_scheme(1, mono);
  EXPECT_EQ(std::memcmp(configuration().colors, mono, sizeof mono), 0);
}

}  // namespace
