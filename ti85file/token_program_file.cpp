#include "ti85file/token_program_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ti85file/byte_reader.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_names.h"

namespace {

// Entry bytes besides the name and the tokens: header length, data length,
// type, name length, data length again, program length.
constexpr size_t TOKEN_ENTRY_OVERHEAD = 10;

}  // namespace

size_t max_token_program_length(std::string_view name) {
  return PROGRAM_BUFFER_SIZE - 1 - IMAGE_OVERHEAD - TOKEN_ENTRY_OVERHEAD - name.size();
}

size_t build_token_program_image(std::span<const uint8_t> tokens, std::string_view path,
                                 uint8_t* out, size_t capacity, FileClock clock) {
  return build_named_token_program_image(tokens, program_name_for(path), out, capacity, clock);
}

size_t build_named_token_program_image(std::span<const uint8_t> tokens, std::string_view full_name,
                                       uint8_t* out, size_t capacity, FileClock clock) {
  const std::string_view name = full_name.substr(0, MAX_PROGRAM_NAME);
  const size_t length = tokens.size();
  const size_t section = TOKEN_ENTRY_OVERHEAD + name.size() + length;
  if (length > max_token_program_length(name) || IMAGE_OVERHEAD + section > capacity) return 0;
  if (length > 0 && tokens[0] == TEXT_FORM) return 0;

  make_file_comment(reinterpret_cast<char*>(out + SIGNATURE_LENGTH), PROGRAM_TYPE_INDEX, clock);
  uint8_t* entry = out + DATA_SECTION_OFFSET;
  uint8_t* variable = entry + write_entry_head(entry, PROGRAM_TYPE, name, length + 2);
  write_le16(variable, static_cast<uint16_t>(length));
  if (length > 0) std::memcpy(variable + 2, tokens.data(), length);
  return finish_image(out, section);
}

uint16_t write_token_program_file(std::span<const uint8_t> tokens, const std::string& path,
                                  FileClock clock) {
  return write_named_token_program_file(tokens, path, program_name_for(path), ReplaceCheck{},
                                        clock);
}

uint16_t write_named_token_program_file(std::span<const uint8_t> tokens, const std::string& path,
                                        std::string_view name, const ReplaceCheck& check,
                                        FileClock clock) {
  std::vector<uint8_t> image(PROGRAM_BUFFER_SIZE);
  const size_t length =
      build_named_token_program_image(tokens, name, image.data(), image.size(), clock);
  if (length == 0) return WRITE_DISK_FULL;
  return replace_file_contents(path, std::span<const uint8_t>(image.data(), length), check);
}

ProgramTokens program_tokens(std::span<const uint8_t> text, std::string_view name) {
  ProgramTokens program;
  program.tokens.resize(PROGRAM_BUFFER_SIZE);
  const size_t room =
      std::min(program.tokens.size(), max_token_program_length(name.substr(0, MAX_PROGRAM_NAME)));
  program.form = tokenize(text, program.tokens.data(), room);
  program.tokens.resize(program.form.fault == ProgramMessage::NONE ? program.form.length : 0);
  return program;
}
