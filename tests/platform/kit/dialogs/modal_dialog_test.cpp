// Modal dialogs: the nested loop ends with OK (true) or Cancel/Esc (false);
// Enter presses OK or the focused button; Help shows the dialog's topic; a
// program class derived from DIALOG behaves as a dialog.
#include <cstring>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"

namespace {

enum : int { ID_FIELD = 300, ID_FLAG };

DialogTemplate ask_template() {
  // clang-format off
  return DialogTemplate{"AskDB", "Ask", DIALOG_CENTRED, {40, 9}, {
      ctl(TEXT, "~Value:", ID_FIELD, {1, 1}, {7, 1}),
      ctl(EDITBOX, nullptr, ID_FIELD, {10, 1}, {20, 1}),
      ctl(TEXT, "~Flag:", ID_FLAG, {1, 3}, {6, 1}),
      ctl(CHECKBOX, nullptr, ID_FLAG, {10, 3}, {3, 1}, true),
      ctl(BUTTON, "   ~OK   ", ID_OK, {2, 5}, {8, 1}),
      ctl(BUTTON, " ~Cancel ", ID_CANCEL, {12, 5}, {8, 1}),
      ctl(BUTTON, "  ~Help  ", ID_HELP, {22, 5}, {8, 1}),
  }};
  // clang-format on
}

std::vector<std::string>& help_asked() {
  static std::vector<std::string> names;
  return names;
}

bool recording_help_source(const char* name, HelpTopic*) {
  help_asked().push_back(name ? name : "");
  return false;
}

class ModalTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seen().clear();
    help_asked().clear();
  }
  bool run() {
    t_ = ask_template();
    return dialog_box(nullptr, &t_, true, recording_proc);
  }
  DialogTemplate t_;
};

TEST_F(ModalTest, EndsByKeysAndButtons) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> keys;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"Enter in the field", {{'4', 0}, {VK_ENTER, 0}}, true},
      {"Esc", {{VK_ESC, 0}}, false},
      {"Alt+O", {{'O', MOD_ALT}}, true},
      {"Alt+C", {{'C', MOD_ALT}}, false},
      {"Enter on the focused Cancel button", {{VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, 0}, {VK_ENTER, 0}}, false},
      {"Space on the focused OK button", {{VK_TAB, 0}, {VK_TAB, 0}, {' ', 0}}, true},
      {"Enter on the check box", {{VK_TAB, 0}, {VK_ENTER, 0}}, true},
  };
  for (const Case& c : cases) {
    then_keys(c.keys);
    EXPECT_EQ(run(), c.expected) << c.name;
    EXPECT_EQ(in_focus(), nullptr) << c.name;  // the dialog and its controls are gone
  }
}

TEST_F(ModalTest, ProcedureSeesCreateInitThenTheCommand) {
  then_keys({{VK_ENTER, 0}});
  EXPECT_TRUE(run());
  ASSERT_GE(seen().size(), 3u);
  EXPECT_EQ(seen()[0].message, MSG_CREATE);
  EXPECT_EQ(seen()[1], (Seen{MSG_COMMAND, ID_FIELD, MSG_CONTROL_FOCUS}));
  EXPECT_EQ(seen()[2].message, MSG_INIT_DIALOG);
  EXPECT_EQ(seen().back(), (Seen{MSG_COMMAND, ID_OK, 0}));
}

TEST_F(ModalTest, ControlsCanBeReadWhenOkArrives) {
  static std::string value;
  static bool flag = false;
  auto proc = [](Window dialog, int message, Param p1, Param p2) -> int {
    if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0) {
      value = control_text(dialog, ID_FIELD);
      flag = check_box_set(dialog, ID_FLAG);
    }
    return default_dialog_proc(dialog, message, p1, p2);
  };
  then([](Window dialog) {
    EXPECT_TRUE(check_box_set(dialog, ID_FLAG));  // initially on
    EXPECT_TRUE(on_screen("[X]"));
    headless_post_text("42");
    headless_post_key('F', MOD_ALT);  // toggles the box
    headless_post_key(VK_ENTER);
  });
  DialogTemplate t = ask_template();
  EXPECT_TRUE(dialog_box(nullptr, &t, true, proc));
  EXPECT_EQ(value, "42");
  EXPECT_FALSE(flag);
}

TEST_F(ModalTest, ProcedureCanKeepTheDialogOpen) {
  static int refusals = 0;
  auto proc = [](Window dialog, int message, Param p1, Param p2) -> int {
    if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0 && refusals++ == 0) return true;
    return default_dialog_proc(dialog, message, p1, p2);
  };
  then([](Window dialog) {
    headless_post_key(VK_ENTER);
    (void)dialog;
  });
  then([](Window dialog) {
    EXPECT_TRUE(window_exists(dialog));  // the first OK was refused
    headless_post_key(VK_ENTER);
  });
  DialogTemplate t = ask_template();
  EXPECT_TRUE(dialog_box(nullptr, &t, true, proc));
  EXPECT_EQ(refusals, 2);
}

TEST_F(ModalTest, HelpButtonShowsTheDialogsTopic) {
  KitHooks hooks = kit_hooks();
  hooks.help_topic = recording_help_source;
  kit_set_hooks(hooks);
  then_keys({{'H', MOD_ALT}});
  then([](Window dialog) {
    EXPECT_TRUE(window_exists(dialog));  // Help leaves the dialog open
    headless_post_key(VK_ESC);
  });
  EXPECT_FALSE(run());
  ASSERT_FALSE(help_asked().empty());
  EXPECT_EQ(help_asked().front(), "AskDB");
}

