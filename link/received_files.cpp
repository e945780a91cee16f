#include "link/received_files.h"

#include "platform/path_parts.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_names.h"
#include "ti85file/variable_file.h"

std::string received_file_name(const TiVariable& variable) {
  return variable_file_name(variable.type, variable.name);
}

std::vector<std::uint8_t> received_file_image(const TiVariable& variable, FileClock clock) {
  return build_variable_image(variable.type, variable.name, variable.data.data(),
                              variable.data.size(), clock);
}

std::uint16_t save_received_variable(const TiVariable& variable, const std::string& path) {
  const std::vector<std::uint8_t> image = received_file_image(variable);
  // The receive refuses what does not fit a file, so this only guards.
  if (image.empty()) return WRITE_DISK_FULL;
  return replace_file_contents(path, image);
}

TiVariable free_variable(const TiVariable& variable, const std::string& directory,
                         std::string* path, bool (*taken)(const std::string& path)) {
  const auto free = [taken](const std::string& candidate) {
    return !path_exists(candidate) && !(taken && taken(candidate));
  };
  *path = path_joined(directory, received_file_name(variable));
  if (free(*path)) return variable;
  // The new name is the program's too: the file and the calculator call it
  // alike, and both copies can go back to the calculator side by side.
  TiVariable renamed = variable;
  for (unsigned number = 2;; ++number) {
    renamed.name = numbered_name(variable.name, number);
    if (is_reserved_in_any_case(renamed.name)) continue;
    *path = path_joined(directory, received_file_name(renamed));
    if (free(*path)) return renamed;
  }
}

std::vector<std::string> refused_lines(const TiReceived& received) {
  std::vector<std::string> lines;
  for (const TiRefused& refused : received.refused) {
    switch (refused.why) {
      case TiRefusal::Backup:
        lines.push_back("A backup cannot be received; skipped");
        break;
      case TiRefusal::TooBig:
        lines.push_back(refused.name + ": " + std::to_string(refused.size) +
                        " bytes, too big for a file; skipped");
        break;
      case TiRefusal::NameTooLong:
        lines.push_back(refused.name + ": name too long (" + std::to_string(refused.name.size()) +
                        " bytes, at most 8); skipped");
        break;
      case TiRefusal::BadProgramLength:
        lines.push_back(refused.name + ": its program length disagrees with its data; skipped");
        break;
    }
  }
  return lines;
}

