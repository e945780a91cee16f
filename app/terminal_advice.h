// What the editor tells its user about the terminal it runs in: which keys
// the terminal keeps for itself or changes, and whether Copy reaches the
// system clipboard there, each with the setting that mends it.
#pragma once

#include <string>

#include "platform/terminal_kind.h"

struct TerminalAdvice {
  // What becomes of Shift+Ctrl with a letter, and the setting that frees the
  // keys the terminal takes; "" where they arrive.
  const char* shift_ctrl;
  // Whether the terminal puts Copy's text on the system clipboard (OSC 52),
  // and how to turn that on.
  const char* clipboard;
};

const TerminalAdvice& terminal_advice(TerminalKind kind);

// What the Keyboard Test says of a key that came while it asked for
// Shift+Ctrl+A in this kind of terminal (key, modifiers and bytes as it got
// them): how it arrived, the likely cause and the way round; "" for a key
// that tells nothing about it.
std::string shift_ctrl_verdict(TerminalKind kind, int key, int modifiers, const std::string& bytes);

// What it says before any key: the key it asks for, and what this terminal
// is known to do with it (so that a key that never arrives is explained).
std::string shift_ctrl_question(TerminalKind kind);

// The terminal of this process's environment.
TerminalKind current_terminal_kind();

// Shown once, on the first Copy the terminal did not take.
void tell_system_clipboard_refused();
