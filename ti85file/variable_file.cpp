#include "ti85file/variable_file.h"

#include <cstring>

#include "ti85file/byte_reader.h"

namespace {

constexpr VariableKind KINDS[] = {
    {0x00, ".85N", 6, "real number"},
    {0x01, ".85C", 7, "complex number"},
    {0x02, ".85V", 5, "real vector"},
    {0x03, ".85V", 5, "complex vector"},
    {0x04, ".85L", 4, "real list"},
    {0x05, ".85L", 4, "complex list"},
    {0x06, ".85M", 2, "real matrix"},
    {0x07, ".85M", 2, "complex matrix"},
    {0x08, ".85K", 9, "real constant"},
    {0x09, ".85C", 9, "complex constant"},
    {0x0A, ".85Y", 8, "equation"},
    {0x0C, ".85S", 16, "string"},
    {0x0D, ".85D", 3, "function graph database"},
    {0x0E, ".85D", 3, "polar graph database"},
    {0x0F, ".85D", 3, "parametric graph database"},
    {0x10, ".85D", 3, "differential equation graph database"},
    {0x11, ".85I", 10, "picture"},
    {PROGRAM_TYPE, ".85P", PROGRAM_TYPE_INDEX, "program"},
    {0x13, ".85R", 11, "range settings"},
    {0x17, ".85W", 11, "window settings"},
    {0x1B, ".85Z", 11, "zoom recall"},
    {BACKUP_TYPE, ".85B", 0, "backup"},
};

// Kept out of KINDS because it is the fallback. Its type is 0xFF, so a lookup of 0x0B returns a
// kind whose type differs from the one asked for.
constexpr VariableKind UNKNOWN_KIND = {0xFF, ".85U", 11, "unknown type"};

// Entry bytes besides the name and the data: header length, data length,
// type, name length, data length again.
constexpr size_t ENTRY_FIXED = 8;

}  // namespace

// The reference points to a constant with static lifetime, so callers may keep it.
const VariableKind& variable_kind(uint8_t type) {
  for (const VariableKind& kind : KINDS) {
    if (kind.type == type) return kind;
  }
  return UNKNOWN_KIND;
}

size_t max_variable_length(size_t name_length) {
  const size_t fixed = IMAGE_OVERHEAD + ENTRY_FIXED + name_length;
  // The extra 1 keeps the whole file below PROGRAM_BUFFER_SIZE, and the comparison stops the
  // unsigned subtraction from wrapping.
  return fixed < PROGRAM_BUFFER_SIZE ? PROGRAM_BUFFER_SIZE - 1 - fixed : 0;
}

std::vector<uint8_t> build_variable_image(uint8_t type, std::string_view name,
                                          const uint8_t* data, size_t length, FileClock clock) {
  const size_t n = name.size();
  if (n > MAX_PROGRAM_NAME || length > max_variable_length(n)) return {};
  // A three-letter name with 10 data bytes gives 8 + 3 + 10 = 21.
  const size_t section = ENTRY_FIXED + n + length;
  std::vector<uint8_t> image(IMAGE_OVERHEAD + section, 0);
  make_file_comment(reinterpret_cast<char*>(image.data() + SIGNATURE_LENGTH),
                    variable_kind(type).comment_index, clock);
  uint8_t* entry = image.data() + DATA_SECTION_OFFSET;
  const size_t at = write_entry_head(entry, type, name, length);
  // The data starts where the entry head ended. The test lets an empty variable come with a null
  // pointer, which memcpy must not be given.
  if (length > 0) std::memcpy(entry + at, data, length);
  finish_image(image.data(), section);
  return image;
}

uint16_t read_file_variables(std::span<const uint8_t> image, std::vector<FileVariable>* out) {
  std::span<const uint8_t> section;
  if (const uint16_t code = check_image_section(image, &section); code != READ_OK) return code;
  size_t at = 0;
  while (at < section.size()) {
    const std::span<const uint8_t> entry = section.subspan(at);
    // The header holds the data length, the type, the name length and the name.
    const std::optional<uint16_t> header_length = read_le16(entry, 0);
    if (!header_length || *header_length < 4) return READ_BAD_FORMAT;
    const size_t data_length_at = 2 + static_cast<size_t>(*header_length);
    const std::optional<uint16_t> data_length = read_le16(entry, data_length_at);
    if (!data_length || entry.size() - data_length_at - 2 < *data_length) return READ_BAD_FORMAT;
    const size_t name_length = entry[5];
    if (name_length > *header_length - 4u) return READ_BAD_FORMAT;
    FileVariable variable;
    variable.type = entry[4];
    variable.name.assign(reinterpret_cast<const char*>(entry.data()) + 6, name_length);
    variable.data = entry.subspan(data_length_at + 2, *data_length);
    out->push_back(std::move(variable));
    at += data_length_at + 2 + *data_length;
  }
  return READ_OK;
}

std::string variable_file_name(uint8_t type, std::string_view name) {
  std::string file_name;
  for (char c : name) {
    const bool letter_or_digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    file_name.push_back(letter_or_digit ? c : '_');
  }
  if (file_name.empty()) file_name = "VAR";
  return file_name + variable_kind(type).extension;
}
