#include "platform/io/ports_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/io/regular_file.h"
#include "platform/path_parts.h"

namespace {

constexpr std::size_t PORTS_FILE_LIMIT = 64 * 1024;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "mode 0666" as ls would not say it, but as chmod takes it.
std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Who besides the user could change what the ports file says.
std::string distrust_of(const std::string& what, const struct stat& info) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) {
    return what + "\nbelongs to another user (uid " + std::to_string(info.st_uid) + ", mode " +
           mode_text(info.st_mode) + "):\nits ports are not used";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return what + "\nis writable by others (mode " + mode_text(info.st_mode) +
           "):\nits ports are not used";
  }
  return {};
}

// Why the ports file open on fd, or its directory, is not to be trusted.
std::string distrust_of_open(const std::string& path, int fd) {
  const std::string unchecked =
      "The ports file\n" + path + "\ncannot be checked: its ports are not used";
  struct stat file_info {};
  if (::fstat(fd, &file_info) != 0) return unchecked;
  const std::string directory(path_directory(path));
  struct stat directory_info {};
  if (::stat(directory.c_str(), &directory_info) != 0) return unchecked;
  if (const std::string why = distrust_of("The ports file\n" + path, file_info); !why.empty()) return why;
  return distrust_of("The ports file's directory\n" + directory, directory_info);
}

}  // namespace

std::string ports_file_path(const char* xdg_config_home, const char* home) {
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return std::string(xdg_config_home) + "/vornak/ports";
  }
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config/vornak/ports";
  return {};
}

namespace {

std::string ports_file_distrust(const std::string& path) {
  OpenFault fault = OpenFault::NONE;
  const int fd = open_regular_file(path, &fault);
  if (fd < 0) return {};
  std::string why = distrust_of_open(path, fd);
  ::close(fd);
  return why;
}

}  // namespace

std::string ports_file_distrust(const char* xdg_config_home, const char* home) {
  const std::string path = ports_file_path(xdg_config_home, home);
  return path.empty() ? std::string() : ports_file_distrust(path);
}

std::string read_ports_file(const char* xdg_config_home, const char* home) {
  const std::string path = ports_file_path(xdg_config_home, home);
  if (path.empty()) return {};
  OpenFault fault = OpenFault::NONE;
  const int fd = open_regular_file(path, &fault);
  if (fd < 0) return {};
  // The file checked is the file read: one descriptor for both.
  std::string text;
  if (distrust_of_open(path, fd).empty()) {
    bool more = false;
    read_at_most(fd, PORTS_FILE_LIMIT, &text, &more);  // a read error keeps what came before it
  }
  ::close(fd);
  return text;
}

std::string_view ports_file_trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

int ports_file_key_number(std::string_view key, std::string_view prefix, int count) {
  if (key.size() != prefix.size() + 1) return -1;
  if (!equal_ignoring_case(key.substr(0, prefix.size()), prefix)) return -1;
  const char digit = key.back();
  if (digit < '1' || digit > '0' + count) return -1;
  return digit - '1';
}
