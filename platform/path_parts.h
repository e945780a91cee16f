// The parts of a path that file functions and messages need.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

// The directory part: "." when the path has none, "/" for a file in the root.
inline std::string_view path_directory(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

// The name after the last slash.
inline std::string_view path_file_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// directory/name, with no slash doubled; the name alone for no directory.
inline std::string path_joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// True when anything has this name, a link that leads nowhere included.
inline bool path_exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}
