#include "platform/term/terminal_info.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace {

std::string string_capability(const char* name, const char* fallback) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return fallback;
  return value;
}

}  // namespace

TerminalInfo load_terminal_info(const char* term, int fd) {
  TerminalInfo info;
  if (!term) term = std::getenv("TERM");
  // The Linux console and dumb terminals print what they do not know.
  if (!term || std::strcmp(term, "dumb") == 0 || std::strncmp(term, "linux", 5) == 0)
    info.xterm_keys = false;
  info.enter_screen = "\x1b[?1049h";
  info.leave_screen = "\x1b[?1049l";
  info.beep_sequence = "\a";
  int error = 0;
  if (!term || setupterm(term, fd, &error) != OK) return info;
  info.known = true;
  int colors = tigetnum(const_cast<char*>("colors"));
  info.colors = colors > 0 ? colors : 8;
  info.enter_screen = string_capability("smcup", "");
  info.leave_screen = string_capability("rmcup", "");
  info.beep_sequence = string_capability("bel", "\a");
  del_curterm(cur_term);
  cur_term = nullptr;
  return info;
}
