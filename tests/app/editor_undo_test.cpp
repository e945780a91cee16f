// Undo and redo in the editor: the Edit menu's items and their keys, the
// function menus and saving.
#include <gtest/gtest.h>

#include <string>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

using EditorUndo = EditorTest;

bool inactive(int command) {
  return (find_menu_item(main_menu_bar(), command)->attributes & ITEM_INACTIVE) != 0;
}

std::string title_row(Window w) { return screen_row_text(window_rect(w).top); }

TEST_F(EditorUndo, TheEditMenuOffersUndoAndRedoOnlyWhenThereIsSomething) {
  start();
  key('E', MOD_ALT);
  EXPECT_TRUE(inactive(ID_UNDO));
  EXPECT_TRUE(inactive(ID_REDO));
  key(VK_ESC);
  command(ID_NEW);
  type("Disp A");
  key('E', MOD_ALT);
  EXPECT_FALSE(inactive(ID_UNDO));
  EXPECT_TRUE(inactive(ID_REDO));
  EXPECT_NE(screen_text().find("Ctrl+Z"), std::string::npos) << screen_text();
  EXPECT_NE(screen_text().find("Ctrl+Y"), std::string::npos);
  key('U');  // the item's letter
  Window w = program_windows()[0];
  EXPECT_EQ(window_text(w), "");
  key('E', MOD_ALT);
  EXPECT_TRUE(inactive(ID_UNDO));
  EXPECT_FALSE(inactive(ID_REDO));
  key(VK_ESC);
  // With nothing to undo, the accelerator only beeps.
  int beeps = headless_beep_count();
  key('Z', MOD_CTRL);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  key('Y', MOD_CTRL);
  EXPECT_EQ(window_text(w), "Disp A");
}

TEST_F(EditorUndo, AFunctionMenuInsertionIsOneStep) {
  start();
  command(ID_NEW);
  Window w = program_windows()[0];
  type("1+");
  // What a function menu does with the chosen name.
  clipboard_set("iPart ", 6);
  send_message(w, MSG_COMMAND, ID_PASTE, 0);
  kit_run_until_idle();
  type("X");
  ASSERT_EQ(window_text(w), "1+iPart X");
  key('Z', MOD_CTRL);
  EXPECT_EQ(window_text(w), "1+iPart ");
  key('Z', MOD_CTRL);
  EXPECT_EQ(window_text(w), "1+");
  EXPECT_EQ(edit_cursor_column(w), 2);
}

TEST_F(EditorUndo, UndoAcrossASaveMarksTheTitleAgainAndBackClearsIt) {
  write_file("NOTES.TXT", "Disp 1\n");
  start({"NOTES.TXT"});
  Window w = program_windows()[0];
  type("X");
  command(ID_SAVE);
  ASSERT_EQ(read_file("NOTES.TXT"), "XDisp 1\n");
  EXPECT_EQ(title_row(w).find("* NOTES.TXT"), std::string::npos) << title_row(w);
  key('Z', MOD_CTRL);
  EXPECT_EQ(window_text(w), "Disp 1\n");
  EXPECT_TRUE(text_changed(w));
  EXPECT_NE(title_row(w).find("* NOTES.TXT"), std::string::npos) << title_row(w);
  key('Y', MOD_CTRL);
  EXPECT_FALSE(text_changed(w));
  EXPECT_EQ(title_row(w).find("* NOTES.TXT"), std::string::npos) << title_row(w);
}

}  // namespace
