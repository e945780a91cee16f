#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ti85file/program_file.h"

// Files of TI-85 variables of any type: the .85P layout with the variable's
// own type byte, comment type name and file extension. Link software also
// keeps several variables in one file (a group), entry after entry.

struct VariableKind {
  uint8_t type;
  const char* extension;  // ".85P"
  int comment_index;      // into the comment's type names
  const char* description;
};

inline constexpr uint8_t BACKUP_TYPE = 0x1D;

// The kind of a type byte; types the calculator does not define get ".85U"
// and the description "unknown type".
const VariableKind& variable_kind(uint8_t type);

// The file of one variable: signature, comment, the entry (header length,
// data length, type, name length, name, data length, data) and the checksum.
// Empty when the file would be PROGRAM_BUFFER_SIZE bytes or more (the reader
// could not take it back) or the name is longer than 8 bytes.
std::vector<uint8_t> build_variable_image(uint8_t type, std::string_view name,
                                          const uint8_t* data, size_t length,
                                          FileClock clock = local_file_date);

// The largest variable that build_variable_image takes under a name of this
// length.
size_t max_variable_length(size_t name_length);

// One variable of a file, as its entry holds it.
struct FileVariable {
  uint8_t type = 0;
  std::string name;               // TI-85 codes, as stored
  std::span<const uint8_t> data;  // for a program: its length word and bytes
};

// Every variable of a variable file in memory, in order: the checks of
// check_image_section, then each entry (header length, data length, type,
// name length, name, data length again, data) must lie inside the data
// section and the last end where it ends, else READ_BAD_FORMAT; the
// variables before the first bad entry are in out even then. The data spans
// point into image.
uint16_t read_file_variables(std::span<const uint8_t> image, std::vector<FileVariable>* out);

// The file a variable goes to: its name with every character that is not a
// letter or digit made '_' (an empty name "VAR"), and its kind's extension.
std::string variable_file_name(uint8_t type, std::string_view name);
