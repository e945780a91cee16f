// The link driver's hardware on the serial devices of COM1 to COM4, as the
// ports file (or the defaults /dev/ttyS0 to /dev/ttyS3) names them. A port is
// present when its device opens and answers TIOCMGET.
#include "link/link_driver.h"
#include "platform/io/monotonic_clock.h"
#include "platform/io/serial_line.h"

namespace {

SerialLine open_line;

std::string device_of(int port) {
  return link_port_target(port).device;
}

bool serial_open_port(void*, int port) {
  if (!serial_line_open(device_of(port), open_line)) return false;
  serial_line_set_outputs(open_line, true, true);
  return true;
}

bool serial_port_listed(void*, int port) {
  return serial_line_probe(device_of(port));
}

void serial_restore_port(void*) {
  serial_line_restore(open_line);
}

void serial_write_control(void*, std::uint8_t control) {
  serial_line_set_outputs(open_line, (control & LINK_CONTROL_DTR) != 0,
                          (control & LINK_CONTROL_RTS) != 0);
}

std::uint8_t serial_read_status(void*) {
  const int inputs = serial_line_inputs(open_line);
  // A port that stops answering reads as both wires low: no cable, and
  // every wait runs into its time-out.
  if (inputs < 0) return 0;
  return static_cast<std::uint8_t>(((inputs & SERIAL_DSR) ? LINK_STATUS_DSR : 0) |
                                   ((inputs & SERIAL_CTS) ? LINK_STATUS_CTS : 0));
}

std::uint64_t serial_nanoseconds(void*) {
  return monotonic_nanoseconds();
}

void serial_sleep(void*, std::uint64_t nanoseconds) {
  monotonic_sleep(nanoseconds);
}

void serial_delay(void*, std::uint16_t counts) {
  monotonic_busy_wait(counts);
}

const LinkHardware SERIAL_HARDWARE = {
    nullptr,
    serial_open_port,
    serial_port_listed,
    serial_restore_port,
    serial_write_control,
    serial_read_status,
    serial_nanoseconds,
    serial_delay,
    serial_sleep,
};

}  // namespace

const LinkHardware& link_serial_hardware() {
  return SERIAL_HARDWARE;
}
