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

// Why a program name cannot be used on the calculator, or nullptr when it
// can. The calculator's rule: a letter, then letters and digits (A-Z, a-z,
// 0-9), at most 8 of them, and not one of its reserved names (compared in
// upper case, so sin is refused as SIN is).
constexpr const char* PROGRAM_NAME_EMPTY = "Program Name Missing";
constexpr const char* PROGRAM_NAME_TOO_LONG =
    "Program Name Too Long\n(a program name has at most 8 characters)";
constexpr const char* PROGRAM_NAME_BAD_CHARACTER =
    "Bad Program Name\n(a letter, then letters or digits: A-Z, a-z, 0-9)";
constexpr const char* PROGRAM_NAME_RESERVED = "Reserved File Name";
const char* problem_with_program_name(std::string_view name);

// The same for the program name a program file's path gives
// (program_name_for).
const char* program_name_problem(std::string_view path);

// A variable's name with number at its end, the name shortened where the
// whole would pass MAX_PROGRAM_NAME_LENGTH: ("GREEK", 2) gives GREEK2,
// ("PROGRAMS", 10) PROGRA10.
std::string numbered_name(std::string_view name, unsigned number);

constexpr size_t RESERVED_NAME_COUNT = 199;

// 1 when name (upper case, no directory or extension) equals one of the
// calculator's reserved names byte for byte, 0 otherwise.
int is_reserved_name(std::string_view name);
// The same for a name in any case, as the calculator keeps it (sin as SIN).
bool is_reserved_in_any_case(std::string_view name);
