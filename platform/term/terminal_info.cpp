#include "platform/term/terminal_info.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"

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
    const std::size_t end = value.find('>', at);
    if (end == std::string::npos) break;
    value.erase(at, end - at + 1);
  }
  return value;
}

struct Key {
  int key = VK_NONE;
  int modifiers = 0;
};

// Keys named by a capability of their own.
struct NamedKey {
  const char* capability;
  Key key;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"kich1", {VK_INS, 0}},         {"kdch1", {VK_DEL, 0}},         {"khome", {VK_HOME, 0}},
    {"kend", {VK_END, 0}},          {"kpp", {VK_PGUP, 0}},          {"knp", {VK_PGDN, 0}},
    {"kcuu1", {VK_UP, 0}},          {"kcud1", {VK_DOWN, 0}},        {"kcub1", {VK_LEFT, 0}},
    {"kcuf1", {VK_RIGHT, 0}},       {"kent", {VK_ENTER, 0}},        {"kIC", {VK_INS, MOD_SHIFT}},
    {"kDC", {VK_DEL, MOD_SHIFT}},   {"kHOM", {VK_HOME, MOD_SHIFT}}, {"kEND", {VK_END, MOD_SHIFT}},
    {"kPRV", {VK_PGUP, MOD_SHIFT}}, {"kNXT", {VK_PGDN, MOD_SHIFT}}, {"kri", {VK_UP, MOD_SHIFT}},
    {"kind", {VK_DOWN, MOD_SHIFT}}, {"kLFT", {VK_LEFT, MOD_SHIFT}}, {"kRIT", {VK_RIGHT, MOD_SHIFT}},
    {"kcbt", {VK_TAB, MOD_SHIFT}},
};

// xterm's entries number the function keys in groups of twelve, one group
// per set of modifiers, in this order.
constexpr int XTERM_GROUPS[] = {0,       MOD_SHIFT,          MOD_CTRL, MOD_SHIFT | MOD_CTRL,
                                MOD_ALT, MOD_SHIFT | MOD_ALT};
constexpr int HIGHEST_FUNCTION_KEY = 63;

enum class Numbering {
  Twelve,       // kf1 to kf12 only (screen)
  XtermGroups,  // kf13 carries a modifier: xterm, Konsole, VTE, st, tmux
  Vt220,        // F11 to F20 are the shifted F1 to F10: rxvt-unicode, the Linux console
};

// A modifier written into the string: xterm's CSI 1 ; 2 P, Konsole's SS3 2 P.
bool carries_modifier(const std::string& s) {
  return s.find(';') != std::string::npos ||
         (s.size() > 3 && s[0] == '\x1b' && s[1] == 'O' && s[2] >= '0' && s[2] <= '9');
}

// The key kfN stands for (VK_NONE: none of ours).
Key function_key(int n, Numbering numbering) {
  switch (numbering) {
    case Numbering::XtermGroups: {
      const std::size_t group = static_cast<std::size_t>(n - 1) / 12;
      if (group >= std::size(XTERM_GROUPS)) return {};
      return {VK_F1 + (n - 1) % 12, XTERM_GROUPS[group]};
    }
    case Numbering::Vt220:
      if (n <= 10) return {VK_F1 + n - 1, 0};
      if (n <= 20) return {VK_F1 + n - 11, MOD_SHIFT};
      return {};
    case Numbering::Twelve:
      break;
  }
  return n <= 12 ? Key{VK_F1 + n - 1, 0} : Key{};
}

std::vector<TerminalKey> read_keys() {
  std::vector<TerminalKey> keys;
  auto add = [&keys](const char* capability, Key key) {
    TerminalKey own;
    read_string(capability, &own.bytes);
    if (own.bytes.empty() || key.key == VK_NONE) return;
    own.key = key.key;
    own.modifiers = key.modifiers;
    keys.push_back(std::move(own));
  };
  for (const NamedKey& named : NAMED_KEYS) add(named.capability, named.key);
  std::string kf13;
  read_string("kf13", &kf13);
  const Numbering numbering = kf13.empty()             ? Numbering::Twelve
                              : carries_modifier(kf13) ? Numbering::XtermGroups
                                                       : Numbering::Vt220;
  for (int n = 1; n <= HIGHEST_FUNCTION_KEY; ++n)
    add(("kf" + std::to_string(n)).c_str(), function_key(n, numbering));
  return keys;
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
  info.inserts_chars = is("ich", "\x1b[%p1%d@");
  info.deletes_chars = is("dch", "\x1b[%p1%dP");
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
  read_string("smkx", &info.keypad_on);
  read_string("rmkx", &info.keypad_off);
  info.keypad_on = without_padding(info.keypad_on);
  info.keypad_off = without_padding(info.keypad_off);
  info.keys = read_keys();
  del_curterm(cur_term);
  cur_term = nullptr;
  return info;
}
