// The terminal backend of the window kit: shows the cell grid on the
// controlling terminal and reads keys and the mouse from it.
//
// Only one terminal backend exists at a time. While it is open the terminal
// is in raw mode (Ctrl-C, Ctrl-\ and Ctrl-Z arrive as keys), on the alternate
// screen, with mouse reporting, the keypad mode of the terminfo entry (smkx),
// xterm's metaSendsEscape and the extended keyboard modes on; all of it
// is undone on every way out: terminal_restore(), normal exit, SIGTERM and
// SIGHUP (after the hangup handler ran), and the crash signals SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE and SIGILL (restored with async-signal-safe writes,
// then the signal is raised again). SIGTSTP gives the terminal back before
// the process stops; when it runs on (SIGCONT) raw mode and the modes are
// taken again and everything is redrawn.
//
// Events: keys as basic_types.h describes them (typed characters as screen codes
// through the reverse display map); mouse presses, releases, drags (Move
// while a button is held), the wheel as presses of buttons 3 (up) and 4
// (down), and a second left press on the same cell within 300 ms as
// DoubleClick; InputType::Resize after SIGWINCH with the new size in row/col.
// A lone Esc arrives 50 ms after its byte.
#pragma once

#include <string>

#include "platform/kit/backend.h"

struct TerminalOptions {
  // Screen code -> Unicode for every cell; nullptr: code page 437.
  const char32_t* display_map = nullptr;
  // Unicode -> screen code for typed characters (-1: none, the character is
  // dropped); nullptr: the reverse of display_map.
  int (*screen_code_for)(char32_t ch) = nullptr;
  // Screen code -> what a cell shows where the locale is not UTF-8 and the
  // terminal can show neither the character nor a line-drawing form of it;
  // nullptr: '?'.
  const char32_t* stand_in_map = nullptr;
  // The terminal's file descriptors; -1: standard input and output when they
  // are a terminal, else /dev/tty.
  int input_fd = -1;
  int output_fd = -1;
};

// Takes over the terminal. On failure (no terminal) the result has no
// context and *error (when given) says why.
Backend terminal_backend(const TerminalOptions& options, std::string* error = nullptr);

// Restores the terminal and releases the backend (its functions must not be
// called afterwards); a new terminal_backend() may follow.
void terminal_close();

// Puts the terminal back as it was found. Safe to call more than once, from
// anywhere, also from a signal handler. The backend stays usable: its resume
// takes the terminal again.
void terminal_restore();

// Called on SIGTERM or SIGHUP, from the message loop (inside the backend's
// poll_event), not from the signal handler, so it may do any work: save the
// unsaved texts. It must not wait for input: on a hangup there is no user.
// When it returns the terminal is restored and the process ends by the
// first signal. It runs once, whatever the order and number of SIGHUP,
// SIGTERM and hang-ups seen by poll or read; further signals are held back
// until it has returned.
void terminal_set_hangup_handler(void (*handler)());
