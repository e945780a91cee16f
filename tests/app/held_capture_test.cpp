// A window that holds the mouse or the keyboard (a press never released, a
// move begun from the system menu) must not keep a modal dialog from its
// keys: the kind of input the whole-editor fuzz target found stuck.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

class HeldCapture : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    std::ofstream(dir / "NOTES.TXT") << "Quadrat\n:Disp \"A=\"\n";
    start({"NOTES.TXT"});
  }

  bool screen_shows(const std::string& text) { return screen_text().find(text) != std::string::npos; }

  // The next modal dialog must show its text and then go with the key.
  void answer_next_dialog(const std::string& text, int answer) {
    seen = false;
    script({[this, text, answer](Window) {
      seen = screen_shows(text);
      headless_post_key(answer);
    }});
  }

  void expect_answered(const std::string& text) {
    EXPECT_TRUE(seen) << screen_text();
    EXPECT_FALSE(screen_shows(text)) << screen_text();
    EXPECT_EQ(editor_modal_index(), 1u) << "the dialog did not take its key";
  }

  bool seen = false;
};

TEST_F(HeldCapture, APressOnATitleNeverReleased) {
  // The program window's title row: the press starts a move by mouse.
  headless_post_mouse(MouseAction::Press, {10, 2});
  kit_run_until_idle();
  key(VK_F8);  // the catalog
  ASSERT_TRUE(screen_shows("Catalog")) << screen_text();
  answer_next_dialog("Dialog Type Already Open", VK_ENTER);
  key(VK_F8);
  expect_answered("Dialog Type Already Open");

  answer_next_dialog("Exit VORNAK?", 'N');
  key('X', MOD_ALT);
  expect_answered("Exit VORNAK?");
  EXPECT_NE(application_window(), nullptr);
}

TEST_F(HeldCapture, AMoveFromTheSystemMenu) {
  key('-', MOD_ALT);
  key(VK_DOWN);
  key(VK_ENTER);  // Move: the arrows belong to the window's frame
  headless_post_mouse(MouseAction::Press, {17, 5});  // never released
  kit_run_until_idle();
  answer_next_dialog("Exit VORNAK?", 'N');
  send_message(application_window(), MSG_COMMAND, ID_EXIT, 0);
  kit_run_until_idle();
  expect_answered("Exit VORNAK?");
  EXPECT_NE(application_window(), nullptr);
}

// The fuzz target's two inputs as it found them: afterwards the editor still
// answers, and its exit question takes its keys.
TEST_F(HeldCapture, TheFuzzInputsLeaveTheEditorAnswering) {
  struct Step {
    int key;
    int modifiers;
    int press_row;
    int press_col;
  };
  const std::vector<std::vector<Step>> inputs = {
      {{'-', MOD_ALT, -1, -1}, {'M', MOD_ALT, -1, -1}, {0, 0, 5, 10}, {VK_F8, 0, -1, -1},
       {VK_F8, 0, -1, -1}},
      {{'-', MOD_ALT, -1, -1}, {VK_DOWN, 0, -1, -1}, {VK_ENTER, 0, -1, -1}, {0, 0, 5, 17},
       {'X', MOD_ALT, -1, -1}},
  };
  for (const std::vector<Step>& input : inputs) {
    script({});  // any dialog the input opens gets Esc
    for (const Step& step : input) {
      if (step.press_row >= 0) {
        headless_post_mouse(MouseAction::Press, {step.press_col, step.press_row});
      } else {
        headless_post_key(step.key, step.modifiers);
      }
      kit_run_until_idle();
    }
    answer_next_dialog("Exit VORNAK?", 'N');
    send_message(application_window(), MSG_COMMAND, ID_EXIT, 0);
    kit_run_until_idle();
    expect_answered("Exit VORNAK?");
  }
}

}  // namespace
