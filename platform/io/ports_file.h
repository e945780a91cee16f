// The ports file, ~/.config/vornak/ports (or $XDG_CONFIG_HOME/vornak/ports):
// lines "Com2 = /dev/ttyUSB0" or "Lpt1 = |lp -d office -o raw" that name the
// device or command behind a port. '#' starts a comment line.
#pragma once

#include <string>
#include <string_view>

// The file's path; empty when neither variable gives one (a relative
// XDG_CONFIG_HOME is ignored, as the XDG rules say).
std::string ports_file_path(const char* xdg_config_home, const char* home);

// The file's text (at most 64 KiB), or empty when it cannot be read or
// cannot be trusted (below): its commands would run with the user's rights.
std::string read_ports_file(const char* xdg_config_home, const char* home);

// Why the ports file at path is not used, naming the file (or its directory)
// and its mode: when either is writable by anyone but the user, or is owned
// by someone other than the user or root. Empty when it may be used, or when
// there is no such file.
std::string ports_file_distrust(const char* xdg_config_home, const char* home);

// Calls entry(number, value) for every line whose key is the prefix ("Com",
// "Lpt", any case) followed by a digit from 1 to count; number counts from 0,
// value is trimmed and not empty.
template <typename Entry>
void for_each_port_entry(std::string_view text, std::string_view prefix, int count, Entry&& entry);

// The parts of a line, for the template above.
std::string_view ports_file_trim(std::string_view text);
int ports_file_key_number(std::string_view key, std::string_view prefix, int count);

template <typename Entry>
void for_each_port_entry(std::string_view text, std::string_view prefix, int count, Entry&& entry) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = ports_file_trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const int number = ports_file_key_number(ports_file_trim(line.substr(0, equals)), prefix, count);
    if (number < 0) continue;
    const std::string_view value = ports_file_trim(line.substr(equals + 1));
    if (!value.empty()) entry(number, value);
  }
}
