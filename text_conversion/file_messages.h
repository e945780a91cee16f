// The messages the file commands show for the program-file reader's and
// writer's result codes.
#pragma once

// "Cannot Open File" ... "Bad File Format" for the reader's codes; "Bad File
// Format" for any other.
const char* read_error_text(int code);
// "Reserved File Name", "No such file or directory" ... "Disk Drive Full" for
// the writer's codes; "Unknown System Error" for any other.
const char* write_error_text(int code);

#include <string>

#include "platform/io/regular_file.h"

// Why a file could not be opened or read, naming it as the user gave it;
// lines are separated by '\n' (the command line prints them as one line).
// reader_code is a program reader result (READ_OK when the file could not be
// opened at all).
std::string open_fault_text(const std::string& name, OpenFault fault, int reader_code);

// Why a file could not be written (a writer result), naming the file: by its
// name, or by the whole path when the writer found no such file or path.
std::string write_fault_text(const std::string& path, int writer_code);

// The message on one line, for standard error.
std::string one_line(std::string message);
