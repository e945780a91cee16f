// The real vornak binary in a real terminal: a private tmux server with a
// pane of its own, a scratch HOME and working directory, keys sent by name
// and the screen read as text.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_session.h"

class TmuxEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmux_available())
        << "tmux is missing: the end-to-end tests need it (apt-get install tmux)";
    char pattern[] = "/tmp/vornak-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    socket = "vornak-e2e-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    server.socket = socket;
    std::filesystem::create_directories(dir + "/home/.config/vornak");
  }

  void TearDown() override {
    tmux("kill-server");
    std::filesystem::remove_all(dir);
  }

  std::string tmux(const std::string& args) { return server.tmux(args); }

  // Starts vornak with the arguments (a shell word list) in dir; when it ends
  // the pane records `stty -a` in dir/after.txt and shows VORNAK-ENDED.
  // binary: another vornak than the build's (an installed one).
  void start(const std::string& arguments, int cols = 100, int rows = 30,
             const std::string& binary = std::string(VORNAK_BINARY_DIR) + "/vornak") {
    // A UTF-8 locale whatever the test's: the editor follows it.
    std::string command = "cd " + dir + " && env LC_ALL=C.UTF-8 HOME=" + dir +
                          "/home XDG_CONFIG_HOME=" + dir + "/home/.config " + binary + " " +
                          arguments + "; stty -a > " + dir +
                          "/after.txt; echo VORNAK-ENDED; sleep 600";
    std::ofstream(dir + "/run.sh") << command << "\n";
    ASSERT_TRUE(server.new_session("e2e", cols, rows, "sh " + dir + "/run.sh", extended_keys))
        << "no tmux session";
    ASSERT_TRUE(wait_for("VORNAK Version 1.00")) << screen();
  }

  std::string screen() { return server.screen("e2e"); }

  bool wait_for(const std::string& text, bool present = true, int seconds = 10) {
    return server.wait_for("e2e", text, present, seconds);
  }

  // Key names as tmux send-keys takes them (M-f, C-S-a, Enter, "literal text" with -l).
  void keys(const std::string& names) { server.keys("e2e", names); }
  void literal(const std::string& text) { tmux("send-keys -t e2e -l '" + text + "'"); }

  std::string pane_flags() {
    return tmux(
        "display -p -t e2e:0 'alternate #{alternate_on} cursor #{cursor_flag} mouse "
        "#{mouse_any_flag}#{mouse_sgr_flag}#{mouse_button_flag} keypad "
        "#{keypad_flag}#{keypad_cursor_flag} insert #{insert_flag}'");
  }

  // The editor's process: the child of the pane's shell.
  pid_t editor_pid() {
    std::string pane = tmux("display -p -t e2e:0 '#{pane_pid}'");
    std::string path = "/proc/" + std::to_string(std::stoi(pane)) + "/task/" +
                       std::to_string(std::stoi(pane)) + "/children";
    std::ifstream children(path);
    pid_t pid = 0;
    children >> pid;
    return pid;
  }

  std::string read_file(const std::string& name) { return read_whole_file(dir + "/" + name); }

  // Reads dir/name until `done` holds for its bytes or `seconds` have
  // passed; the bytes last read.
  std::string wait_for_file(const std::string& name,
                            const std::function<bool(const std::string&)>& done,
                            int seconds = 10) {
    const auto start = std::chrono::steady_clock::now();
    std::string bytes = read_file(name);
    while (!done(bytes) && std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      bytes = read_file(name);
    }
    return bytes;
  }

  // Waits until dir/name differs from `before`; false when it has not
  // changed within `seconds`.
  bool wait_for_change(const std::string& name, const std::string& before, int seconds = 10) {
    return wait_for_file(
               name, [&before](const std::string& bytes) { return bytes != before; }, seconds) !=
           before;
  }

  // An example program of the source tree copied into dir under the name `to`.
  void copy_example(const std::string& name, const std::string& to) {
    std::filesystem::copy_file(std::filesystem::path(VORNAK_SOURCE_DIR) / "examples" / name,
                               std::filesystem::path(dir) / to);
  }

  std::string dir, socket;
  TmuxServer server;
  // tmux's extended-keys for the next start(): "always" passes Shift+Ctrl
  // keys on; "off" is a terminal that sends them as plain control bytes.
  std::string extended_keys = "always";
};
