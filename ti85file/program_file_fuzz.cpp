// Feeds arbitrary bytes to the program image reader, and to the reader of a
// file's variables, as if they were a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= PROGRAM_BUFFER_SIZE) size = PROGRAM_BUFFER_SIZE - 1;
  static std::vector<uint8_t> text(PROGRAM_BUFFER_SIZE);
  size_t length = PROGRAM_BUFFER_SIZE + 1;
  const uint16_t code =
      read_program_image(std::span<const uint8_t>(data, size), text.data(), &length);
  if (code > READ_BAD_FORMAT) std::abort();
  // The text and the caller's terminating zero fit the text buffer.
  if (code == READ_OK && length >= PROGRAM_BUFFER_SIZE) std::abort();

  std::vector<FileVariable> variables;
  const std::span<const uint8_t> image(data, size);
  if (read_file_variables(image, &variables) == READ_OK) {
    for (const FileVariable& variable : variables) {
      for (const std::span<const uint8_t> part : {variable.name, variable.data}) {
        if (!part.empty() && (part.data() < data || part.data() + part.size() > data + size)) {
          std::abort();
        }
      }
    }
  }
  return 0;
}
