// Job control in a real terminal: SIGTSTP gives the shell its terminal back
// (cooked mode, the normal screen, no mouse reports); SIGCONT takes it again
// (raw mode, the key and mouse modes) and redraws everything.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/tmux_editor.h"

namespace {

class JobControlEndToEnd : public TmuxEditor {
 protected:
  // The pane's line settings, as stty reads them from its terminal.
  std::string pane_settings() {
    std::string tty = tmux("display -p -t e2e:0 '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    return run_command("stty -a -F " + tty);
  }

  bool cooked(const std::string& settings) {
    return settings.find(" icanon") != std::string::npos && settings.find(" echo ") != std::string::npos;
  }

  char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
  }

  // An interactive shell (with job control, as a user has it) in the pane,
  // and the editor started from it as a foreground job.
  void start_in_interactive_shell(const std::string& arguments) {
    ASSERT_TRUE(server.new_session("e2e", 100, 30, "env PS1=READY\\$ sh -i")) << "no tmux session";
    ASSERT_TRUE(wait_for("READY$")) << screen();
    literal("cd " + dir + " && env HOME=" + dir + "/home XDG_CONFIG_HOME=" + dir + "/home/.config " +
            std::string(VORNAK_BINARY_DIR) + "/vornak " + arguments);
    keys("Enter");
    ASSERT_TRUE(wait_for("VORNAK Version 1.00")) << screen();
  }

  // Waits until the pane's flags are as given; false after 10 s.
  bool wait_for_flags(const std::string& flags) {
    for (int i = 0; i < 500; ++i) {
      if (pane_flags() == flags) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(JobControlEndToEnd, StopGivesTheTerminalBackAndContinueTakesItAndRedraws) {
  std::ofstream(dir + "/NOTES.TXT") << "first line\n";
  start_in_interactive_shell("NOTES.TXT");
  ASSERT_TRUE(wait_for(" NOTES.TXT ")) << screen();
  const std::string taken = pane_flags();
  EXPECT_EQ(taken.substr(0, 11), "alternate 1") << taken;
  EXPECT_FALSE(cooked(pane_settings()));
  const pid_t pid = editor_pid();
  ASSERT_GT(pid, 0);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    EXPECT_TRUE(wait_for_flags("alternate 0 cursor 1 mouse 000 keypad 00 insert 0\n")) << pane_flags();
    EXPECT_TRUE(cooked(pane_settings())) << pane_settings();
    for (int i = 0; i < 500 && process_state(pid) != 'T'; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(process_state(pid), 'T');

    ASSERT_TRUE(wait_for("READY$")) << screen();  // the shell has its terminal
    literal("fg");
    keys("Enter");
    EXPECT_TRUE(wait_for_flags(taken)) << pane_flags();
    // The alternate screen comes back empty: what shows was drawn anew.
    EXPECT_TRUE(wait_for("VORNAK Version 1.00")) << screen();
    EXPECT_TRUE(wait_for("first line")) << screen();
    EXPECT_FALSE(cooked(pane_settings())) << pane_settings();
  }

  // Keys work as before.
  literal("Hi ");
  EXPECT_TRUE(wait_for("Hi first line")) << screen();
  // Gone before the scratch directory is (a hang-up would rescue the text there).
  kill(pid, SIGKILL);
  for (int i = 0; i < 500 && process_state(pid) != '?' && process_state(pid) != 'Z'; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace
