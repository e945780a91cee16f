// The receive sequences both drivers are tested with.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "link/link_receive.h"
#include "link/testing/calculator_session.h"

inline SentVariable real_number(const std::string& name) {
  return {0x00, name, {0x00, 0xFC, 0x10, 0x31, 0x41, 0x59, 0x26, 0x53, 0x58, 0x97}};
}

// A program too big for a file: the computer skips it.
inline SentVariable too_big(const std::string& name) {
  return {0x12, name, Bytes(33000, 0x20)};
}

// A peer that is no TI-85: its header declares less data than it sends.
inline SentVariable declares_less(const std::string& name) {
  return {0x12, name, Bytes(33000, 0x20), 10};
}

// A program whose length word promises a byte more than its data holds.
inline SentVariable program_length_too_long(const std::string& name) {
  SentVariable variable = program_variable(name, {'1', '2'});
  ++variable.data[0];
  return variable;
}

struct ReceiveCase {
  const char* label;
  std::vector<SentVariable> variables;
  int bad_headers = 0;
  int bad_data = 0;
  int result = LINK_OK;
  std::vector<std::string> taken;    // names received, in order
  std::vector<std::string> skipped;  // names the computer skipped
  int errors_asked = 0;
};

inline void PrintTo(const ReceiveCase& c, std::ostream* out) { *out << c.label; }

// The calculator's side of a case: what it uploads and which checksums go bad.
inline CalculatorSession upload_session(const ReceiveCase& c) {
  CalculatorSession session;
  session.upload.variables = c.variables;
  session.upload.bad_header_checksums = c.bad_headers;
  session.upload.bad_data_checksums = c.bad_data;
  return session;
}

inline std::vector<ReceiveCase> receive_cases() {
  return {
      {"OneProgram", {program_variable("PROG1", {'A', 0xD6, 'B'})}, 0, 0, LINK_OK, {"PROG1"}, {}, 0},
      {"ThreeVariablesOneTooBig",
       {program_variable("A", {'1'}), too_big("HUGE"), real_number("x")},
       0, 0, LINK_OK, {"A", "x"}, {"HUGE"}, 0},
      {"BackupRefused", {backup_variable(), program_variable("B", {})}, 0, 0, LINK_OK, {"B"}, {""}, 0},
      {"EndOfTransmissionOnly", {}, 0, 0, LINK_OK, {}, {}, 0},
      {"HeaderChecksumThenGood", {program_variable("P", {'Q'})}, 1, 0, LINK_OK, {"P"}, {}, 1},
      {"DataChecksumThenGood", {program_variable("P", {'Q'})}, 0, 2, LINK_OK, {"P"}, {}, 2},
      {"ChecksumNeverGood", {program_variable("P", {'Q'})}, 0, 99, LINK_CHECKSUM_FAILED, {}, {},
       TI_PACKET_RETRIES},
      {"NameTooLongForAFile",
       {program_variable("ABCDEFGHI", {'1'}), program_variable("B", {'2'})}, 0, 0, LINK_OK, {"B"},
       {"ABCDEFGHI"}, 0},
      {"DataLongerThanDeclared", {program_variable("A", {'1'}), declares_less("LIAR")}, 0, 0,
       LINK_DATA_NOT_DECLARED, {"A"}, {}, 0},
      {"ProgramLengthDisagrees", {program_length_too_long("BAD"), program_variable("B", {'2'})}, 0,
       0, LINK_OK, {"B"}, {}, 0},
  };
}

// What the computer received against what the case expects.
inline void expect_received(const ReceiveCase& c, const TiReceived& received) {
  std::vector<std::string> names;
  for (const TiVariable& variable : received.variables) names.push_back(variable.name);
  EXPECT_EQ(names, c.taken);
  for (const TiVariable& variable : received.variables) {
    for (const SentVariable& sent : c.variables) {
      if (sent.name == variable.name) {
        EXPECT_EQ(variable.type, sent.type);
        EXPECT_EQ(variable.data, sent.data) << variable.name;
      }
    }
  }
}
