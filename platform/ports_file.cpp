#include "platform/ports_file.h"

#include <cstdio>

#include "platform/regular_file.h"

namespace {

constexpr std::size_t PORTS_FILE_LIMIT = 64 * 1024;

// Counting '\r' as blank lets lines that end in CR LF trim to the same text as lines that end in
// LF.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ports_file_path(const char* xdg_config_home, const char* home) {
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return std::string(xdg_config_home) + "/vornak/ports";
  }
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config/vornak/ports";
  return {};
}

std::string read_ports_file(const char* xdg_config_home, const char* home) {
  const std::string path = ports_file_path(xdg_config_home, home);
  if (path.empty()) return {};
  std::FILE* file = fopen_regular(path);
  if (file == nullptr) return {};
  std::string text(PORTS_FILE_LIMIT, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

std::string_view ports_file_trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

int ports_file_key_number(std::string_view key, std::string_view prefix, int count) {
  if (key.size() != prefix.size() + 1) return -1;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(key[i]) != lower(prefix[i])) return -1;
  }
  const char digit = key.back();
  if (digit < '1' || digit > '0' + count) return -1;
  return digit - '1';
}
