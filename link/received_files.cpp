#include "link/received_files.h"

#include "platform/path_parts.h"
#include "ti85file/file_replace.h"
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

std::string free_file_path(const std::string& directory, const std::string& file_name,
                           bool (*taken)(const std::string& path)) {
  const auto free = [taken](const std::string& path) {
    return !path_exists(path) && !(taken && taken(path));
  };
  std::string path = path_joined(directory, file_name);
  if (free(path)) return path;
  const std::size_t dot = file_name.rfind('.');
  const std::string stem = dot == std::string::npos ? file_name : file_name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : file_name.substr(dot);
  for (int number = 2;; ++number) {
    path = path_joined(directory, stem + "-" + std::to_string(number) + extension);
    if (free(path)) return path;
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

