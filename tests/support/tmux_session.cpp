/*
 * Drives tmux through shell commands and reads back what they print. Each TmuxServer method builds
 * a command line that names the server's own socket, and run_command executes it. A test starts
 * with new_session, sends keys, then polls with wait_for, because the pane changes some time after
 * the keys are sent.
 */
#include "tests/support/tmux_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

std::string run_command(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool tmux_available() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// The empty configuration file keeps the user's own tmux settings from changing what a test sees.
std::string TmuxServer::tmux(const std::string& args) const {
  return run_command("tmux -L " + socket + " -f /dev/null " + args + " 2>&1");
}

std::string TmuxServer::screen(const std::string& target) const {
  return tmux("capture-pane -p -t " + target);
}

void TmuxServer::keys(const std::string& target, const std::string& names) const {
  tmux("send-keys -t " + target + " " + names);
}

bool TmuxServer::new_session(const std::string& target, int cols, int rows,
                             const std::string& command, const std::string& extended_keys) const {
  // Up to 50 tries, 100 ms apart. The options come before new-session so that its first pane
  // already has them. The command is put in single quotes, so it must hold none itself.
  for (int attempt = 0; attempt < 50; ++attempt) {
    tmux("start-server \\; set -g extended-keys " + extended_keys +
         " \\; set -as terminal-features 'xterm*:extkeys' \\; set -g default-terminal "
         "tmux-256color \\; new-session -d -x " +
         std::to_string(cols) + " -y " + std::to_string(rows) + " -s " + target + " '" + command +
         "'");
    // run_command returns output and not the exit status, so success is turned into a printed
    // word.
    if (run_command("tmux -L " + socket + " has-session -t " + target +
                    " >/dev/null 2>&1 && echo up") == "up\n") {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool TmuxServer::wait_for(const std::string& target, const std::string& text, bool present,
                          int seconds) const {
  const auto start = std::chrono::steady_clock::now();
  // With seconds at 0 the screen is never looked at and the result is false.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
    if ((screen(target).find(text) != std::string::npos) == present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}
