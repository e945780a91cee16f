#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// File names the file dialogs accept, and program names the calculator keeps
// for itself.

constexpr int FILE_NAME_VALID = 0;
constexpr int FILE_NAME_INVALID = 1;

// FILE_NAME_VALID (0) when text, as typed into a file dialog (a name, perhaps
// with directories before it, or a pattern), is a usable Unix path;
// FILE_NAME_INVALID (1) when it is empty, holds a control character, has a
// part between slashes longer than the system allows (NAME_MAX) or is longer
// than PATH_MAX. Case, spaces, dots and length up to those limits are the
// user's.
int is_valid_file_name(std::string_view text);

// The name part of a path: after the last '/', before the last dot.
std::string_view name_without_extension(std::string_view path);

// The program name a program file's path gives, as it is stored in the file
// and sent to the calculator: the name part (no directory, no extension) in
// upper case. The name on disk keeps its case.
std::string program_name_for(std::string_view path);

constexpr size_t MAX_PROGRAM_NAME_LENGTH = 8;

// Why a program file's path cannot give a program name, or nullptr when it
// can: the name part is empty, longer than 8 characters, does not start with
// a letter, or is reserved (compared in upper case, so sin.85P is refused as
// SIN is).
constexpr const char* PROGRAM_NAME_EMPTY = "Program Name Missing";
constexpr const char* PROGRAM_NAME_TOO_LONG =
    "Program Name Too Long\n(a program name has at most 8 characters)";
constexpr const char* PROGRAM_NAME_NOT_A_LETTER =
    "Bad Program Name\n(a program name starts with a letter)";
constexpr const char* PROGRAM_NAME_RESERVED = "Reserved File Name";
const char* program_name_problem(std::string_view path);

constexpr size_t RESERVED_NAME_COUNT = 199;

// 1 when name (upper case, no directory or extension) equals one of the
// calculator's reserved names byte for byte, 0 otherwise.
int is_reserved_name(std::string_view name);
