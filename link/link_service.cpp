#include "link/link_service.h"

#include "environment/ports_file.h"
#include "link/comm_setup.h"
#include "link/link_driver.h"
#include "link/link_protocol.h"
#include "link/send_program.h"

namespace {

LinkPortReadiness fault(LinkPortFault kind, std::string message) { return {kind, std::move(message)}; }

// Whatever the transfer's result, the port is left at rest.
int at_rest_after(int result) {
  link_unwatch_keys();
  link_release_lines();
  return result;
}

}  // namespace

LinkPortReadiness link_prepare_port(const char* port_text) {
  int index = -1;
  if (port_text != nullptr) {
    index = comm_port_index(port_text);
    if (index < 0) {
      return fault(LinkPortFault::NOT_SELECTED, send_message_text(SEND_MSG_NO_PORT_SELECTED, 0) +
                                                    " ('" + port_text +
                                                    "'; the ports are Com1 to Com4)");
    }
  }
  // A ports file others could change names no device to use.
  if (std::string distrust = ports_file_distrust(); !distrust.empty()) {
    return fault(LinkPortFault::DISTRUSTED, std::move(distrust));
  }
  if (index >= 0) link_open_port(index + 1);
  if (!link_port_open()) {
    return fault(LinkPortFault::NOT_OPEN, send_port_message(SEND_MSG_NO_PORT, link_port_number()));
  }
  if (link_cable_present() != 0) {
    return fault(LinkPortFault::NO_CABLE, send_port_message(SEND_MSG_NO_HARDWARE, link_port_number()));
  }
  return {};
}

int link_send_image(const std::uint8_t* image, std::size_t length) {
  return at_rest_after(ti_send_image(image, length));
}

int link_send_variables(std::span<const FileVariable> variables) {
  return at_rest_after(ti_send_variables(variables));
}

int link_receive_variables(TiReceived& received) {
  return at_rest_after(ti_receive_variables(received));
}

int link_capture_screen(std::uint8_t picture[TI_SCREEN_BYTES], bool* checksum_ok) {
  return at_rest_after(ti_capture_screen(picture, checksum_ok));
}

std::string link_port_shown() {
  const int port = link_port_number();
  if (port < 1 || port > LINK_PORT_COUNT) return {};
  return std::string(COMM_PORT_NAMES[port - 1]) + " (" + link_port_label(port) + ")";
}
