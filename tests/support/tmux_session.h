// A private tmux server for the tests that need a real terminal: commands to
// it, the pane's screen as text, keys sent by name, waiting for a text.
#pragma once

#include <string>

// Standard output of a shell command.
std::string run_command(const std::string& command);
// A whole file, empty when it cannot be read.
std::string read_whole_file(const std::string& path);
// True when tmux is on the PATH (a test that needs it fails loudly without).
bool tmux_available();

struct TmuxServer {
  std::string socket;  // -L name, private to the test

  // One tmux command line (without the "tmux"), its output with stderr.
  std::string tmux(const std::string& args) const;
  // The pane of the target session as text.
  std::string screen(const std::string& target) const;
  // Key names as tmux send-keys takes them (M-f, C-S-a, Enter).
  void keys(const std::string& target, const std::string& names) const;
  // A detached session of cols x rows running the shell command, on a server
  // whose terminal passes Shift+Ctrl keys on (extended_keys "always") or not
  // ("off"). A server killed just before may still be going away: tries again
  // until the session is there; false when it never is.
  bool new_session(const std::string& target, int cols, int rows, const std::string& command,
                   const std::string& extended_keys = "always") const;
  // Waits up to seconds until the text is on (or, present false, off) the screen.
  bool wait_for(const std::string& target, const std::string& text, bool present = true,
                int seconds = 10) const;
};
