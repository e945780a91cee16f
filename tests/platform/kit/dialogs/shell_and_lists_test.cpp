// The shell command, the Windows dialog and the input box.
#include <cstdlib>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"

namespace {

struct ShellCall {
  std::string banner;
  std::string shell;
  bool application_shown;
};

std::vector<ShellCall>& shell_calls() {
  static std::vector<ShellCall> calls;
  return calls;
}

int fake_shell(const std::string& banner, const std::string& shell) {
  Window app = application_window();
  shell_calls().push_back({banner, shell, window_visible(app)});
  return 0;
}

int missing_shell(const std::string&, const std::string&) { return -1; }

class ShellTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    shell_calls().clear();
    kit_set_shell_runner(fake_shell);
    save("COMSPEC", comspec_);
    save("SHELL", shell_);
  }
  void TearDown() override {
    restore("COMSPEC", comspec_);
    restore("SHELL", shell_);
    kit_set_shell_runner(nullptr);
    DialogTest::TearDown();
  }
  static void save(const char* name, std::pair<bool, std::string>& slot) {
    const char* v = std::getenv(name);
    slot = {v != nullptr, v ? v : ""};
  }
  static void restore(const char* name, const std::pair<bool, std::string>& slot) {
    if (slot.first) {
      ::setenv(name, slot.second.c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::pair<bool, std::string> comspec_, shell_;
};

TEST_F(ShellTest, ShellIsComspecThenShellThenBinSh) {
  ::setenv("COMSPEC", "/bin/dash", 1);
  ::setenv("SHELL", "/bin/bash", 1);
  EXPECT_EQ(shell_program(), "/bin/dash");
  ::setenv("COMSPEC", "", 1);  // empty counts as unset
  EXPECT_EQ(shell_program(), "/bin/bash");
  ::unsetenv("COMSPEC");
  ::unsetenv("SHELL");
  EXPECT_EQ(shell_program(), "/bin/sh");
}

TEST_F(ShellTest, ShellRunsWithTheBannerAndTheScreenComesBack) {
  ::unsetenv("COMSPEC");
  ::setenv("SHELL", "/bin/true", 1);
  KitHooks hooks = kit_hooks();
  hooks.application_name = "VORNAK";
  kit_set_hooks(hooks);
  Window app = create_window(APPLICATION, "App", {0, 0}, {80, 25}, nullptr, nullptr, nullptr, 0);
  Window w =
      create_window(EDITBOX, "Doc", {5, 5}, {20, 5}, nullptr, app, nullptr, HASBORDER | MULTILINE);
  send_message(w, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  const std::string before = screen_text();
  const int forgotten = headless_screens_forgotten();
  run_shell_command();
  kit_run_until_idle();
  EXPECT_EQ(headless_screens_forgotten(), forgotten + 1) << "what the shell wrote is redrawn";
  ASSERT_EQ(shell_calls().size(), 1u);
  EXPECT_EQ(shell_calls()[0].banner, "Type exit to return to VORNAK");
  EXPECT_EQ(shell_calls()[0].shell, "/bin/true");
  EXPECT_FALSE(shell_calls()[0].application_shown);
  EXPECT_EQ(screen_text(), before);
  EXPECT_EQ(in_focus(), w);
  EXPECT_TRUE(window_visible(app));
}

TEST_F(ShellTest, ShellThatCannotStartIsReported) {
  kit_set_shell_runner(missing_shell);
  then([](Window box) {
    EXPECT_EQ(window_class(box), ERRORBOX);
    EXPECT_TRUE(on_screen("Cannot run the command interpreter"));
    headless_post_key(VK_ENTER);
  });
  run_shell_command();
}

TEST_F(ShellTest, DefaultRunnerForksTheShell) {
  kit_set_shell_runner(nullptr);
  ::setenv("COMSPEC", "/bin/true", 1);
  run_shell_command();  // returns once /bin/true has ended; no error box
  ::setenv("COMSPEC", "/nonexistent/shell", 1);
  then([](Window) {
    EXPECT_TRUE(on_screen("/nonexistent/shell"));
    headless_post_key(VK_ENTER);
  });
  run_shell_command();
}

class WindowListTest : public DialogTest {};

TEST_F(WindowListTest, ChosenDocumentWindowGetsTheFocus) {
  Window app = create_window(APPLICATION, "App", {0, 0}, {80, 25}, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(app, nullptr);
  std::vector<Window> docs;
  for (const char* title : {"ONE.85P", "TWO.85P", "THREE.85P"}) {
    docs.push_back(create_window(EDITBOX, title, {2, 2}, {30, 8}, nullptr, app, nullptr,
                                 HASBORDER | MULTILINE));
  }
  send_message(docs[0], MSG_SETFOCUS, 1);
  kit_run_until_idle();
  then([](Window dialog) {
    EXPECT_STREQ(window_title(dialog), "Windows");
    EXPECT_EQ(list_item_text(dialog, ID_WINDOWLIST, 2), "THREE.85P");
    EXPECT_EQ(selected_list_item(dialog, ID_WINDOWLIST), 0);  // the front window
    headless_post_key(VK_DOWN);
    headless_post_key(VK_DOWN);
    headless_post_key(VK_ENTER);
  });
  EXPECT_EQ(more_windows_dialog(), docs[2]);
  EXPECT_EQ(in_focus(), docs[2]);
  then_keys({{VK_ESC, 0}});
  EXPECT_EQ(more_windows_dialog(), nullptr);
  EXPECT_EQ(in_focus(), docs[2]);
}

class InputBoxTest : public DialogTest {};

TEST_F(InputBoxTest, ReturnsTheTypedTextOnOkOnly) {
  std::string text = "old";
  then([](Window dialog) {
    EXPECT_STREQ(window_title(dialog), "Rename");
    EXPECT_TRUE(on_screen("New name:"));
    EXPECT_EQ(control_text(dialog, ID_INPUTTEXT), "old");
    set_control_text(dialog, ID_INPUTTEXT, "");
    headless_post_text("PROGRAM12");
    headless_post_key(VK_ENTER);
  });
  EXPECT_TRUE(input_box(nullptr, "Rename", "New name:", &text, 8));
  EXPECT_EQ(text, "PROGRAM1");  // at most the given length
  then_keys({{'x', 0}, {VK_ESC, 0}});
  EXPECT_FALSE(input_box(nullptr, "Rename", "New name:", &text, 8));
  EXPECT_EQ(text, "PROGRAM1");
}

}  // namespace
