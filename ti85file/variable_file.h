#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ti85file/program_file.h"

// Files of one TI-85 variable of any type: the .85P layout with the
// variable's own type byte, comment type name and file extension.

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

// One variable of a file, pointing into the file's bytes.
struct FileVariable {
  uint8_t type = 0;
  std::span<const uint8_t> name;
  std::span<const uint8_t> data;  // for a program: the program-length word and the program
};

// The variables of a file of one variable or a group file (several entries
// in one data section), checked as read_program_image checks a program file:
// READ_BAD_HEADER for another signature, READ_BAD_CHECKSUM, READ_BAD_FORMAT
// when the length is not 57 + D or the entries do not fill the data section
// exactly, else READ_OK with *out holding them in file order. Never reads
// outside image.
uint16_t read_file_variables(std::span<const uint8_t> image, std::vector<FileVariable>* out);
