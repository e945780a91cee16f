// Test fixture: a scratch directory holding data files made up by a test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct ScratchDirectory {
  std::filesystem::path path;

  ScratchDirectory() {
    static int serial = 0;
    path = std::filesystem::temp_directory_path() /
           ("vornak-menus-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
};

// The file bytes of `entries`, each followed by its zero byte.
inline std::string data_file(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) {
    bytes += entry;
    bytes += '\0';
  }
  return bytes;
}

// Entries "<prefix>0", "<prefix>1", ... for a table of `count` entries.
inline std::vector<std::string> numbered_entries(int count, const std::string& prefix) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) entries.push_back(prefix + std::to_string(i));
  return entries;
}
