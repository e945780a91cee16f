#pragma once

#include <cstddef>
#include <string_view>

// File names the file dialogs accept, and program names the calculator keeps
// for itself.

constexpr int FILE_NAME_VALID = 0;
constexpr int FILE_NAME_INVALID = 1;
constexpr size_t MAX_FILE_NAME_PART = 8;
constexpr size_t MAX_FILE_EXTENSION = 4;  // the dot included

// FILE_NAME_VALID (0) when text is a usable file name, FILE_NAME_INVALID (1)
// when not: it begins with a space, its name part (after the last '/', before
// the last dot) is longer than 8 characters, or its extension (from that dot)
// longer than 4. Directories may be of any length. Wildcards are allowed.
int is_valid_file_name(std::string_view text);

constexpr size_t RESERVED_NAME_COUNT = 199;

// 1 when name (upper case, no directory or extension) equals one of the
// calculator's reserved names byte for byte, 0 otherwise.
int is_reserved_name(std::string_view name);
