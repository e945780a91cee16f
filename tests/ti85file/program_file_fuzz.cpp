// Feeds arbitrary bytes to the program image reader, the variable file
// reader and the reader of damaged program files as if they were a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ti85file/damaged_program.h"
#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= PROGRAM_BUFFER_SIZE) size = PROGRAM_BUFFER_SIZE - 1;
  const std::span<const uint8_t> image(data, size);
  static std::vector<uint8_t> text(PROGRAM_BUFFER_SIZE);
  size_t length = PROGRAM_BUFFER_SIZE + 1;
  const uint16_t code = read_program_image(image, text.data(), &length);
  if (code > READ_BAD_FORMAT) std::abort();
  // The text and the caller's terminating zero fit the text buffer.
  if (code == READ_OK && length >= PROGRAM_BUFFER_SIZE) std::abort();

  const DamagedProgram damaged = read_damaged_program(image, text.data());
  if (damaged.readable &&
      (damaged.length >= PROGRAM_BUFFER_SIZE || damaged.there > damaged.declared ||
       damaged.name.size() > size)) {
    std::abort();
  }

  std::vector<FileVariable> variables;
  const uint16_t layout = read_file_variables(image, &variables);
  if (layout > READ_BAD_FORMAT ||
      (layout != READ_OK && layout != READ_BAD_FORMAT && !variables.empty())) {
    std::abort();
  }
  for (const FileVariable& variable : variables) {
    // Every variable lies inside the bytes read.
    if (variable.data.data() < data || variable.data.data() + variable.data.size() > data + size)
      std::abort();
    if (variable.type != PROGRAM_TYPE) continue;
    length = PROGRAM_BUFFER_SIZE + 1;
    if (read_program_data(variable.data, text.data(), &length) == READ_OK &&
        length >= PROGRAM_BUFFER_SIZE) {
      std::abort();
    }
  }
  return 0;
}
