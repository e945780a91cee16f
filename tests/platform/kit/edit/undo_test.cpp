#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/edit_history.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/edit/edit_fixture.h"

namespace {

class Undo : public EditFixture {
 protected:
  void TearDown() override {
    set_edit_insert_mode(box, true);
    EditFixture::TearDown();
  }
  void undo() { command(ID_UNDO); }
  void redo() { command(ID_REDO); }
  // Marks count characters to the right of the cursor.
  void mark_right(int count) {
    for (int i = 0; i < count; ++i) key(VK_RIGHT, MOD_SHIFT);
  }
};

struct EditCase {
  const char* name;
  int line, col;  // the cursor before the edit
  int marked;     // characters marked to the right of it
  std::function<void()> edit;
  const char* after;
};

TEST_F(Undo, EveryKindOfEditComesBackWithItsCursorAndMark) {
  // Each starts from the same text; the edit is one undo step.
  const char* const before = "Disp A\nEnd";
  const EditCase cases[] = {
      {"typing", 0, 4, 0, [this] { type("lay"); }, "Display A\nEnd"},
      {"typing keys one by one", 0, 5, 0,
       [this] {
         type("B");
         type("C");
       },
       "Disp BCA\nEnd"},
      {"Backspace", 0, 4, 0, [this] { key(VK_BACKSPACE); }, "Dis A\nEnd"},
      {"Del", 0, 0, 0, [this] { key(VK_DEL); }, "isp A\nEnd"},
      {"Enter", 0, 4, 0, [this] { key(VK_ENTER); }, "Disp\n A\nEnd"},
      {"overtype", 0, 5, 0,
       [this] {
         set_edit_insert_mode(box, false);
         type("XYZ");
       },
       "Disp XYZ\nEnd"},
      {"typing over a mark", 0, 0, 4, [this] { type("Pause"); }, "Pause A\nEnd"},
      {"Backspace on a mark", 0, 5, 4, [this] { key(VK_BACKSPACE); }, "Disp d"},
      {"cut", 0, 0, 5, [this] { command(ID_CUT); }, "A\nEnd"},
      {"paste", 1, 0, 0,
       [this] {
         clipboard_set("1\x0A", 2);
         command(ID_PASTE);
       },
       "Disp A\n1\nEnd"},
      {"clear", 0, 2, 3, [this] { command(ID_CLEAR); }, "Di   A\nEnd"},
      {"delete", 0, 5, 3, [this] { command(ID_DELETETEXT); }, "Disp nd"},
      {"menu insertion", 1, 0, 0, [this] { insert_text(box, "iPart ", 6); },
       "Disp A\niPart End"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    set_edit_insert_mode(box, true);
    set_text(before);
    cursor_at(c.line, c.col);
    mark_right(c.marked);
    const std::string mark = marked();
    const auto cursor_before = cursor();
    c.edit();
    ASSERT_EQ(window_text(box), c.after);
    const auto cursor_after = cursor();
    EXPECT_TRUE(edit_can_undo(box));
    EXPECT_FALSE(edit_can_redo(box));

    undo();
    EXPECT_EQ(window_text(box), before);
    EXPECT_EQ(cursor(), cursor_before);
    EXPECT_EQ(marked(), mark);
    EXPECT_FALSE(edit_can_undo(box)) << "one step";
    EXPECT_FALSE(text_changed(box)) << "back to the text as set";

    redo();
    EXPECT_EQ(window_text(box), c.after);
    EXPECT_EQ(cursor(), cursor_after);
    EXPECT_FALSE(text_marked(box));
    EXPECT_TRUE(text_changed(box));
    EXPECT_FALSE(edit_can_redo(box));
  }
}

TEST_F(Undo, TypedRunsMergeUntilTheCursorMovesOrALineBegins) {
  set_text("");
  type("Disp");
  type(" A");                   // continues the run
  key(VK_ENTER);                // a line end starts a step...
  type("End");                  // ...that the next line joins
  key(VK_LEFT);
  key(VK_RIGHT);                // moving away and back ends the run
  type("!");
  key(VK_BACKSPACE);
  key(VK_BACKSPACE);            // Backspaces merge with each other
  ASSERT_EQ(window_text(box), "Disp A\nEn");
  const char* const steps[] = {"Disp A\nEnd!", "Disp A\nEnd", "Disp A", ""};
  for (const char* text : steps) {
    undo();
    EXPECT_EQ(window_text(box), text);
  }
  int beeps = headless_beep_count();
  undo();
  EXPECT_EQ(headless_beep_count(), beeps + 1) << "nothing left to undo";
  for (int i = 0; i < 4; ++i) redo();
  EXPECT_EQ(window_text(box), "Disp A\nEn");
}

TEST_F(Undo, KeysThatArriveTogetherAreOneEditAndOneStep) {
  set_text("");
  caret_moves() = 0;
  // A paste the terminal sends as keys, lines and all.
  headless_post_text("Disp A");
  headless_post_key(VK_ENTER);
  headless_post_text("End");
  kit_run_until_idle();
  EXPECT_EQ(window_text(box), "Disp A\nEnd");
  EXPECT_EQ(caret_moves(), 1);
  undo();
  EXPECT_EQ(window_text(box), "");
}

TEST_F(Undo, KeysTypedTogetherElsewhereArriveOneByOne) {
  // A window that captures the keyboard, and a list, take each key as it came.
  send_message(parent, MSG_CAPTURE_KEYBOARD, 1);
  headless_post_text("ab");
  headless_post_key(VK_ENTER);
  kit_run_until_idle();
  send_message(parent, MSG_CAPTURE_KEYBOARD, 0);
  EXPECT_EQ(passed_keys(), (std::vector<PassedKey>{{'a', 0}, {'b', 0}, {VK_ENTER, 0}}));
  EXPECT_EQ(window_text(box), "");

  Window list = create_window(LISTBOX, nullptr, {2, 12}, {20, 5}, nullptr, parent, nullptr, 0);
  for (const char* item : {"Disp", "End", "Else"}) send_message(list, MSG_ADDTEXT, reinterpret_cast<Param>(item));
  send_message(list, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  headless_post_text("EE");  // a list moves to the next item of that letter per key
  kit_run_until_idle();
  EXPECT_EQ(send_message(list, MSG_LIST_GETSEL), 2);
}

TEST_F(Undo, ANewEditForgetsWhatWasUndone) {
  set_text("");
  type("one");
  key(VK_ENTER);
  undo();
  EXPECT_TRUE(edit_can_redo(box));
  type("s");
  EXPECT_FALSE(edit_can_redo(box));
  int beeps = headless_beep_count();
  redo();
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_EQ(window_text(box), "ones");
}

TEST_F(Undo, TheChangedFlagFollowsTheSavedText) {
  set_text("Disp A");
  cursor_at(0, 6);
  type("B");
  key(VK_ENTER);
  set_text_changed(box, false);  // saved with "Disp AB\n"
  type("C");
  EXPECT_TRUE(text_changed(box));
  undo();
  EXPECT_EQ(window_text(box), "Disp AB\n");
  EXPECT_FALSE(text_changed(box)) << "back at the saved text";
  undo();
  EXPECT_TRUE(text_changed(box)) << "before the save";
  redo();
  EXPECT_FALSE(text_changed(box));
  redo();
  EXPECT_TRUE(text_changed(box));

  // Typing right after a save does not merge into the step before it.
  set_text_changed(box, false);
  type("D");
  undo();
  EXPECT_EQ(window_text(box), "Disp AB\nC");
  EXPECT_FALSE(text_changed(box));

  // Once the saved text is only reachable through forgotten redo steps,
  // nothing clears the flag.
  undo();
  type("x");
  undo();
  EXPECT_EQ(window_text(box), "Disp AB\n");
  EXPECT_TRUE(text_changed(box));
}

TEST_F(Undo, TheHistoryKeepsWithinItsBudgetAndItsNewestSteps) {
  std::string text;
  while (text.size() < 32000) text += "Disp \"HELLO\",A+B\n";
  text.resize(32000);
  set_text(text.c_str());
  set_text_changed(box, false);
  // Deletes at places far apart: none of them merge.
  for (int i = 0; i < 3000; ++i) {
    cursor_at(i % 1000, 0);
    key(VK_DEL);
  }
  EXPECT_LE(edit_history_bytes(box), EDIT_HISTORY_BUDGET);
  EXPECT_GT(edit_history_bytes(box), EDIT_HISTORY_BUDGET / 2);
  // The newest steps undo; the oldest are gone, and with them the saved text.
  int undone = 0;
  while (edit_can_undo(box)) {
    undo();
    ++undone;
  }
  EXPECT_GT(undone, 100);
  EXPECT_LT(undone, 3000);
  EXPECT_NE(window_text(box), text);
  EXPECT_TRUE(text_changed(box));
}

TEST_F(Undo, AltBackspaceUndoesAndShiftAltBackspaceRedoes) {
  set_text("");
  type("If A");
  key(VK_BACKSPACE, MOD_ALT);
  EXPECT_EQ(window_text(box), "");
  key(VK_BACKSPACE, MOD_ALT | MOD_SHIFT);
  EXPECT_EQ(window_text(box), "If A");
  // Ctrl+Z and Ctrl+Y are the menu's: a program window passes them on.
  passed_keys().clear();
  key('Z', MOD_CTRL);
  key('Y', MOD_CTRL);
  EXPECT_EQ(passed_keys(), (std::vector<PassedKey>{{'Z', MOD_CTRL}, {'Y', MOD_CTRL}}));
  EXPECT_EQ(window_text(box), "If A");
}

TEST_F(Undo, AOneLineFieldUndoesWithCtrlZ) {
  const EditMenuBar menus;
  Window field = create_window(EDITBOX, nullptr, {2, 15}, {20, 1}, nullptr, parent, nullptr, 0);
  send_message(field, MSG_SETTEXT, reinterpret_cast<Param>("PROG"));
  send_message(field, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  type("LOOP");  // replaces the marked text
  EXPECT_EQ(window_text(field), "LOOP");
  key('Z', MOD_CTRL);
  EXPECT_EQ(window_text(field), "PROG");
  EXPECT_TRUE(text_marked(field));
  key('Y', MOD_CTRL);
  EXPECT_EQ(window_text(field), "LOOP");
}

TEST_F(Undo, AReadOnlyBoxHasNothingToUndo) {
  Window view = create_window(EDITBOX, "view", {1, 12}, {30, 5}, nullptr, parent, nullptr,
                              HASBORDER | MULTILINE | READONLY);
  send_message(view, MSG_SETTEXT, reinterpret_cast<Param>("Disp A"));
  send_message(view, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  type("x");
  EXPECT_EQ(window_text(view), "Disp A");
  EXPECT_FALSE(edit_can_undo(view));
  EXPECT_FALSE(edit_undo(view));
}

}  // namespace
