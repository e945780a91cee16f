#include "platform/io/serial_line.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int open_device(const std::string& device) {
  // Non-blocking so that a port without carrier does not hold the open.
  return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// /dev/ttyS0 to /dev/ttyS3 for index 0 to 3.
std::string serial_default_device(int index) {
  return "/dev/ttyS" + std::to_string(index);
}

}  // namespace

SerialPortTable serial_default_ports() {
  SerialPortTable table;
  for (int index = 0; index < SERIAL_PORT_COUNT; ++index) {
    table.devices[static_cast<std::size_t>(index)] = serial_default_device(index);
  }
  return table;
}

std::string serial_line_problem(const std::string& device) {
  const int fd = open_device(device);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENXIO:
      case ENODEV:
        return "not found";
      case EACCES:
      case EPERM:
        return "permission denied: add yourself to the dialout group";
      case EBUSY:
        return "busy: another program has it open";
      default:
        return std::strerror(errno);
    }
  }
  int bits = 0;
  const bool answers = ::ioctl(fd, TIOCMGET, &bits) == 0;
  ::close(fd);
  return answers ? std::string() : std::string("not a serial port");
}

bool serial_line_probe(const std::string& device) {
  return serial_line_problem(device).empty();
}

bool serial_line_open(const std::string& device, SerialLine& line) {
  const int fd = open_device(device);
  if (fd < 0) return false;
  int bits = 0;
  termios saved{};
  if (::ioctl(fd, TIOCMGET, &bits) != 0 || ::tcgetattr(fd, &saved) != 0) {
    ::close(fd);
    return false;
  }
  termios raw = saved;
  ::cfmakeraw(&raw);
  raw.c_cflag |= CLOCAL | CREAD;
  raw.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | HUPCL);
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
    ::close(fd);
    return false;
  }
  line.fd = fd;
  line.saved_termios = saved;
  line.saved_modem = bits;
  line.output_base = bits & ~(TIOCM_DTR | TIOCM_RTS);
  return true;
}

bool serial_line_set_outputs(const SerialLine& line, bool dtr, bool rts) {
  if (line.fd < 0) return false;
  int bits = line.output_base | (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  return ::ioctl(line.fd, TIOCMSET, &bits) == 0;
}

int serial_line_inputs(const SerialLine& line) {
  if (line.fd < 0) return -1;
  int bits = 0;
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
