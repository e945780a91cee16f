#include "ti85file/damaged_program.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"

namespace {

// What is wrong with the lengths and the checksum, in the reader's order;
// empty when nothing is.
std::string damage_of(std::span<const std::uint8_t> image, std::size_t data_length) {
  const std::size_t expected = IMAGE_OVERHEAD + data_length;
  if (image.size() < expected) {
    return "it is shorter than its header says: " + std::to_string(image.size()) +
           " bytes, not " + std::to_string(expected);
  }
  const std::optional<std::uint16_t> stored = read_le16(image, DATA_SECTION_OFFSET + data_length);
  if (stored && checksum16(image.data() + DATA_SECTION_OFFSET, data_length) != *stored) {
    return "its checksum does not match: a byte has changed";
  }
  if (image.size() > expected) {
    return "it has " + std::to_string(image.size() - expected) + " bytes after its end";
  }
  return {};
}

}  // namespace

DamagedProgram read_damaged_program(std::span<const std::uint8_t> image, std::uint8_t* text_buffer) {
  DamagedProgram found;
  if (image.size() < SIGNATURE_LENGTH ||
      std::memcmp(image.data(), SIGNATURE, SIGNATURE_LENGTH) != 0) {
    return found;
  }
  const std::optional<std::uint16_t> data_length = read_le16(image, DATA_LENGTH_OFFSET);
  if (!data_length) {
    found.damage = "it ends inside its header, after " + std::to_string(image.size()) + " bytes";
    return found;
  }
  found.damage = damage_of(image, *data_length);
  if (image.size() <= DATA_SECTION_OFFSET) return found;
  const std::span<const std::uint8_t> section = image.subspan(
      DATA_SECTION_OFFSET, std::min<std::size_t>(*data_length, image.size() - DATA_SECTION_OFFSET));

  const std::optional<std::uint8_t> type = read_u8(section, 4);
  const std::optional<std::uint16_t> header_length = read_le16(section, 0);
  if (!type || *type != PROGRAM_TYPE || !header_length) return found;
  const std::optional<std::uint8_t> name_length = read_u8(section, 5);
  if (name_length && *name_length + 4u <= *header_length && 6u + *name_length <= section.size()) {
    found.name.assign(reinterpret_cast<const char*>(section.data()) + 6, *name_length);
  }
  const std::size_t length_at = 4 + static_cast<std::size_t>(*header_length);
  const std::optional<std::uint16_t> program_length = read_le16(section, length_at);
  if (!program_length) return found;
  const std::size_t start = length_at + 2;
  found.declared = *program_length;
  found.there = std::min(found.declared, section.size() - start);
  if (found.damage.empty() && found.there < found.declared) {
    found.damage = "its program's length reaches past its data";
  }
  found.readable = read_program_text(section.subspan(start, found.there), text_buffer,
                                     &found.length) == READ_OK;
  return found;
}
