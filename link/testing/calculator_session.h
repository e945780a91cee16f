// The calculator's side of a transfer it starts (the user pressed XMIT) or
// of a screen request, packet by packet, independent of the wires: the
// simulated calculator of the serial tests and the one on the cable
// library's virtual link both run it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/testing/bytes.h"

struct SentVariable {
  std::uint8_t type = 0x12;
  std::string name;
  Bytes data;  // for a program: the .85P data part
  // The size its header states, where it lies about the data (a peer that is
  // no TI-85); empty: the data's own size.
  std::optional<std::size_t> declared_size = std::nullopt;
};

struct CalculatorUpload {
  std::vector<SentVariable> variables;
  int bad_header_checksums = 0;  // the first headers sent go out with a wrong checksum
  int bad_data_checksums = 0;    // the same for data packets
  Bytes screen = Bytes(1024, 0);
  bool bad_screen_checksum = false;
  // On the virtual link: only this many bytes of the first packet go out,
  // then nothing (a calculator that stops mid-packet). 0: the whole packet.
  std::size_t cut_first_packet = 0;
};

struct CalculatorSession {
  CalculatorUpload upload;
  // --- observed
  std::vector<SentVariable> taken;   // variables the computer sent
  std::vector<std::string> skipped;  // names the computer answered with skip
  int errors_asked = 0;              // ERR packets from the computer
  bool done = false;
  bool quit = false;  // the computer sent skip with a reason other than 2
  // --- state
  std::size_t index = 0;
  int phase = 0;
  Bytes last_sent;
};

// A program variable: the data part of a .85P file holding text in TI-85 codes.
SentVariable program_variable(const std::string& name, const Bytes& ti_text);
// A backup's header carries lengths and an address instead of a name.
SentVariable backup_variable();
// The program the link benchmarks move: 30,000 bytes of text.
SentVariable bench_program();
// Appends the variables of a variable file to out, as read_file_variables
// reads them (those before a bad entry too); false when it refuses the file.
bool file_variables(const Bytes& file, std::vector<SentVariable>& out);

// The packets the calculator sends first when the user presses XMIT: the
// first variable's header, or the end of transmission when there is none.
Bytes session_start(CalculatorSession& session);
// The packets it sends in answer to one packet of the computer. Variables
// the computer sends are taken (acknowledged, cleared to send, kept in taken)
// up to its end of transmission.
std::vector<Bytes> session_answer(CalculatorSession& session, const Bytes& packet);

// Packets from the computer that carry data and a checksum.
bool computer_packet_carries_data(std::uint8_t command);
