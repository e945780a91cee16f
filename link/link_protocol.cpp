/*
 * Sends the variables of a program image to the calculator as packets. ti_send_image checks the
 * whole image, turns the keyboard watch on and passes the entries to send_entry one by one, then
 * ends the transmission. For each entry the header goes out first, then the calculator's
 * acknowledgement and the user's decision are read, and only a clear-to-send lets the data follow.
 * The first result other than LINK_OK ends the transfer and is returned, with the watch still on.
 */
#include "link/link_protocol.h"

#include <cstring>
#include <span>

#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"

namespace {

constexpr std::uint8_t IMAGE_SIGNATURE[] = {'*', '*', 'T',  'I',  '8', '5',
                                            '*', '*', 0x1A, 0x0C, 0x00};
constexpr std::size_t CHECKSUM_LENGTH = 2;

// Low byte first: 0x34 0x12 gives 0x1234. It has no bounds check, so the position must already be
// known to lie inside the buffer.
std::uint16_t get_le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Sends one variable entry starting at entry (already checked to lie inside
// the image); *next receives where the next entry starts.
int send_entry(const std::uint8_t* entry, const std::uint8_t** next) {
  const std::size_t header_length = get_le16(entry);

  // Variable header: 05 06, the entry's h + 2 bytes (the header-length word
  // becomes the packet's length), the sum of the h bytes.
  std::uint8_t header[2 + 2 + TI_MAX_ENTRY_HEADER + CHECKSUM_LENGTH];
  header[0] = TI_MACHINE_COMPUTER;
  header[1] = TI_VARIABLE_HEADER;
  // Fits because ti_check_image has limited the header length to TI_MAX_ENTRY_HEADER.
  std::memcpy(header + 2, entry, header_length + 2);
  write_le16(header + 4 + header_length, checksum16(entry + 2, header_length));
  // Two bytes of machine and command, two of length, h of header and two of sum: h = 12 sends 18
  // bytes.
  int result = link_send(header, header_length + 6);
  if (result != LINK_OK) return result;
  const std::uint8_t* cursor = entry + 2 + header_length;

  // This only acknowledges the header packet; the user's decision comes as a second packet.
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
      // The length comes from the calculator and sizes the next receive into the small reply
      // buffer, so it is checked first.
      if (length > TI_MAX_SKIP_DATA) return LINK_BAD_COMMAND;
      // Reason byte and checksum; neither the receive nor the sum is judged.
      link_receive(reply, length + CHECKSUM_LENGTH);
      ti_send_control(TI_ACKNOWLEDGE);
      const int outcome = ti_skip_result(reply[0]);
      // A skip still closes the transmission properly, and its result then ends the whole image,
      // not just this entry; an exit returns without this exchange.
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
  const std::uint16_t data_length = get_le16(cursor);
  const std::uint8_t head[TI_PACKET_HEAD] = {TI_MACHINE_COMPUTER, TI_DATA, cursor[0], cursor[1]};
  if ((result = link_send(head, sizeof head)) != LINK_OK) return result;
  // Sent straight from the image, which is why head and sum are blocks of their own: no buffer for
  // the data is needed.
  if ((result = link_send(cursor + 2, data_length)) != LINK_OK) return result;
  std::uint8_t checksum[CHECKSUM_LENGTH];
  write_le16(checksum, checksum16(cursor + 2, data_length));
  if ((result = link_send(checksum, sizeof checksum)) != LINK_OK) return result;
  if ((result = ti_read_reply()) != LINK_OK) return result;

  *next = cursor + 2 + data_length;
  return LINK_OK;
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

int ti_check_image(const std::uint8_t* image, std::size_t length) {
  const std::span<const std::uint8_t> bytes(image, length);
  if (length < sizeof IMAGE_SIGNATURE ||
      std::memcmp(image, IMAGE_SIGNATURE, sizeof IMAGE_SIGNATURE) != 0) {
    return LINK_BAD_IMAGE;
  }
  const std::optional<std::uint16_t> data_length = read_le16(bytes, TI_IMAGE_DATA_LENGTH);
  if (!data_length) return LINK_BAD_IMAGE;
  const std::size_t end = TI_IMAGE_ENTRIES + *data_length;
  const std::optional<std::uint16_t> stored = read_le16(bytes, end);
  // That the stored sum could be read right after the data section proves the section lies inside
  // the image, so summing it cannot run past the end. Bytes after the sum are not looked at.
  if (!stored || checksum16(image + TI_IMAGE_ENTRIES, *data_length) != *stored) {
    return LINK_BAD_IMAGE;
  }

  // Every entry must lie wholly inside the data section and the last must end
  // exactly at its end, or the sender would read past the entries.
  std::size_t cursor = TI_IMAGE_ENTRIES;
  while (cursor < end) {
    // Cut off at the section's end, so a length word cannot be read partly from the checksum.
    const std::span<const std::uint8_t> section = bytes.first(end);
    const std::optional<std::uint16_t> header_length = read_le16(section, cursor);
    if (!header_length || *header_length < TI_MIN_ENTRY_HEADER ||
        *header_length > TI_MAX_ENTRY_HEADER) {
      return LINK_BAD_IMAGE;
    }
    cursor += 2 + *header_length;
    const std::optional<std::uint16_t> entry_data = read_le16(section, cursor);
    // The length word was read, so at least two bytes are left and the subtraction cannot wrap.
    // With 10 bytes left, 8 of data pass and 9 fail.
    if (!entry_data || end - cursor - 2 < *entry_data) return LINK_BAD_IMAGE;
    cursor += 2 + *entry_data;
  }
  return LINK_OK;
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

int ti_send_image(const std::uint8_t* image, std::size_t length) {
  // Comes before anything is sent, since send_entry relies on every length in the image being
  // checked.
  if (ti_check_image(image, length) != LINK_OK) return LINK_BAD_IMAGE;
  link_watch_keys();

  const std::uint8_t* cursor = image + TI_IMAGE_ENTRIES;
  const std::uint8_t* end = cursor + get_le16(image + TI_IMAGE_DATA_LENGTH);
  // Comparing for equality is enough because the check proved that the last entry ends exactly
  // here. An image without entries sends just the end of transmission.
  while (cursor != end) {
    // The entry pointer is passed by value, so send_entry can move cursor on without disturbing
    // what it reads.
    const int result = send_entry(cursor, &cursor);
    if (result != LINK_OK) return result;
  }

  const int result = ti_send_control(TI_END_OF_TRANSMISSION);
  if (result != LINK_OK) return result;
  return ti_read_reply();
}
