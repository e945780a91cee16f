#include "app/clipboard_text.h"

#include <cstdint>
#include <vector>

#include "charset/code_swap.h"
#include "charset/text_form.h"

bool pasted_text_codes(std::string_view utf8, std::string* codes, std::string* why) {
  const TextFormReading reading = read_text_form(utf8);
  // On an error *codes is left untouched, since it is resized only after this check.
  if (!reading.error.empty()) {
    *why = reading.error;
    return false;
  }
  codes->resize(reading.codes.size());
  for (std::size_t i = 0; i < reading.codes.size(); ++i)
    (*codes)[i] = static_cast<char>(swap_code(reading.codes[i]));
  return true;
}

namespace {

std::vector<std::uint8_t> ti85_codes_of(std::string_view screen_codes) {
  std::vector<std::uint8_t> ti85(screen_codes.begin(), screen_codes.end());
  swap_codes(ti85.data(), ti85.size());
  return ti85;
}

}  // namespace

std::string window_text_as_utf8(std::string_view screen_codes) {
  const std::vector<std::uint8_t> ti85 = ti85_codes_of(screen_codes);
  return text_form_of(ti85.data(), ti85.size());
}

std::string window_text_as_ascii(std::string_view screen_codes) {
  const std::vector<std::uint8_t> ti85 = ti85_codes_of(screen_codes);
  return text_form_in_ascii(ti85.data(), ti85.size());
}
