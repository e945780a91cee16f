#include "link/link_receive.h"

#include <cstring>
#include <optional>

#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

namespace {

constexpr std::size_t CHECKSUM_LENGTH = 2;
// The variable header's data before the name: size, type, name length.
constexpr std::size_t VARIABLE_HEADER_FIXED = 4;

struct Packet {
  std::uint8_t command = 0;
  std::vector<std::uint8_t> data;
  bool checksum_ok = true;
};

std::uint16_t le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Packets from the calculator that carry data and a checksum.
bool carries_data(std::uint8_t command) {
  return command == TI_VARIABLE_HEADER || command == TI_DATA || command == TI_SKIP_EXIT;
}

int read_packet(Packet& packet) {
  std::uint8_t head[TI_PACKET_HEAD];
  int result = link_receive(head, sizeof head);
  if (result != LINK_OK) return result;
  if (!ti_machine_accepted(head[0])) return LINK_BAD_MACHINE;
  packet.command = head[1];
  packet.data.clear();
  packet.checksum_ok = true;
  if (!carries_data(packet.command)) return LINK_OK;
  const std::size_t length = le16(head + 2);
  packet.data.resize(length + CHECKSUM_LENGTH);
  result = link_receive(packet.data.data(), packet.data.size());
  if (result != LINK_OK) return result;
  const std::uint16_t stored = le16(packet.data.data() + length);
  packet.data.resize(length);
  packet.checksum_ok = checksum16(packet.data.data(), packet.data.size()) == stored;
  return LINK_OK;
}

// A packet whose checksum fails is asked for again with ERR, a few times.
int read_checked_packet(Packet& packet) {
  for (int attempt = 0;; ++attempt) {
    int result = read_packet(packet);
    if (result != LINK_OK) return result;
    if (packet.checksum_ok) return LINK_OK;
    if (attempt == TI_PACKET_RETRIES) return LINK_CHECKSUM_FAILED;
    if ((result = ti_send_control(TI_ERROR)) != LINK_OK) return result;
  }
}

int refuse_variable() {
  const std::uint8_t skip[] = {TI_MACHINE_COMPUTER, TI_SKIP_EXIT, 0x01, 0x00,
                               TI_REASON_SKIP,      TI_REASON_SKIP, 0x00};
  const int result = link_send(skip, sizeof skip);
  if (result != LINK_OK) return result;
  return ti_read_reply();
}

// Why a header announces a variable no file can take, if it does.
std::optional<TiRefusal> header_refusal(std::uint8_t type, const std::string& name,
                                        std::size_t size) {
  if (type == BACKUP_TYPE) return TiRefusal::Backup;
  if (name.size() > MAX_PROGRAM_NAME) return TiRefusal::NameTooLong;
  if (size > max_variable_length(name.size())) return TiRefusal::TooBig;
  return std::nullopt;
}

// A program's data: its length word, then exactly that many program bytes.
bool program_length_agrees(const std::vector<std::uint8_t>& data) {
  return data.size() >= 2 && le16(data.data()) == data.size() - 2;
}

// One variable, from its header (already read) to the acknowledge of its data.
int receive_variable(const Packet& header, TiReceived& out) {
  const std::vector<std::uint8_t>& fields = header.data;
  if (fields.size() < VARIABLE_HEADER_FIXED) return LINK_BAD_COMMAND;
  const std::size_t size = le16(fields.data());
  const std::uint8_t type = fields[2];
  std::string name;
  if (type != BACKUP_TYPE) {
    // A backup's header holds lengths and an address where others have a name.
    const std::size_t name_length = fields[3];
    if (VARIABLE_HEADER_FIXED + name_length > fields.size()) return LINK_BAD_COMMAND;
    name.assign(reinterpret_cast<const char*>(fields.data()) + VARIABLE_HEADER_FIXED, name_length);
  }
  int result = ti_send_control(TI_ACKNOWLEDGE);
  if (result != LINK_OK) return result;

  if (const std::optional<TiRefusal> why = header_refusal(type, name, size)) {
    out.refused.push_back({type, name, size, *why});
    return refuse_variable();
  }

  if ((result = ti_send_control(TI_CLEAR_TO_SEND)) != LINK_OK) return result;
  if ((result = ti_read_reply()) != LINK_OK) return result;
  Packet data;
  if ((result = read_checked_packet(data)) != LINK_OK) return result;
  if (data.command != TI_DATA) return LINK_BAD_COMMAND;
  // Data of another length than declared would pass the size checks made on
  // the header; the peer is not to be trusted with the rest either.
  if (data.data.size() != size) return LINK_DATA_NOT_DECLARED;
  if ((result = ti_send_control(TI_ACKNOWLEDGE)) != LINK_OK) return result;
  if (type == PROGRAM_TYPE && !program_length_agrees(data.data)) {
    out.refused.push_back({type, std::move(name), size, TiRefusal::BadProgramLength});
    return LINK_OK;
  }
  out.variables.push_back({type, std::move(name), std::move(data.data)});
  return LINK_OK;
}

}  // namespace

int ti_receive_variables(TiReceived& out) {
  link_watch_keys();
  // The user is still choosing at the calculator: no time-out until the
  // first packet begins; from then on every byte has the link's time-out.
  int result = link_wait_activity();
  if (result != LINK_OK) return result;
  for (;;) {
    Packet packet;
    if ((result = read_checked_packet(packet)) != LINK_OK) return result;
    switch (packet.command) {
      case TI_END_OF_TRANSMISSION:
        return ti_send_control(TI_ACKNOWLEDGE);
      case TI_SKIP_EXIT:
        ti_send_control(TI_ACKNOWLEDGE);
        return LINK_CALC_EXIT;
      case TI_VARIABLE_HEADER:
        if ((result = receive_variable(packet, out)) != LINK_OK) return result;
        break;
      default:
        return LINK_BAD_COMMAND;
    }
  }
}

int ti_capture_screen(std::uint8_t picture[TI_SCREEN_BYTES], bool* checksum_ok) {
  link_watch_keys();
  int result = ti_send_control(TI_SCREEN_REQUEST);
  if (result != LINK_OK) return result;
  if ((result = ti_read_reply()) != LINK_OK) return result;
  // No ERR here: some units always get this checksum wrong.
  Packet packet;
  if ((result = read_packet(packet)) != LINK_OK) return result;
  if (packet.command != TI_DATA || packet.data.size() != TI_SCREEN_BYTES) return LINK_BAD_COMMAND;
  if ((result = ti_send_control(TI_ACKNOWLEDGE)) != LINK_OK) return result;
  std::memcpy(picture, packet.data.data(), TI_SCREEN_BYTES);
  if (checksum_ok) *checksum_ok = packet.checksum_ok;
  return LINK_OK;
}
