// The link as one service under its two front ends, the editor's commands
// (link_ui/) and the command line (vornak --send, --receive, --capture): one
// step makes the port ready, and every transfer ends the keyboard watch and
// releases the wires afterwards, whatever its result. No window and no
// output of its own: each front end says the messages its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "link/link_receive.h"
#include "ti85file/variable_file.h"

enum class LinkPortFault {
  NONE,
  NOT_SELECTED,  // the port text names no port
  DISTRUSTED,    // others could change the ports file
  NOT_OPEN,      // no port is open
  NO_CABLE,      // both wires of the open port read low
};

struct LinkPortReadiness {
  LinkPortFault fault = LinkPortFault::NONE;
  std::string message;  // what is wrong, in words; empty when ready
  bool ready() const { return fault == LinkPortFault::NONE; }
};

// The step before every transfer: the ports file may be trusted, the port is
// open and a cable answers on it. Given a port text ("Com2", any case), that
// port is opened now (after the trust check, so a distrusted file touches no
// device); without one the port selected before, at start-up or by Comm
// Setup, is taken as it stands.
LinkPortReadiness link_prepare_port(const char* port_text = nullptr);

// The transfers on the prepared port (link_protocol.h, link_receive.h).
int link_send_image(const std::uint8_t* image, std::size_t length);
int link_send_variables(std::span<const FileVariable> variables);
int link_receive_variables(TiReceived& received);
int link_capture_screen(std::uint8_t picture[TI_SCREEN_BYTES], bool* checksum_ok);

// The open port as the user knows it: "Com4 (virtual link, port 1)".
std::string link_port_shown();
