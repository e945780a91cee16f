#include "link/testing/calculator_session.h"

#include <algorithm>

#include "ti85file/variable_file.h"

namespace {

enum Phase : int {
  IDLE = 0,
  SENT_HEADER,  // waiting for the acknowledge, then clear to send or skip
  SENT_DATA,    // waiting for the acknowledge of the data
  SENT_END,     // waiting for the acknowledge of the end of transmission
  SENT_SCREEN,
};

constexpr std::uint8_t ID = 0x85;

Bytes data_packet(std::uint8_t command, const Bytes& data, bool bad_checksum) {
  Bytes packet = {ID, command};
  append_le16(packet, data.size());
  packet.insert(packet.end(), data.begin(), data.end());
  std::uint16_t sum = sum_of(data);
  if (bad_checksum) sum = static_cast<std::uint16_t>(sum + 1);
  append_le16(packet, sum);
  return packet;
}

Bytes header_fields(const SentVariable& variable) {
  Bytes fields;
  append_le16(fields, variable.declared_size.value_or(variable.data.size()));
  fields.push_back(variable.type);
  if (variable.type == 0x1D) {
    // Three lengths and an address; nine bytes in all.
    for (int i = 0; i < 3; ++i) append_le16(fields, 0x100 * (i + 1));
    return fields;
  }
  fields.push_back(static_cast<std::uint8_t>(variable.name.size()));
  fields.insert(fields.end(), variable.name.begin(), variable.name.end());
  return fields;
}

Bytes control(std::uint8_t command) { return {ID, command, 0x00, 0x00}; }

Bytes next_header(CalculatorSession& s) {
  // Also true at once for an upload without variables, which then starts with the end packet.
  if (s.index >= s.upload.variables.size()) {
    s.phase = SENT_END;
    return control(0x92);
  }
  s.phase = SENT_HEADER;
  const bool bad = s.upload.bad_header_checksums > 0;
  // Each build uses up one wrong checksum. With a count of 1 the first header goes out wrong and
  // the rebuilt one, after a checksum error, goes out right.
  if (bad) --s.upload.bad_header_checksums;
  return data_packet(0x06, header_fields(s.upload.variables[s.index]), bad);
}

Bytes data_of_current(CalculatorSession& s) {
  const bool bad = s.upload.bad_data_checksums > 0;
  if (bad) --s.upload.bad_data_checksums;
  s.phase = SENT_DATA;
  return data_packet(0x15, s.upload.variables[s.index].data, bad);
}

}  // namespace

SentVariable program_variable(const std::string& name, const Bytes& ti_text) {
  SentVariable variable;
  variable.type = 0x12;
  variable.name = name;
  // The stored length counts the zero byte pushed next, so a text of four bytes gives 05 00 00 and
  // then the text.
  append_le16(variable.data, ti_text.size() + 1);
  variable.data.push_back(0x00);
  variable.data.insert(variable.data.end(), ti_text.begin(), ti_text.end());
  return variable;
}

SentVariable bench_program() {
  Bytes text(30000);
  // The bytes run from 0x20 to 0x79 and repeat every 90.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(0x20 + i % 90);
  return program_variable("BENCH", text);
}

SentVariable backup_variable() {
  SentVariable variable;
  variable.type = 0x1D;
  variable.data = Bytes(0x100, 0xAA);
  return variable;
}

bool file_variables(const Bytes& file, std::vector<SentVariable>& out) {
  std::vector<FileVariable> variables;
  const bool whole = read_file_variables(file, &variables) == READ_OK;
  for (const FileVariable& variable : variables) {
    out.push_back({variable.type, variable.name, Bytes(variable.data.begin(), variable.data.end())});
  }
  return whole;
}

bool computer_packet_carries_data(std::uint8_t command) {
  return command == 0x06 || command == 0x15 || command == 0x36;
}

Bytes session_start(CalculatorSession& session) {
  // The done flag and the observed lists are not reset here, so a finished session stays silent if
  // it is started again.
  session.index = 0;
  session.last_sent = next_header(session);
  return session.last_sent;
}

std::vector<Bytes> session_answer(CalculatorSession& s, const Bytes& packet) {
  if (packet.size() < 2 || s.done) return {};
  std::vector<Bytes> out;
  // Remembers the packet for a repeat. Acknowledgements are pushed straight into out, so they
  // never replace the packet that may be asked for again.
  auto send = [&](Bytes bytes) {
    s.last_sent = bytes;
    out.push_back(std::move(bytes));
  };
  switch (packet[1]) {
    case 0x5A:  // checksum error: the same packet again, built anew
      ++s.errors_asked;
      // Building anew, instead of repeating last_sent, is what lets the count of wrong checksums
      // run down.
      if (s.phase == SENT_HEADER) {
        send(next_header(s));
      } else if (s.phase == SENT_DATA) {
        send(data_of_current(s));
      } else if (!s.last_sent.empty()) {
        // Screen and end packets are repeated byte for byte, so a wrong screen checksum stays
        // wrong each time.
        out.push_back(s.last_sent);
      }
      break;
    case 0x56:
      // An acknowledge of a header changes nothing; the session goes on waiting for clear to send
      // or skip.
      if (s.phase == SENT_DATA) {
        ++s.index;
        send(next_header(s));
      } else if (s.phase == SENT_END || s.phase == SENT_SCREEN) {
        s.done = true;
      }
      break;
    case 0x09:  // clear to send
      // In other phases index may be past the last variable, and there would be no data to send.
      if (s.phase != SENT_HEADER) break;
      out.push_back(control(0x56));
      send(data_of_current(s));
      break;
    case 0x36: {
      out.push_back(control(0x56));
      // The reason is the first byte after the four-byte packet head. A packet without one counts
      // as reason 0, which quits.
      const std::uint8_t reason = packet.size() > 4 ? packet[4] : 0;
      if (reason != 2) {
        s.quit = true;
        s.done = true;
        break;
      }
      if (s.index < s.upload.variables.size()) s.skipped.push_back(s.upload.variables[s.index].name);
      ++s.index;
      send(next_header(s));
      break;
    }
    case 0x06:  // the computer sends a variable: take it
      if (packet.size() >= 10) {
        SentVariable variable;
        variable.type = packet[6];
        // The name is cut to the bytes between its start at 8 and the two checksum bytes: a
        // 15-byte packet leaves room for 5.
        variable.name.assign(packet.begin() + 8, packet.begin() + 8 + std::min<std::size_t>(packet[7], packet.size() - 10));
        s.taken.push_back(variable);
      }
      out.push_back(control(0x56));
      out.push_back(control(0x09));
      break;
    case 0x15:
      if (!s.taken.empty() && packet.size() >= 6) {
        // The data belongs to the variable whose header came last. Six bytes are the least that
        // hold the packet head and the checksum.
        s.taken.back().data.assign(packet.begin() + 4, packet.end() - 2);
      }
      out.push_back(control(0x56));
      break;
    case 0x92:
      out.push_back(control(0x56));
      s.done = true;
      break;
    case 0x6D:  // screen request
      out.push_back(control(0x56));
      s.phase = SENT_SCREEN;
      send(data_packet(0x15, s.upload.screen, s.upload.bad_screen_checksum));
      break;
    default:
      break;
  }
  return out;
}
