// The demo program in a real terminal (tmux): keys typed there must reach the
// kit decoded, menus and accelerators must work, and the terminal must be
// back in its normal state after the program ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

// stty -a lists a setting as "icanon" when on and "-icanon" when off.
bool stty_on(const std::string& stty, const std::string& flag) {
  std::istringstream words(stty);
  std::string word;
  while (words >> word) {
    if (word == flag) return true;
  }
  return false;
}

class KitDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmux_available())
        << "tmux is missing: the terminal tests need it (apt-get install tmux)";
    server.socket = "vornak-term-" + std::to_string(getpid());
    ASSERT_FALSE(scratch.path().empty());
    dir = scratch.path().string();
    std::ofstream shell(dir + "/shell.sh");
    shell << "#!/bin/sh\nstty -a > " << dir << "/shell_stty.txt\n";
    shell.close();
    ASSERT_EQ(std::system(("chmod +x " + dir + "/shell.sh").c_str()), 0);
  }

  void TearDown() override {
    tmux("kill-server");
  }

  std::string tmux(const std::string& args) { return server.tmux(args); }

  // The demo in an 80x25 pane whose terminal reports modified keys; after it
  // ends the pane records stty -a and says so.
  void start_demo() {
    std::string command = "env COMSPEC=" + dir + "/shell.sh " + KIT_DEMO_PATH + "; stty -a > " +
                          dir + "/after.txt; echo DEMO-ENDED; sleep 60";
    tmux(
        "start-server \\; set -g extended-keys always \\; set -as terminal-features "
        "'xterm*:extkeys' \\; set -g default-terminal tmux-256color \\; new-session -d -x 80 "
        "-y 25 -s demo '" +
        command + "'");
    ASSERT_TRUE(wait_for("Ready")) << screen();
  }

  std::string screen() { return server.screen("demo"); }
  std::string pane(const std::string& format) {
    std::string s = tmux("display -p -t demo '" + format + "'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  bool wait_for(const std::string& text, bool present = true) {
    return server.wait_for("demo", text, present);
  }

  void keys(const std::string& names) { server.keys("demo", names); }

  // Sends a key and waits until the status bar names what arrived.
  void expect_key(const std::string& tmux_key, const std::string& shown) {
    keys(tmux_key);
    EXPECT_TRUE(wait_for(shown)) << tmux_key << " should show " << shown << "\n" << screen();
    keys("Escape");  // a key in between, so the next expectation cannot match early
    EXPECT_TRUE(wait_for("Key Esc")) << screen();
  }

  ScratchDirectory scratch{"vornak-term"};
  std::string dir;
  TmuxServer server;
};

TEST_F(KitDemoTest, KeysMenusAndTheTerminalAfterwards) {
  start_demo();
  // While it runs: alternate screen, SGR button-event mouse reports.
  EXPECT_EQ(pane("#{alternate_on}"), "1");
  EXPECT_EQ(pane("#{mouse_sgr_flag}"), "1");
  EXPECT_EQ(pane("#{mouse_button_flag}"), "1");

  // A menu opens with Alt+letter and closes with Esc.
  keys("M-f");
  ASSERT_TRUE(wait_for("Exit")) << screen();
  keys("Escape");
  ASSERT_TRUE(wait_for("Exit", false)) << screen();

  // Accelerators.
  const std::pair<const char*, const char*> accelerators[] = {
      {"M-v", "Command ID_SAVE"},          {"S-Delete", "Command ID_CUT"},
      {"C-Insert", "Command ID_COPY"},     {"S-Insert", "Command ID_PASTE"},
      {"Delete", "Command ID_DELETETEXT"}, {"F3", "Command ID_SEARCHNEXT"},
  };
  for (const auto& [key, shown] : accelerators) {
    keys(key);
    EXPECT_TRUE(wait_for(shown)) << key << "\n" << screen();
  }

  // The calculator-character keys arrive as themselves.
  const std::pair<const char*, const char*> modified[] = {
      {"C-S-a", "Key Shift+Ctrl+A"},
      {"C-S-t", "Key Shift+Ctrl+T"},
      {"M-S-a", "Key Shift+Alt+A"},
      {"M-S-y", "Key Shift+Alt+Y"},
      {"M-S-F1", "Key Shift+Alt+F1"},
      {"M-S-F10", "Key Shift+Alt+F10"},
      {"C-S-F1", "Key Shift+Ctrl+F1"},
      {"C-S-F3", "Key Shift+Ctrl+F3"},
      {"M-S-0", "Key Shift+Alt+0"},
      {"M-S-2", "Key Shift+Alt+2"},
      {"M-S-3", "Key Shift+Alt+3"},
      {"M-S-=", "Key Shift+Alt+="},
      {"M-S-,", "Key Shift+Alt+,"},
      {"M-S-.", "Key Shift+Alt+."},
      {"F2", "Key F2"},
      {"F4", "Key F4"},
      {"C-c", "Key Ctrl+C"},
      {"C-z", "Key Ctrl+Z"},
      {"C-F4", "Key Ctrl+F4"},
  };
  for (const auto& [key, shown] : modified) expect_key(key, shown);

  // A click on the menu bar's first title opens that menu.
  keys("-H 1b 5b 3c 30 3b 33 3b 32 4d 1b 5b 3c 30 3b 33 3b 32 6d");
  EXPECT_TRUE(wait_for("Exit")) << screen();
  keys("Escape");
  ASSERT_TRUE(wait_for("Exit", false)) << screen();

  // Resizing re-lays the screen: the status bar moves to the new last row.
  tmux("resize-window -t demo -x 90 -y 30");
  keys("F2");
  ASSERT_TRUE(wait_for("Key F2")) << screen();
  std::string rows = screen();
  std::size_t last_line = rows.rfind('\n', rows.size() - 2);
  EXPECT_NE(rows.find("Key F2", last_line == std::string::npos ? 0 : last_line), std::string::npos)
      << rows;

  keys("M-x");
  ASSERT_TRUE(wait_for("DEMO-ENDED")) << screen();
  std::string after = read_whole_file(dir + "/after.txt");
  for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost"})
    EXPECT_TRUE(stty_on(after, flag)) << flag << "\n" << after;
  EXPECT_EQ(pane("#{alternate_on}"), "0");
  EXPECT_EQ(pane("#{cursor_flag}"), "1");
  EXPECT_EQ(pane("#{mouse_sgr_flag}"), "0");
  EXPECT_EQ(pane("#{mouse_button_flag}"), "0");
  EXPECT_EQ(pane("#{wrap_flag}"), "1");
  EXPECT_EQ(screen().find("Kit Demo"), std::string::npos) << screen();
}

TEST_F(KitDemoTest, DosShellGetsANormalTerminal) {
  start_demo();
  keys("M-f");
  ASSERT_TRUE(wait_for("Exit")) << screen();
  keys("s");
  // The shell (a script here) ran in a cooked terminal, then the demo came back.
  auto start = std::chrono::steady_clock::now();
  while (read_whole_file(dir + "/shell_stty.txt").empty() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::string during = read_whole_file(dir + "/shell_stty.txt");
  for (const char* flag : {"icanon", "echo", "isig"})
    EXPECT_TRUE(stty_on(during, flag)) << flag << "\n" << during;
  ASSERT_TRUE(wait_for("Kit Demo")) << screen();
  EXPECT_EQ(pane("#{alternate_on}"), "1");
  expect_key("C-S-a", "Key Shift+Ctrl+A");
  keys("M-x");
  ASSERT_TRUE(wait_for("DEMO-ENDED")) << screen();
}

}  // namespace
