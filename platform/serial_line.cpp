#include "platform/serial_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t PORTS_FILE_LIMIT = 64 * 1024;

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// 0 to 3 for "Com1" to "Com4" in any case, else -1.
int port_of_key(std::string_view key) {
  if (key.size() != 4 || lower(key[0]) != 'c' || lower(key[1]) != 'o' || lower(key[2]) != 'm') {
    return -1;
  }
  if (key[3] < '1' || key[3] > '0' + SERIAL_PORT_COUNT) return -1;
  return key[3] - '1';
}

int open_device(const std::string& device) {
  // Non-blocking so that a port without carrier does not hold the open.
  return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

std::string serial_default_device(int index) {
  return "/dev/ttyS" + std::to_string(index);
}

SerialPortTable serial_default_ports() {
  SerialPortTable table;
  for (int index = 0; index < SERIAL_PORT_COUNT; ++index) {
    table.devices[static_cast<std::size_t>(index)] = serial_default_device(index);
  }
  return table;
}

std::string serial_ports_path(const char* xdg_config_home, const char* home) {
  // Relative values of XDG_CONFIG_HOME are to be ignored.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return std::string(xdg_config_home) + "/vornak/ports";
  }
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config/vornak/ports";
  return {};
}

void serial_apply_ports_file(std::string_view text, SerialPortTable& table) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const int port = port_of_key(trim(line.substr(0, equals)));
    if (port < 0) continue;
    const std::string_view value = trim(line.substr(equals + 1));
    if (value.empty() || value.front() == '|') continue;
    table.devices[static_cast<std::size_t>(port)] = std::string(value);
  }
}

SerialPortTable serial_load_ports(const char* xdg_config_home, const char* home) {
  SerialPortTable table = serial_default_ports();
  const std::string path = serial_ports_path(xdg_config_home, home);
  if (path.empty()) return table;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return table;
  std::string text(PORTS_FILE_LIMIT, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  serial_apply_ports_file(text, table);
  return table;
}

bool serial_line_probe(const std::string& device) {
  const int fd = open_device(device);
  if (fd < 0) return false;
  int bits = 0;
  const bool answers = ::ioctl(fd, TIOCMGET, &bits) == 0;
  ::close(fd);
  return answers;
}

bool serial_line_open(const std::string& device, SerialLine& line) {
  const int fd = open_device(device);
  if (fd < 0) return false;
  int bits = 0;
  termios saved{};
  // Both reads come before any change, since what they return is all that a restore has to go on.
  if (::ioctl(fd, TIOCMGET, &bits) != 0 || ::tcgetattr(fd, &saved) != 0) {
    ::close(fd);
    return false;
  }
  termios raw = saved;
  ::cfmakeraw(&raw);
  // CLOCAL makes the kernel ignore carrier, which may be absent on this wiring.
  raw.c_cflag |= CLOCAL | CREAD;
  // CRTSCTS would let the driver move RTS by itself, and HUPCL would drop the lines on close.
  raw.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | HUPCL);
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
    ::close(fd);
    return false;
  }
  // Filled in only after every step worked, so a failed open leaves the caller's line untouched.
  line.fd = fd;
  line.saved_termios = saved;
  line.saved_modem = bits;
  line.output_base = bits & ~(TIOCM_DTR | TIOCM_RTS);
  return true;
}

bool serial_line_set_outputs(const SerialLine& line, bool dtr, bool rts) {
  if (line.fd < 0) return false;
  // TIOCMSET replaces the whole set of bits, so the others are sent along from output_base. With
  // dtr true and rts false, DTR is raised and RTS is dropped in one call.
  int bits = line.output_base | (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  return ::ioctl(line.fd, TIOCMSET, &bits) == 0;
}

int serial_line_inputs(const SerialLine& line) {
  if (line.fd < 0) return -1;
  int bits = 0;
  // -1 cannot be confused with a reading, which lies between 0 and 3.
  if (::ioctl(line.fd, TIOCMGET, &bits) != 0) return -1;
  return ((bits & TIOCM_DSR) ? SERIAL_DSR : 0) | ((bits & TIOCM_CTS) ? SERIAL_CTS : 0);
}

void serial_line_restore(SerialLine& line) {
  const int fd = line.fd;
  if (fd < 0) return;
  line.fd = -1;  // first, so a signal arriving meanwhile does not restore twice
  int bits = line.saved_modem;
  ::ioctl(fd, TIOCMSET, &bits);
  ::tcsetattr(fd, TCSANOW, &line.saved_termios);
  ::close(fd);
}
