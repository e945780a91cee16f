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

fs::path find_data_file(const char* name, const std::vector<fs::path>& roots) {
  for (const fs::path& root : roots) {
    fs::path candidate = root / name;
    std::error_code error;
    // Whatever stands under the name is taken, so that an unreadable file in
    // the current directory is reported rather than silently passed over.
    if (fs::exists(candidate, error)) return candidate;
  }
  return {};
}
