// Feeds arbitrary bytes to the text-form reader of --pack, and arbitrary
// program texts to --text, checking that every conversion comes back intact.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "charset/text_form.h"
#include "text_conversion/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Any program text survives --text followed by --pack.
  const std::string utf8 = program_text_to_utf8(data, size);
  const PackedText back = utf8_to_program_text(utf8);
  if (!back.error.empty() || back.text.size() != size) std::abort();
  for (size_t i = 0; i < size; ++i) {
    if (back.text[i] != data[i]) std::abort();
  }
  // So does the ASCII form a terminal without UTF-8 copies.
  const TextFormReading ascii = read_text_form(text_form_in_ascii(data, size));
  if (!ascii.error.empty() || ascii.codes != std::vector<uint8_t>(data, data + size)) std::abort();
  // Every code has its place in the text, and the end one more.
  if (back.columns.size() != size + 1) std::abort();

  // A text that --pack accepts converts to a text that gives the same codes.
  const PackedText packed =
      utf8_to_program_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (packed.error.empty()) {
    const std::string again = program_text_to_utf8(packed.text.data(), packed.text.size());
    if (utf8_to_program_text(again).text != packed.text) std::abort();
  }
  return 0;
}
