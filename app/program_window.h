// Program windows: edit boxes holding one TI-85 program or text file, and the
// file commands New, Open, Save, Save As and Delete.
#pragma once

#include <string>

#include "platform/kit/basic_types.h"
#include "text_conversion/text_file.h"

// The title of a new window, which has no file yet.
inline constexpr const char* UN_NAMED = "Un-Named";

// The program window that last received a message, or nullptr.
Window current_program_window();
void clear_current_program_window();
// The file name of a program window ("" for a new window).
std::string program_file_name(Window window);
// The name the window's program goes by on the calculator, which Save over
// its file keeps and Send sends: the one its file held when it was read,
// else the name part of its file name in upper case ("" for a new window).
std::string window_program_name(Window window);
// The line ends a text window's file is written with: its file's own (LF
// for a new window).
LineEnds program_line_ends(Window window);

void new_program_window(Window application);
void open_program_dialog(Window application);
// Opens a file in a program window; "Un-Named" opens an empty new window. A
// file that cannot be read opens no window (the message names the file and
// the reason); with create_missing a file that does not exist opens an empty
// window with that name, to be created by Save. A file that has a window
// already (named any way) gets no second one: that window comes forward.
Window open_named_file(Window parent, const std::string& name, bool create_missing = false);
// The program window that holds the file at path (named any way), or nullptr.
Window program_window_of(const std::string& path);
// Reads a window's file into it again, as opening does (a file written
// under it, such as a program received): the text is then unchanged from the
// file. False, with the reason shown, when the file cannot be read; the
// window keeps its text.
bool reload_program_window(Window window);
void save_program_window(Window window);
void save_program_window_as(Window window);
void delete_program_file(Window window);

// Releases what program windows still open own (the kit is shutting down).
void release_program_windows();


// Starts the cascade of new windows again (tests).
void reset_cascade_position();


// True when the name ends in 8, 5 and P (the P in either case).
bool is_program_file_name(const std::string& name);
