#include "link/link_protocol.h"

#include <cstring>
#include <span>
#include <vector>

#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"

namespace {

constexpr std::size_t CHECKSUM_LENGTH = 2;

// The entry header h (data length, type, name length, name) for a name.
constexpr std::size_t ENTRY_HEADER_FIXED = 4;

// Low byte first: 0x34 0x12 gives 0x1234. It has no bounds check, so the position must already be
// known to lie inside the buffer.
std::uint16_t get_le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Sends one variable (already found ti_sendable).
int send_variable(const FileVariable& variable) {
  const std::size_t name_length = variable.name.size();
  const std::size_t header_length = ENTRY_HEADER_FIXED + name_length;
  const std::uint16_t data_length = static_cast<std::uint16_t>(variable.data.size());

  // Variable header: 05 06 h, then the data length, type, name length and
  // name, then the sum of those h bytes.
  std::uint8_t header[TI_PACKET_HEAD + ENTRY_HEADER_FIXED + TI_MAX_NAME + CHECKSUM_LENGTH];
  header[0] = TI_MACHINE_COMPUTER;
  header[1] = TI_VARIABLE_HEADER;
  write_le16(header + 2, static_cast<std::uint16_t>(header_length));
  write_le16(header + 4, data_length);
  header[6] = variable.type;
  header[7] = static_cast<std::uint8_t>(name_length);
  std::memcpy(header + 8, variable.name.data(), name_length);
  write_le16(header + 4 + header_length, checksum16(header + 4, header_length));
  int result = link_send(header, TI_PACKET_HEAD + header_length + CHECKSUM_LENGTH);
  if (result != LINK_OK) return result;

  if ((result = ti_read_reply()) != LINK_OK) return result;
  // The user at the calculator decides to accept, skip or quit: no time-out.
  if ((result = link_wait_activity()) != LINK_OK) return result;

  std::uint8_t reply[TI_PACKET_HEAD];
  if ((result = link_receive(reply, sizeof reply)) != LINK_OK) return result;
  switch (ti_classify_answer(reply)) {
    case TiAnswer::ClearToSend:
      break;
    case TiAnswer::SkipExit: {
      const std::size_t length = get_le16(reply + 2);
      if (length > TI_MAX_SKIP_DATA) return LINK_BAD_COMMAND;
      // Reason byte and checksum; neither the receive nor the sum is judged.
      link_receive(reply, length + CHECKSUM_LENGTH);
      ti_send_control(TI_ACKNOWLEDGE);
      const int outcome = ti_skip_result(reply[0]);
      if (outcome == LINK_CALC_SKIP) {
        if ((result = ti_send_control(TI_END_OF_TRANSMISSION)) != LINK_OK) return result;
        if ((result = ti_read_reply()) != LINK_OK) return result;
      }
      return outcome;
    }
    case TiAnswer::BadMachine:
      return LINK_BAD_MACHINE;
    case TiAnswer::BadCommand:
      return LINK_BAD_COMMAND;
  }

  if ((result = ti_send_control(TI_ACKNOWLEDGE)) != LINK_OK) return result;

  // Data: 05 15 d, then the d bytes, then their sum, as three blocks.
  std::uint8_t head[TI_PACKET_HEAD] = {TI_MACHINE_COMPUTER, TI_DATA};
  write_le16(head + 2, data_length);
  if ((result = link_send(head, sizeof head)) != LINK_OK) return result;
  if ((result = link_send(variable.data.data(), data_length)) != LINK_OK) return result;
  std::uint8_t checksum[CHECKSUM_LENGTH];
  write_le16(checksum, checksum16(variable.data.data(), data_length));
  if ((result = link_send(checksum, sizeof checksum)) != LINK_OK) return result;
  return ti_read_reply();
}

}  // namespace

bool ti_machine_accepted(std::uint8_t id) {
  return id == TI_MACHINE_CALCULATOR || id == TI_MACHINE_COMPUTER;
}

int ti_classify_reply(const std::uint8_t reply[TI_PACKET_HEAD]) {
  // The sender is judged before the command, so an unknown machine gives LINK_BAD_MACHINE whatever
  // it sent.
  if (!ti_machine_accepted(reply[0])) return LINK_BAD_MACHINE;
  if (reply[1] == TI_ACKNOWLEDGE) return LINK_OK;
  if (reply[1] == TI_ERROR) return LINK_CALC_ERROR;
  return LINK_BAD_COMMAND;
}

TiAnswer ti_classify_answer(const std::uint8_t packet[TI_PACKET_HEAD]) {
  if (!ti_machine_accepted(packet[0])) return TiAnswer::BadMachine;
  if (packet[1] == TI_CLEAR_TO_SEND) return TiAnswer::ClearToSend;
  if (packet[1] == TI_SKIP_EXIT) return TiAnswer::SkipExit;
  return TiAnswer::BadCommand;
}

int ti_skip_result(std::uint8_t reason) {
  // Any reason other than skip counts as exit.
  return reason == TI_REASON_SKIP ? LINK_CALC_SKIP : LINK_CALC_EXIT;
}

bool ti_sendable(const FileVariable& variable) {
  return variable.name.size() <= TI_MAX_NAME && variable.data.size() <= 0xFFFF;
}

int ti_send_control(std::uint8_t command) {
  // A bare head: length zero, and no checksum follows.
  const std::uint8_t packet[TI_PACKET_HEAD] = {TI_MACHINE_COMPUTER, command, 0x00, 0x00};
  return link_send(packet, sizeof packet);
}

int ti_read_reply() {
  std::uint8_t reply[TI_PACKET_HEAD];
  const int result = link_receive(reply, sizeof reply);
  if (result != LINK_OK) return result;
  return ti_classify_reply(reply);
}

int ti_send_variables(std::span<const FileVariable> variables) {
  for (const FileVariable& variable : variables) {
    if (!ti_sendable(variable)) return LINK_BAD_IMAGE;
  }
  link_watch_keys();
  for (const FileVariable& variable : variables) {
    const int result = send_variable(variable);
    if (result != LINK_OK) return result;
  }
  const int result = ti_send_control(TI_END_OF_TRANSMISSION);
  if (result != LINK_OK) return result;
  return ti_read_reply();
}

int ti_send_image(const std::uint8_t* image, std::size_t length) {
  std::vector<FileVariable> variables;
  if (read_file_variables({image, length}, &variables) != READ_OK) return LINK_BAD_IMAGE;
  return ti_send_variables(variables);
}
