#include "platform/term/terminal_info.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace {

// Replaces *value with the capability's string when the entry has one.
void read_string(const char* name, std::string* value) {
  char* text = tigetstr(const_cast<char*>(name));
  if (text != nullptr && text != reinterpret_cast<char*>(-1))
    value->assign(text, std::strlen(text));
}

// Padding ($<5>) is for terminals of a slow line; the sequence is the same.
std::string without_padding(std::string value) {
  for (std::size_t at; (at = value.find("$<")) != std::string::npos;) {
    std::size_t end = value.find('>', at);
    if (end == std::string::npos) break;
    value.erase(at, end - at + 1);
  }
  return value;
}

}  // namespace

TerminalInfo load_terminal_info(const char* term, int fd) {
  TerminalInfo info;
  if (!term) term = std::getenv("TERM");
  // The Linux console and dumb terminals print what they do not know.
  if (!term || std::strcmp(term, "dumb") == 0 || std::strncmp(term, "linux", 5) == 0)
    info.xterm_keys = false;
  int error = 0;
  if (!term || setupterm(term, fd, &error) != OK) {
    // Not even terminfo knows "dumb": it still cannot place the cursor.
    if (term && std::strcmp(term, "dumb") == 0) info.cursor_addressing = false;
    return info;
  }
  info.known = true;
  // An entry without the capability (xterm-mono, vt100) has no colours.
  int colors = tigetnum(const_cast<char*>("colors"));
  info.colors = colors > 0 ? colors : 0;
  std::string cup;
  read_string("cup", &cup);
  info.cursor_addressing = !cup.empty();
  // An entry without smcup has no alternate screen: nothing to switch.
  info.enter_screen.clear();
  info.leave_screen.clear();
  read_string("smcup", &info.enter_screen);
  read_string("rmcup", &info.leave_screen);
  read_string("bel", &info.beep_sequence);
  // The screen writer writes these sequences itself, so it uses them only
  // where the entry names exactly them.
  auto is = [](const char* name, const char* wanted) {
    std::string value;
    read_string(name, &value);
    return without_padding(value) == wanted;
  };
  info.saves_cursor = is("sc", "\x1b" "7") && is("rc", "\x1b" "8");
  info.scroll_region =
      is("csr", "\x1b[%i%p1%d;%p2%dr") && is("ind", "\n") && is("ri", "\x1bM");
  info.scroll_by_count = info.scroll_region && is("indn", "\x1b[%p1%dS") && is("rin", "\x1b[%p1%dT");
  info.erases_in_background = tigetflag(const_cast<char*>("bce")) > 0;
  info.erases_chars = is("ech", "\x1b[%p1%dX");
  // An entry without acsc has no line drawing.
  info.line_drawing_on.clear();
  info.line_drawing_off.clear();
  info.line_drawing_chars.clear();
  read_string("smacs", &info.line_drawing_on);
  read_string("rmacs", &info.line_drawing_off);
  read_string("enacs", &info.line_drawing_enable);
  read_string("acsc", &info.line_drawing_chars);
  info.line_drawing_on = without_padding(info.line_drawing_on);
  info.line_drawing_off = without_padding(info.line_drawing_off);
  info.line_drawing_enable = without_padding(info.line_drawing_enable);
  del_curterm(cur_term);
  cur_term = nullptr;
  return info;
}
