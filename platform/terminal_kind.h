// Which terminal emulator the editor runs in, as far as its environment
// tells: each terminal names itself in TERM or in a variable of its own. A
// terminal started from another inherits the other's variables, so TERM's
// own names count first.
#pragma once

#include <string>
#include <string_view>

enum class TerminalKind {
  Unknown,
  Xterm,
  Kitty,
  Alacritty,
  RxvtUnicode,
  St,
  Mlterm,
  Konsole,
  Vte,  // GNOME Terminal, xfce4-terminal, Tilix and the other VTE terminals
  WezTerm,
  Foot,
  ITerm2,
  Tmux,
  Screen,
  LinuxConsole,
};

namespace terminal_kind_detail {

struct NamedKind {
  std::string_view prefix;  // of TERM, or a variable's name
  TerminalKind kind;
};

// TERM values the terminals set for themselves (st's "st-256color", kitty's
// "xterm-kitty"); a plain "xterm-256color" names no one.
constexpr NamedKind kTermPrefixes[] = {
    {"xterm-kitty", TerminalKind::Kitty}, {"alacritty", TerminalKind::Alacritty},
    {"rxvt-unicode", TerminalKind::RxvtUnicode}, {"rxvt", TerminalKind::RxvtUnicode},
    {"st-", TerminalKind::St},  {"stterm", TerminalKind::St}, {"st", TerminalKind::St},
    {"mlterm", TerminalKind::Mlterm}, {"konsole", TerminalKind::Konsole},
    {"wezterm", TerminalKind::WezTerm}, {"foot", TerminalKind::Foot},
    {"tmux", TerminalKind::Tmux}, {"screen", TerminalKind::Screen},
    {"linux", TerminalKind::LinuxConsole},
};

// Variables a terminal sets in the shells it starts.
constexpr NamedKind kVariables[] = {
    {"KITTY_WINDOW_ID", TerminalKind::Kitty}, {"ALACRITTY_WINDOW_ID", TerminalKind::Alacritty},
    {"ALACRITTY_SOCKET", TerminalKind::Alacritty}, {"KONSOLE_VERSION", TerminalKind::Konsole},
    {"VTE_VERSION", TerminalKind::Vte},  {"MLTERM", TerminalKind::Mlterm},
    {"WEZTERM_EXECUTABLE", TerminalKind::WezTerm}, {"XTERM_VERSION", TerminalKind::Xterm},
};

}  // namespace terminal_kind_detail

// getenv: the environment to read (std::getenv, or a test's).
inline TerminalKind terminal_kind(const char* (*getenv)(const char* name)) {
  using namespace terminal_kind_detail;
  // A multiplexer stands between the editor and the terminal, and answers
  // for it.
  if (getenv("TMUX")) return TerminalKind::Tmux;
  const char* term_value = getenv("TERM");
  const std::string_view term = term_value ? term_value : "";
  for (const NamedKind& k : kTermPrefixes) {
    // "st" alone, or "st-256color": not "stterm-..." nor "steam".
    if (k.prefix == "st" ? term == "st" : term.starts_with(k.prefix)) return k.kind;
  }
  if (const char* program = getenv("TERM_PROGRAM")) {
    const std::string_view p = program;
    if (p == "WezTerm") return TerminalKind::WezTerm;
    if (p == "iTerm.app") return TerminalKind::ITerm2;
  }
  for (const NamedKind& k : kVariables) {
    if (getenv(std::string(k.prefix).c_str())) return k.kind;
  }
  return TerminalKind::Unknown;
}

// The terminal's usual name ("kitty", "rxvt-unicode", "xterm"); "" for Unknown.
inline const char* terminal_kind_name(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::Unknown: return "";
    case TerminalKind::Xterm: return "xterm";
    case TerminalKind::Kitty: return "kitty";
    case TerminalKind::Alacritty: return "Alacritty";
    case TerminalKind::RxvtUnicode: return "rxvt-unicode";
    case TerminalKind::St: return "st";
    case TerminalKind::Mlterm: return "mlterm";
    case TerminalKind::Konsole: return "Konsole";
    case TerminalKind::Vte: return "a VTE terminal";
    case TerminalKind::WezTerm: return "WezTerm";
    case TerminalKind::Foot: return "foot";
    case TerminalKind::ITerm2: return "iTerm2";
    case TerminalKind::Tmux: return "tmux";
    case TerminalKind::Screen: return "screen";
    case TerminalKind::LinuxConsole: return "the Linux console";
  }
  return "";
}
