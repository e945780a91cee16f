// Files that hold several variables: the groups and backups link software
// makes. Such a file is never written over: the editor opens each program in
// a window of its own, as a new file beside it, and --text prints each
// program under a header line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct GroupProgram {
  std::string name;           // the variable's name, TI-85 codes
  std::vector<uint8_t> text;  // TI-85 codes, when code is READ_OK
  uint16_t code = 0;          // the reader's result for this program
};

struct GroupOther {
  uint8_t type = 0;
  std::string name;  // TI-85 codes
};

struct FileGroup {
  std::vector<GroupProgram> programs;  // in the file's order
  std::vector<GroupOther> others;      // the variables that are not programs
  std::size_t variables() const { return programs.size() + others.size(); }
};

// The variables of a variable file's bytes, each program's text read; the
// reader's result for the file (READ_OK, or why it is no variable file). On
// READ_BAD_FORMAT the group holds the variables before the bad entry.
uint16_t read_file_group(std::span<const uint8_t> bytes, FileGroup* group);

// True when a file of this name is a group by its kind (.85g, the g in
// either case), whatever it holds.
bool is_group_file_name(std::string_view name);

// A file opened as a group: one of two or more variables, or one named as a
// group.
bool opens_as_group(const FileGroup& group, std::string_view path);

// "X (real number), L1 (real list)": the variables that are not programs,
// their names as name_text gives them.
std::string other_variables_text(const FileGroup& group,
                                 std::string (*name_text)(std::string_view name));
