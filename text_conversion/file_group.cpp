#include "text_conversion/file_group.h"

#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

uint16_t read_file_group(std::span<const uint8_t> bytes, FileGroup* group) {
  std::vector<FileVariable> variables;
  const uint16_t code = read_file_variables(bytes, &variables);
  std::vector<uint8_t> buffer(PROGRAM_BUFFER_SIZE);
  for (const FileVariable& variable : variables) {
    if (variable.type != PROGRAM_TYPE) {
      group->others.push_back({variable.type, variable.name});
      continue;
    }
    GroupProgram program{variable.name, {}, READ_OK};
    std::size_t length = 0;
    program.code = read_program_data(variable.data, buffer.data(), &length);
    if (program.code == READ_OK)
      program.text.assign(buffer.begin(), buffer.begin() + static_cast<long>(length));
    group->programs.push_back(std::move(program));
  }
  return code;
}

bool is_group_file_name(std::string_view name) {
  return name.ends_with(".85g") || name.ends_with(".85G");
}

bool opens_as_group(const FileGroup& group, std::string_view path) {
  return group.variables() >= 2 || is_group_file_name(path);
}

std::string other_variables_text(const FileGroup& group,
                                 std::string (*name_text)(std::string_view name)) {
  std::string text;
  for (const GroupOther& other : group.others) {
    if (!text.empty()) text += ", ";
    text += name_text(other.name) + " (" + variable_kind(other.type).description + ")";
  }
  return text;
}
