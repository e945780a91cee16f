#include "environment/ports_file.h"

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

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// 0 to count - 1 for the prefix ("Com", "Lpt", any case) followed by a digit
// from 1 to count; -1 for any other key.
int key_number(std::string_view key, std::string_view prefix, int count) {
  if (key.size() != prefix.size() + 1) return -1;
  if (!equal_ignoring_case(key.substr(0, prefix.size()), prefix)) return -1;
  const char digit = key.back();
  if (digit < '1' || digit > '0' + count) return -1;
  return digit - '1';
}

// Calls entry(number, value) for every line whose key is one of the prefix's
// ports; value is trimmed and not empty.
template <typename Entry>
void for_each_port_entry(std::string_view text, std::string_view prefix, int count, Entry&& entry) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const int number = key_number(trimmed(line.substr(0, equals)), prefix, count);
    if (number < 0) continue;
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (!value.empty()) entry(number, value);
  }
}

struct PortsFileLook {
  std::string distrust;  // why it is not used; empty when it may be
  std::string text;      // read only when it may be used
};

// The file checked is the file read: one descriptor for both. No file (or
// none that opens as a regular file) is no distrust and no text.
PortsFileLook look_at_ports_file(const XdgVariables& variables, bool read_text) {
  PortsFileLook look;
  const std::string path = ports_file_path(variables);
  if (path.empty()) return look;
  OpenFault fault = OpenFault::NONE;
  const int fd = open_regular_file(path, &fault);
  if (fd < 0) return look;
  look.distrust = distrust_of_open(path, fd);
  if (look.distrust.empty() && read_text) {
    bool more = false;
    read_at_most(fd, PORTS_FILE_LIMIT, &look.text, &more);  // a read error keeps what came before it
  }
  ::close(fd);
  return look;
}

}  // namespace

std::string ports_file_path(const XdgVariables& variables) {
  const std::string directory = configuration_directory(variables);
  return directory.empty() ? std::string() : directory + "/ports";
}

std::string ports_file_distrust(const XdgVariables& variables) {
  return look_at_ports_file(variables, false).distrust;
}

std::string read_ports_file(const XdgVariables& variables) {
  return look_at_ports_file(variables, true).text;
}

void serial_apply_ports_file(std::string_view text, SerialPortTable& table) {
  for_each_port_entry(text, "Com", SERIAL_PORT_COUNT, [&](int port, std::string_view value) {
    // Commands are for printers; a serial port is a device.
    if (value.front() != '|') table.devices[static_cast<std::size_t>(port)] = std::string(value);
  });
}

void printer_apply_ports_file(std::string_view text, PrinterPortTable& table) {
  for_each_port_entry(text, "Lpt", PRINTER_PORT_COUNT, [&](int port, std::string_view value) {
    PrinterPortTarget& target = table.ports[static_cast<std::size_t>(port)];
    if (value.front() == '|') {
      const std::string_view command = trimmed(value.substr(1));
      if (command.empty()) return;
      target.command = std::string(command);
      target.device.clear();
    } else {
      target.device = std::string(value);
      target.command.clear();
    }
  });
}

SerialPortTable serial_load_ports(const XdgVariables& variables) {
  SerialPortTable table = serial_default_ports();
  serial_apply_ports_file(read_ports_file(variables), table);
  return table;
}

PrinterPortTable printer_load_ports(const XdgVariables& variables) {
  PrinterPortTable table = printer_default_ports();
  printer_apply_ports_file(read_ports_file(variables), table);
  return table;
}
