#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/edit/edit_fixture.h"
#include "tests/platform/kit/edit/modal_script.h"

namespace {

class SearchReplace : public EditFixture {
 protected:
  void TearDown() override {
    kit_set_modal_idle_hook(nullptr);
    EditFixture::TearDown();
  }
};

// The options are kept for the run: each dialog step starts from known ones.
void options(Window dialog, bool match_case, bool every_match = false) {
  set_check_box(dialog, ID_MATCHCASE, match_case);
  if (control_window(dialog, ID_REPLACEALL, CHECKBOX))
    set_check_box(dialog, ID_REPLACEALL, every_match);
}

// Types into the dialog's focused field and presses Enter (OK).
ModalStep enter_text(const char* text) {
  return [text](Window dialog) {
    options(dialog, false);
    headless_post_text(text);
    headless_post_key(VK_ENTER);
  };
}

// Fills the Replace dialog's two fields and presses Enter (OK).
ModalStep replace_with(const char* search, const char* replacement, bool every_match) {
  return [=](Window dialog) {
    options(dialog, false, every_match);
    headless_post_text(search);
    headless_post_key(VK_TAB);
    headless_post_text(replacement);
    headless_post_key(VK_ENTER);
  };
}

}  // namespace

TEST_F(SearchReplace, SearchMarksTheNextMatchIgnoringCaseAndF3RepeatsIt) {
  set_text("Disp A\ndisp b\nDISP c");
  cursor_at(0, 1);
  std::string title;
  script_modal({[&title](Window dialog) {
    title = window_title(dialog);
    enter_text("disp")(dialog);
  }});
  command(ID_SEARCH);
  EXPECT_EQ(title, "Search Text");
  EXPECT_EQ(cursor(), std::make_pair(1, 4));
  EXPECT_EQ(marked(), "disp");

  command(ID_SEARCHNEXT);
  EXPECT_EQ(cursor(), std::make_pair(2, 4));
  EXPECT_EQ(marked(), "DISP");

  // Past the last match the search goes on once from the top.
  int beeps = headless_beep_count();
  command(ID_SEARCHNEXT);
  EXPECT_EQ(headless_beep_count(), beeps);
  EXPECT_EQ(cursor(), std::make_pair(0, 4));
  EXPECT_EQ(marked(), "Disp");
  EXPECT_EQ(window_text(box), "Disp A\ndisp b\nDISP c");
}

TEST_F(SearchReplace, NoMatchAnywhereBeepsAndLeavesTheCursor) {
  set_text("Disp A\ndisp b");
  cursor_at(1, 2);
  script_modal({enter_text("Goto")});
  int beeps = headless_beep_count();
  command(ID_SEARCH);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_EQ(cursor(), std::make_pair(1, 2));
  EXPECT_FALSE(text_marked(box));
}

TEST_F(SearchReplace, MatchCaseAndTheDialogRemembersTheLastSearch) {
  set_text("abc ABC abc");
  script_modal({[](Window dialog) {
    options(dialog, false);
    headless_post_text("ABC");
    headless_post_key('M', MOD_ALT);  // the check box's label letter
    headless_post_key(VK_ENTER);
  }});
  command(ID_SEARCH);
  EXPECT_EQ(cursor(), std::make_pair(0, 7));

  std::string prefilled;
  bool case_checked = false;
  script_modal({[&](Window dialog) {
    prefilled = control_text(dialog, ID_SEARCHFOR);
    case_checked = check_box_set(dialog, ID_MATCHCASE);
    headless_post_key(VK_ESC);
  }});
  cursor_at(0, 0);
  command(ID_SEARCH);
  EXPECT_EQ(prefilled, "ABC");
  EXPECT_TRUE(case_checked);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));  // cancelled: nothing searched
  EXPECT_FALSE(text_marked(box));
}

TEST_F(SearchReplace, ReplaceChangesTheNextMatchOnly) {
  set_text("x = 1\nx = 2\nx = 3");
  cursor_at(1, 0);
  script_modal({replace_with("x", "y", false)});
  command(ID_REPLACE);
  EXPECT_EQ(window_text(box), "x = 1\ny = 2\nx = 3");
  EXPECT_TRUE(text_changed(box));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(SearchReplace, ReplaceEveryMatchChangesTheWholeText) {
  set_text("Lbl A\nGoto A\nDisp A");
  cursor_at(2, 0);
  std::string title;
  script_modal({[&title](Window dialog) {
    title = window_title(dialog);
    options(dialog, false, false);
    headless_post_text(" a");
    headless_post_key(VK_TAB);
    headless_post_text(" BB");
    headless_post_key('E', MOD_ALT);
    headless_post_key(VK_ENTER);
  }});
  command(ID_REPLACE);
  EXPECT_EQ(title, "Replace Text");
  EXPECT_EQ(window_text(box), "Lbl BB\nGoto BB\nDisp BB");
  EXPECT_EQ(cursor(), std::make_pair(2, 7));
}

TEST_F(SearchReplace, ReplacingBeyondTheLimitChangesNothing) {
  std::string text(EDIT_MAX_TEXT - 5, 'a');
  text += "bbbbb";
  set_text(text.c_str());
  script_modal({replace_with("b", "cc", true)});
  int beeps = headless_beep_count();
  command(ID_REPLACE);
  EXPECT_EQ(window_text(box), text);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_FALSE(text_changed(box));
}

TEST_F(SearchReplace, ReplaceEveryMatchIsOneUndoStep) {
  const char* const before = "Lbl A\nGoto A\nDisp A\nEnd";
  set_text(before);
  cursor_at(3, 1);
  script_modal({replace_with("A", "LOOP", true)});
  command(ID_REPLACE);
  ASSERT_EQ(window_text(box), "Lbl LOOP\nGoto LOOP\nDisp LOOP\nEnd");
  command(ID_UNDO);
  EXPECT_EQ(window_text(box), before);
  EXPECT_EQ(cursor(), std::make_pair(3, 1));
  EXPECT_FALSE(text_changed(box));
  command(ID_REDO);
  EXPECT_EQ(window_text(box), "Lbl LOOP\nGoto LOOP\nDisp LOOP\nEnd");
  EXPECT_EQ(cursor(), std::make_pair(2, 9)) << "behind the last replacement";
}
