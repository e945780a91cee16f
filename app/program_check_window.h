// Search, Check Program: the front program window checked for what would
// stop it on the calculator, and what the check found in a list window
// beside it, a document window of its own (the Window menu and F6 reach it).
// Its first line is the program's size on the calculator; Enter on a
// finding moves the program window's cursor there.
#pragma once

#include <string>

#include "platform/kit/basic_types.h"

// The list window's help topic.
inline constexpr const char* CHECK_LIST_TOPIC = "CheckList";

// ID_CHECKPROGRAM: checks the program window in front, or the one whose
// findings are in front, and shows (or refreshes) its list window.
void check_front_program();

// The finding of the program window's cursor line after a check, as the
// status line shows it ("error: there is no Lbl TOPP in the program"); ""
// when the line has none, the program was not checked, or its text has
// changed since.
std::string checked_finding_at_cursor(Window program_window);

// The list window of the program window's check, or nullptr.
Window program_check_window(Window program_window);
bool is_program_check_window(Window window);

// A program window closes: its findings go with it.
void close_program_check(Window program_window);
// Releases what the list windows still open own (the kit is shutting down).
void release_program_checks();
