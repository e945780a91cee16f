#include "ti85file/program_file.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/io/regular_file.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_names.h"

uint16_t write_program_file(const uint8_t* text, const std::string& path, size_t length,
                            FileClock clock) {
  return write_program_file(text, path, length, ReplaceCheck{}, clock);
}

uint16_t write_program_file(const uint8_t* text, const std::string& path, size_t length,
                            const ReplaceCheck& check, FileClock clock) {
  return write_named_program_file(text, path, program_name_for(path), length, check, clock);
}

uint16_t write_named_program_file(const uint8_t* text, const std::string& path,
                                  std::string_view name, size_t length, const ReplaceCheck& check,
                                  FileClock clock) {
  std::vector<uint8_t> image(MAX_IMAGE_LENGTH);
  const size_t image_length =
      build_named_program_image(text, name, length, image.data(), image.size(), clock);
  if (image_length == 0) return WRITE_DISK_FULL;  // more text than a program can hold
  return replace_file_contents(path, std::span<const uint8_t>(image.data(), image_length), check);
}

uint16_t read_program_bytes(const std::string& path, std::string* bytes, OpenFault* fault,
                            FileIdentity* identity) {
  OpenFault ignored = OpenFault::NONE;
  if (!fault) fault = &ignored;
  const int fd = open_regular_file(path, fault, identity);
  if (fd < 0) return READ_CANNOT_OPEN;
  // Read to the end, but never more than the buffer holds: a file that fills
  // it (one that grew since it was opened) is too big as well.
  bool more = false;
  const bool read_ok = read_at_most(fd, PROGRAM_BUFFER_SIZE - 1, bytes, &more);
  if (!read_ok) {
    *fault = OpenFault::OTHER;
    ::close(fd);
    return READ_CANNOT_OPEN;
  }
  if (::close(fd) != 0) return READ_CANNOT_CLOSE;
  if (more) return READ_TOO_BIG;
  return READ_OK;
}

uint16_t read_program_file(const std::string& path, uint8_t* file_buffer, uint8_t* text_buffer,
                           size_t* out_length, OpenFault* fault, FileIdentity* identity) {
  std::string bytes;
  if (const uint16_t code = read_program_bytes(path, &bytes, fault, identity); code != READ_OK) {
    return code;
  }
  std::copy(bytes.begin(), bytes.end(), file_buffer);
  return read_program_image(std::span<const uint8_t>(file_buffer, bytes.size()), text_buffer,
                            out_length);
}