TEST_F(ModalTest, DisabledOkIgnoresEnter) {
  static bool disabled_once = false;
  auto proc = [](Window dialog, int message, Param p1, Param p2) -> int {
    if (message == MSG_INIT_DIALOG && !disabled_once) {
      disabled_once = true;
      enable_button(dialog, ID_OK, false);
    }
    return default_dialog_proc(dialog, message, p1, p2);
  };
  then_keys({{VK_ENTER, 0}});
  then([](Window dialog) {
    EXPECT_TRUE(window_exists(dialog));
    enable_button(dialog, ID_OK, true);
    headless_post_key(VK_ENTER);
  });
  DialogTemplate t = ask_template();
  EXPECT_TRUE(dialog_box(nullptr, &t, true, proc));
}

TEST_F(ModalTest, DialogIsCentredOverTheScreenAndDrawn) {
  then([](Window dialog) {
    const Rect r = window_rect(dialog);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 8);
    EXPECT_NE(screen_row_text(r.top).find(" Ask "), std::string::npos);
    EXPECT_EQ(col_of(r.top + 2, "Value:"), r.left + 2);
    EXPECT_EQ(col_of(r.top + 6, "OK"), r.left + 1 + 2 + 3);
    headless_post_key(VK_ESC);
  });
  EXPECT_FALSE(run());
}

TEST_F(ModalTest, ProgramClassDerivedFromDialogRunsAsADialog) {
  constexpr int kMenuClass = 25;
  kit_register_class(kMenuClass, "CONS", DIALOG, nullptr,
                     HASBORDER | SHADOW | MOVEABLE | CONTROLBOX | NOCLIP);
  t_ = ask_template();
  Window dialog = nullptr;
  ASSERT_TRUE(dialog_box(nullptr, &t_, false, recording_proc, kMenuClass, &dialog));
  EXPECT_EQ(window_class(dialog), kMenuClass);
  kit_run_until_idle();
  EXPECT_NE(control_window(dialog, ID_FIELD), nullptr);
  key(VK_ESC);
  EXPECT_FALSE(window_exists(dialog));
}

}  // namespace

TEST_F(ModalTest, SystemMenuMovesTheDialogByKeyboardAndCtrlF4Closes) {
  Rect before{};
  then([](Window) { headless_post_key('-', MOD_ALT); });
  then([&before](Window dialog) {
    before = window_rect(dialog);
    EXPECT_TRUE(on_screen("System Menu"));
    EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
    headless_post_key('M');
  });
  then_keys({{VK_LEFT, 0}, {VK_LEFT, 0}, {VK_UP, 0}, {VK_ENTER, 0}});
  then([&before](Window dialog) {
    // Enter ended the move; it did not press OK.
    const Rect r = window_rect(dialog);
    EXPECT_EQ(r.left, before.left - 2);
    EXPECT_EQ(r.top, before.top - 1);
    EXPECT_FALSE(on_screen("System Menu"));
    // The controls moved with it.
    EXPECT_EQ(window_rect(control_window(dialog, ID_FIELD, EDITBOX)).left, r.left + 1 + 10);
    headless_post_key(VK_F4, MOD_CTRL);
  });
  EXPECT_FALSE(run());
}

TEST_F(ModalTest, SystemMenuCloseEndsTheDialogAsCancel) {
  then([](Window dialog) {
    const Rect r = window_rect(dialog);
    headless_post_mouse(MouseAction::Press, {r.left + 1, r.top});
    headless_post_mouse(MouseAction::Release, {r.left + 1, r.top});
  });
  then([](Window) {
    const int row = row_of("Close");
    ASSERT_GE(row, 0);
    const int col = col_of(row, "Close");
    headless_post_mouse(MouseAction::Press, {col, row});
    headless_post_mouse(MouseAction::Release, {col, row});
  });
  EXPECT_FALSE(run());
  EXPECT_EQ(seen().back(), (Seen{MSG_COMMAND, ID_SYSCLOSE, 0}));
}

// A window that opens while a modal dialog runs (a menu command typed ahead of
// the key that opened the dialog) and takes the focus does not take the
// dialog's keys: the dialog could never be ended from the keyboard.
TEST_F(ModalTest, KeysReachTheDialogWhenAWindowBehindItTookTheFocus) {
  static int keys_behind = 0;
  keys_behind = 0;
  auto swallow = [](Window window, int message, Param p1, Param p2) -> int {
    if (message == MSG_KEYBOARD) {
      ++keys_behind;
      return true;
    }
    return default_window_proc(window, message, p1, p2);
  };
  then([swallow](Window) {
    Window late = create_window(NORMAL, "Late", {2, 2}, {20, 5}, nullptr, nullptr, swallow, 0);
    send_message(late, MSG_SETFOCUS, 1, 0);
    headless_post_text("7");
    headless_post_key(VK_ENTER);
  });
  static std::string value;
  auto proc = [](Window dialog, int message, Param p1, Param p2) -> int {
    if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0) value = control_text(dialog, ID_FIELD);
    return default_dialog_proc(dialog, message, p1, p2);
  };
  DialogTemplate t = ask_template();
  EXPECT_TRUE(dialog_box(nullptr, &t, true, proc));
  EXPECT_EQ(value, "7");
  EXPECT_EQ(keys_behind, 0);
}
