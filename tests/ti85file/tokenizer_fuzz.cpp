// Feeds arbitrary texts to the tokenizer, with room for any token form and
// with a small output: it never writes past its output, and a text it accepts
// reads back through the detokenizer as the same text. The program checker
// reads the same texts: its findings lie inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ti85file/detokenizer.h"
#include "ti85file/program_checker.h"
#include "ti85file/tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly sized copies, so that a read or write past either end is caught.
  const std::vector<uint8_t> text(data, data + size);
  std::vector<uint8_t> tokens(3 * size + 8);
  const Tokenized result = tokenize(text, tokens.data(), tokens.size());
  if (result.length > tokens.size()) std::abort();
  if (result.fault == ProgramMessage::NONE) {
    std::vector<uint8_t> back(size + 1);
    const size_t length =
        detokenize(tokens.data(), tokens.data() + result.length, back.data(), back.size());
    if (length != size || (size > 0 && std::memcmp(back.data(), text.data(), size) != 0)) {
      std::abort();
    }
  } else if (result.length != 0 || result.line == 0 || result.column == 0) {
    std::abort();
  }

  const size_t capacity = size > 0 ? data[0] % 16 : 0;
  std::vector<uint8_t> small(capacity);
  const Tokenized cut = tokenize(text, small.data(), capacity);
  if (cut.length > capacity) std::abort();
  if (cut.fault == ProgramMessage::NONE &&
      (result.fault != ProgramMessage::NONE || cut.length != result.length ||
       (cut.length > 0 && std::memcmp(small.data(), tokens.data(), cut.length) != 0))) {
    std::abort();
  }

  const ProgramCheck check = check_program(text);
  size_t lines = 1;
  for (const uint8_t c : text) lines += c == 0xD6;
  for (const CheckFinding& finding : check.findings) {
    if (finding.line < 1 || finding.line > lines || finding.column < 1 ||
        finding.column > size + 1) {
      std::abort();
    }
  }
  if (check.errors + check.warnings != check.findings.size()) std::abort();
  if (check.token_size.has_value() != token_form_length(text).has_value()) std::abort();
  return 0;
}
