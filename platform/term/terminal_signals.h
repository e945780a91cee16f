// The process-wide side of the terminal: the state that signal handlers need
// to put the terminal back, the flags they raise for the message loop, and
// the self-pipe that wakes a waiting poll. Everything a handler touches is
// preallocated; handlers only write(), tcsetattr() and raise().
#pragma once

#include <termios.h>

#include <cstddef>

// Installs the handlers (once) and an atexit restore.
void signals_install();

// The terminal to restore and how. restore_sequence is copied.
void signals_set_terminal(int input_fd, int output_fd, const termios* original,
                          const char* restore_sequence, std::size_t length);

// Whether the terminal is taken (raw mode and modes on) at the moment.
void signals_set_active(bool active);
bool signals_active();

// SIGINT and SIGQUIT ignored while the program owns the terminal, and given
// back their previous dispositions around a shell.
void signals_ignore_interrupts(bool ignore);

// The read end of the self-pipe: readable when a signal arrived.
int signals_wake_fd();
void signals_drain_wake();

bool signals_take_resize();
int signals_pending_hangup();  // SIGTERM, SIGHUP or 0

// SIGTSTP came while the terminal is taken: the loop gives it back, stops
// with signals_stop_now() and takes it again when it runs on.
bool signals_take_stop();
void signals_stop_now();
// SIGCONT came (after any stop, also one by SIGSTOP): the terminal may have
// been changed meanwhile.
bool signals_take_continued();

// Runs the hangup handler with every further SIGHUP and SIGTERM held back,
// restores the terminal and ends the process by the first signal. Does not
// return.
[[noreturn]] void signals_finish_hangup(int signal_number);

// True while the hangup handler runs (nested polls must not wait).
bool signals_in_hangup();

// Raises the hangup path for a terminal that went away without a signal
// (read returned end of file).
void signals_note_hangup();
