#include <cstring>

#include "ti85file/byte_reader.h"
#include "ti85file/detokenizer.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"

// The closing zero belongs to the signature, so it is copied and compared by length, not as a C
// string.
const char SIGNATURE[SIGNATURE_LENGTH] = {'*', '*', 'T', 'I', '8', '5', '*', '*', 0x1A, 0x0C, 0x00};

// Keeps the byte sum modulo 65536: 300 bytes of 0xFF add up to 76500, which gives 10964.
uint16_t checksum16(const uint8_t* bytes, size_t count) {
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<uint16_t>(sum & 0xFFFF);
}

// The result is a view into path, so it lasts no longer than the characters of path. Case is kept
// here, unlike in program_name_for.
std::string_view program_name_of(std::string_view path) {
  return name_without_extension(path).substr(0, MAX_PROGRAM_NAME);
}

// The first word counts what follows the two leading words: type, name length, name and the
// repeated data length, n + 4 bytes. For LOOP it is 8, and the variable starts at 4 + 8 = 12, the
// offset returned.
size_t write_entry_head(uint8_t* entry, uint8_t type, std::string_view name, size_t data_length) {
  const size_t n = name.size();
  write_le16(entry + 0, static_cast<uint16_t>(n + 4));
  write_le16(entry + 2, static_cast<uint16_t>(data_length));
  entry[4] = type;
  entry[5] = static_cast<uint8_t>(n);
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (n > 0) std::memcpy(entry + 6, name.data(), n);
  write_le16(entry + 6 + n, static_cast<uint16_t>(data_length));
  return 8 + n;
}

size_t finish_image(uint8_t* out, size_t section_length) {
  std::memcpy(out, SIGNATURE, SIGNATURE_LENGTH);
  write_le16(out + DATA_LENGTH_OFFSET, static_cast<uint16_t>(section_length));
  const uint8_t* section = out + DATA_SECTION_OFFSET;
  write_le16(out + DATA_SECTION_OFFSET + section_length, checksum16(section, section_length));
  return IMAGE_OVERHEAD + section_length;
}

size_t build_program_image(const uint8_t* text, std::string_view path, size_t length, uint8_t* out,
                           size_t capacity, FileClock clock) {
  // The calculator knows the program by its name in upper case, whatever the
  // case of the file's name on disk.
  return build_named_program_image(text, program_name_for(path), length, out, capacity, clock);
}

size_t build_named_program_image(const uint8_t* text, std::string_view full_name, size_t length,
                                 uint8_t* out, size_t capacity, FileClock clock) {
  if (length > MAX_PROGRAM_TEXT) return 0;
  const std::string_view name = full_name.substr(0, MAX_PROGRAM_NAME);
  const size_t data_length = name.size() + ENTRY_HEADER_OVERHEAD + length;
  if (IMAGE_OVERHEAD + data_length > capacity) return 0;

  make_file_comment(reinterpret_cast<char*>(out + SIGNATURE_LENGTH), PROGRAM_TYPE_INDEX, clock);
  uint8_t* entry = out + DATA_SECTION_OFFSET;
  // The variable: program length, form byte, text.
  uint8_t* variable = entry + write_entry_head(entry, PROGRAM_TYPE, name, length + 3);
  write_le16(variable, static_cast<uint16_t>(length + 1));
  variable[2] = TEXT_FORM;
  if (length > 0) std::memcpy(variable + 3, text, length);
  return finish_image(out, data_length);
}

uint16_t check_image_section(std::span<const uint8_t> image, std::span<const uint8_t>* section) {
  if (image.size() >= PROGRAM_BUFFER_SIZE) return READ_TOO_BIG;
  if (image.size() < SIGNATURE_LENGTH ||
      std::memcmp(image.data(), SIGNATURE, SIGNATURE_LENGTH) != 0) {
    return READ_BAD_HEADER;
  }

  // A data section or checksum that lies beyond the bytes read cannot be
  // checked, so it fails the checksum test.
  const std::optional<uint16_t> data_length = read_le16(image, DATA_LENGTH_OFFSET);
  if (!data_length) return READ_BAD_CHECKSUM;
  const size_t d = *data_length;
  const std::optional<uint16_t> stored_sum = read_le16(image, DATA_SECTION_OFFSET + d);
  if (!stored_sum) return READ_BAD_CHECKSUM;
  if (checksum16(image.data() + DATA_SECTION_OFFSET, d) != *stored_sum) return READ_BAD_CHECKSUM;

  if (image.size() != IMAGE_OVERHEAD + d) return READ_BAD_FORMAT;
  *section = image.subspan(DATA_SECTION_OFFSET, d);
  return READ_OK;
}

uint16_t read_program_data(std::span<const uint8_t> data, uint8_t* text_buffer,
                           size_t* out_length) {
  const std::optional<uint16_t> program_length = read_le16(data, 0);
  if (!program_length) return READ_BAD_FORMAT;
  const size_t l = *program_length;
  if (data.size() - 2 < l) return READ_BAD_FORMAT;
  return read_program_text(data.subspan(2, l), text_buffer, out_length);
}

uint16_t read_program_text(std::span<const uint8_t> program, uint8_t* text_buffer,
                           size_t* out_length) {
  size_t text_length = 0;
  if (program.empty()) {
    text_length = 0;
  } else if (program[0] == TEXT_FORM) {
    text_length = program.size() - 1;
    if (text_length > MAX_PROGRAM_TEXT) return READ_TOO_BIG;
    if (text_length > 0) std::memcpy(text_buffer, program.data() + 1, text_length);
  } else {
    // The text and the caller's terminating zero must fit the text buffer.
    bool overflow = false;
    text_length = detokenize(program.data(), program.data() + program.size(), text_buffer,
                             MAX_PROGRAM_TEXT, &overflow);
    if (overflow) return READ_TOO_BIG;
  }
  *out_length = text_length;
  return READ_OK;
}

uint16_t read_program_image(std::span<const uint8_t> image, uint8_t* text_buffer,
                            size_t* out_length) {
  std::span<const uint8_t> data;
  if (const uint16_t code = check_image_section(image, &data); code != READ_OK) return code;

  // From here on every field must lie inside the data section.
  const std::optional<uint8_t> type = read_u8(data, 4);
  if (!type || *type != PROGRAM_TYPE) return READ_BAD_FORMAT;
  const std::optional<uint16_t> header_length = read_le16(data, 0);
  if (!header_length) return READ_BAD_FORMAT;
  // The program length word follows the second copy of the data length.
  const size_t length_offset = 4 + static_cast<size_t>(*header_length);
  if (length_offset > data.size()) return READ_BAD_FORMAT;
  return read_program_data(data.subspan(length_offset), text_buffer, out_length);
}
