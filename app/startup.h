// Start-up, the message loop and shutdown.
#pragma once

#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"

constexpr const char* APPLICATION_NAME = "VORNAK";
constexpr const char* APPLICATION_TITLE = "VORNAK Version 1.00";

// Runs the editor on a backend until the application window has closed. The
// link hooks are the caller's: link_install before the backend takes the
// terminal, link_remove after the terminal is given back.
int run_editor(int argc, char** argv, const Backend& backend);

// The steps of start-up before the message loop, and of shutdown after it,
// for tests that drive the loop themselves.
bool start_editor(int argc, char** argv, const Backend& backend);
void finish_editor();

// The terminal's locale is not UTF-8 (before start_editor): the system
// clipboard gets the text form in ASCII, and a note at start says that the
// calculator's characters need a UTF-8 locale.
void set_terminal_utf8(bool utf8);
inline constexpr const char* LOCALE_NOTE = "Calculator characters need a UTF-8 locale";
