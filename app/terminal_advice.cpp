#include "app/terminal_advice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"

namespace {

struct KindAdvice {
  TerminalKind kind;
  TerminalAdvice advice;
};

// Lines of at most 56 characters: the Keyboard Test shows them as they are.
constexpr KindAdvice kAdvice[] = {
    {TerminalKind::Xterm,
     {"",
      "xterm takes it with XTerm*allowWindowOps: true in\n"
      "~/.Xresources (then xrdb -merge ~/.Xresources)."}},
    {TerminalKind::Kitty,
     {"kitty takes Shift+Ctrl+A, H, G and others for itself:\n"
      "clear_all_shortcuts yes, or map ctrl+shift+a no_op,\n"
      "in ~/.config/kitty/kitty.conf frees them.",
      "kitty takes it."}},
    {TerminalKind::Alacritty,
     {"Alacritty 0.11 sends them as Ctrl+letter; 0.13 and\n"
      "later report them. Shift+Ctrl+C, V, F, B are its own.",
      "Alacritty takes it."}},
    {TerminalKind::RxvtUnicode,
     {"rxvt-unicode's ISO 14755 mode turns Shift+Ctrl+A into\n"
      "Ctrl+J: URxvt.iso14755: false and URxvt.iso14755_52:\n"
      "false in ~/.Xresources; it still sends Ctrl+letter.",
      "rxvt-unicode ignores it: use its own selection."}},
    {TerminalKind::St,
     {"st sends them as Ctrl+letter; Shift+Ctrl+C, V, Y are\n"
      "its own.",
      "st ignores it: use its own selection."}},
    {TerminalKind::Mlterm,
     {"mlterm sends them as Ctrl+letter.",
      "mlterm ignores it: use its own selection."}},
    {TerminalKind::Konsole,
     {"Konsole takes Shift+Ctrl+P (Print) and others: Settings,\n"
      "Configure Keyboard Shortcuts frees them; the rest\n"
      "arrive as Ctrl+letter.",
      "Konsole ignores it: use its own selection."}},
    {TerminalKind::Vte,
     {"VTE terminals take Shift+Ctrl+A, T, F1 and Ctrl+Insert\n"
      "(their Preferences, Shortcuts free them) and send the\n"
      "rest as Ctrl+letter.",
      "VTE terminals ignore it: use their own selection."}},
    {TerminalKind::WezTerm, {"", "WezTerm takes it."}},
    {TerminalKind::Foot, {"", "foot takes it."}},
    {TerminalKind::ITerm2,
     {"iTerm2 reports them with Profiles, Keys, \"Report\n"
      "modifiers using CSI u\".",
      "iTerm2 takes it with \"Applications in terminal may\n"
      "access clipboard\" (General, Selection)."}},
    {TerminalKind::Tmux,
     {"tmux passes them on with set -s extended-keys on, from\n"
      "a terminal that reports them.",
      "tmux takes it with set -s set-clipboard on, and hands\n"
      "it to a terminal that takes it."}},
    {TerminalKind::Screen,
     {"screen sends them as Ctrl+letter.", "screen ignores it."}},
    {TerminalKind::LinuxConsole,
     {"The Linux console sends them as Ctrl+letter.",
      "The Linux console has no system clipboard."}},
};

constexpr TerminalAdvice kUnknown = {
    "",
    "kitty, Alacritty, WezTerm, foot, xterm (with\n"
    "allowWindowOps) and tmux (with set-clipboard on) take it."};

}  // namespace

const TerminalAdvice& terminal_advice(TerminalKind kind) {
  for (const KindAdvice& a : kAdvice) {
    if (a.kind == kind) return a.advice;
  }
  return kUnknown;
}

std::string shift_ctrl_question(TerminalKind kind) {
  std::string text = "Shift+Ctrl: press Shift+Ctrl+A to see how it arrives.";
  const char* known = terminal_advice(kind).shift_ctrl;
  if (*known) text += std::string("\n") + known;
  return text;
}

std::string shift_ctrl_verdict(TerminalKind kind, int key, int modifiers, const std::string& bytes) {
  char text[200];
  if (key >= 'A' && key <= 'Z' && modifiers == (MOD_SHIFT | MOD_CTRL)) {
    std::snprintf(text, sizeof text,
                  "Shift+Ctrl+%c arrived as such: this terminal sends\n"
                  "Shift+Ctrl keys distinctly.",
                  key);
    return text;
  }
  // ISO 14755 reads Shift+Ctrl+A as the start of a hexadecimal code: A, 0A
  // on release, which is Ctrl+J.
  if (kind == TerminalKind::RxvtUnicode && bytes == "\n") {
    return "Ctrl+J arrived: rxvt-unicode's ISO 14755 mode took\n"
           "Shift+Ctrl+A (URxvt.iso14755: false in ~/.Xresources\n"
           "turns it off). Meanwhile: Ctrl+K, then the letter.";
  }
  if (key >= 'A' && key <= 'Z' && modifiers == MOD_CTRL && bytes.size() == 1) {
    const char* why = terminal_advice(kind).shift_ctrl;
    std::snprintf(text, sizeof text,
                  "Ctrl+%c arrived as the plain byte %02X. If Shift was held,\n"
                  "this terminal drops it: use Ctrl+K, then the letter.",
                  key, static_cast<unsigned char>(bytes[0]));
    return *why ? std::string(text) + "\n" + why : std::string(text);
  }
  // Alt that sets the eighth bit (xterm without metaSendsEscape) arrives as a
  // character beyond ASCII, two bytes of UTF-8.
  if (key >= 0x80 && key <= 0xFF && modifiers == 0 && bytes.size() == 2 &&
      static_cast<unsigned char>(bytes[0]) >= 0xC2 && static_cast<unsigned char>(bytes[0]) <= 0xC3) {
    return "If Alt was held: this terminal sends Alt as the eighth\n"
           "bit (xterm: XTerm*metaSendsEscape: true mends it).\n"
           "Meanwhile: Esc, then the key.";
  }
  return "";
}

TerminalKind current_terminal_kind() {
  return terminal_kind([](const char* name) -> const char* { return std::getenv(name); });
}

void tell_system_clipboard_refused() {
  const std::string text =
      std::string("The terminal did not take the copied text onto\n"
                  "the system clipboard (it left the clipboard query\n"
                  "unanswered). Paste within VORNAK still has it.\n\n") +
      terminal_advice(current_terminal_kind()).clipboard +
      "\n\nOptions, System Clipboard stops sending it.";
  message_box("System Clipboard", text.c_str());
}
