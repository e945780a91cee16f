#include "platform/terminal_kind.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::map<std::string, std::string> g_environment;

const char* lookup(const char* name) {
  auto it = g_environment.find(name);
  return it == g_environment.end() ? nullptr : it->second.c_str();
}

TEST(TerminalKind, TermNamesTheTerminalBeforeInheritedVariables) {
  struct Case {
    std::map<std::string, std::string> environment;
    TerminalKind kind;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-kitty"}}, TerminalKind::Kitty},
      {{{"TERM", "rxvt-unicode-256color"}}, TerminalKind::RxvtUnicode},
      {{{"TERM", "st-256color"}}, TerminalKind::St},
      {{{"TERM", "stterm-256color"}}, TerminalKind::St},
      {{{"TERM", "steam"}}, TerminalKind::Unknown},
      {{{"TERM", "linux"}}, TerminalKind::LinuxConsole},
      {{{"TERM", "screen.xterm-256color"}}, TerminalKind::Screen},
      // tmux answers for the terminal around it, whatever TERM says.
      {{{"TERM", "xterm-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, TerminalKind::Tmux},
      // xterm started from a kitty window: its own TERM counts.
      {{{"TERM", "rxvt-unicode"}, {"KITTY_WINDOW_ID", "1"}}, TerminalKind::RxvtUnicode},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, TerminalKind::Vte},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "221202"}}, TerminalKind::Konsole},
      {{{"TERM", "xterm-256color"}, {"ALACRITTY_WINDOW_ID", "1"}}, TerminalKind::Alacritty},
      {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, TerminalKind::Xterm},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, TerminalKind::WezTerm},
      {{{"TERM", "xterm-256color"}}, TerminalKind::Unknown},
      {{}, TerminalKind::Unknown},
  };
  for (const Case& c : cases) {
    g_environment = c.environment;
    const std::string term = c.environment.count("TERM") ? c.environment.at("TERM") : "";
    EXPECT_EQ(terminal_kind(lookup), c.kind) << term << " (" << c.environment.size() << " variables)";
  }
}

}  // namespace
