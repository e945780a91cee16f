#include "environment/data_file_search.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path running_executable() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable;
}

std::vector<fs::path> data_file_roots(const fs::path& executable) {
  std::vector<fs::path> roots{fs::path(".")};
  if (!executable.empty()) {
    fs::path directory = executable.parent_path();
    roots.push_back(directory);
    roots.push_back((directory / ".." / "share" / "vornak").lexically_normal());
  }
  return roots;
}

std::vector<fs::path> data_file_roots() { return data_file_roots(running_executable()); }

fs::path find_data_file(std::initializer_list<const char*> names, const std::vector<fs::path>& roots) {
  for (const fs::path& root : roots) {
    for (const char* name : names) {
      fs::path candidate = root / name;
      std::error_code error;
      if (fs::exists(candidate, error)) return candidate;
    }
  }
  return {};
}
