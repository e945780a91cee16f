// Terminal input is outside input: any bytes, split anywhere, at any times.
// Pasted text goes on through the text-form reader the editor uses for it.
// A chunk whose length byte has its top bit set, read while nothing is held,
// goes in as the text of a control string instead (bits 5 and 6 choose its
// end, the time step byte its introducer and, by its top bit, a text too
// long to hold): it must give no event and leave nothing held. The decoder
// knows some terminal's own key strings; with an odd size its locale is not
// UTF-8.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charset/text_form.h"
#include "platform/kit/basic_types.h"
#include "platform/term/cp437_map.h"
#include "platform/term/input_decoder.h"

namespace {

constexpr const char* INTRODUCERS[] = {"\x1b]", "\x1bP", "\x1bX",   "\x1b^",
                                       "\x1b_", "\x9d",  "\xc2\x90"};
// BEL, ESC \, the 8-bit ST, and rxvt-unicode's lone ESC (over at the time-out).
constexpr const char* TERMINATORS[] = {"\a", "\x1b\\", "\x9c", "\x1b"};

bool holds_nothing(const InputDecoder& decoder) {
  return decoder.pending.empty() && !decoder.in_paste && !decoder.in_string;
}

// The chunk as the text of a control string; true when it went in so.
bool decode_as_string(std::string_view chunk, std::uint8_t length_byte, std::uint8_t step,
                      std::int64_t* now, InputDecoder* decoder) {
  if ((length_byte & 0x80) == 0 || chunk.empty() || !holds_nothing(*decoder)) return false;
  std::string text(chunk);
  for (char& c : text) {
    if (c == '\a' || c == '\x1b' || c == '\x9c') c = '.';
  }
  text += '.';  // a character cut short must not take in a raw ST
  std::string string = INTRODUCERS[step % 7];
  for (int copies = (step & 0x80) ? 9 : 1; copies > 0; --copies) string += text;
  const int end = (length_byte >> 5) & 3;
  string += TERMINATORS[end];
  const std::size_t cut = step % (string.size() + 1);
  bool typed = !decode_input(std::string_view(string).substr(0, cut), *now, decoder).empty();
  typed = typed || !decode_input(std::string_view(string).substr(cut), *now, decoder).empty();
  if (end == 3) {
    *now += ESC_TIMEOUT_MS;
    typed = typed || !decode_input({}, *now, decoder).empty();
  }
  if (typed || !holds_nothing(*decoder)) __builtin_trap();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputDecoder decoder;
  decoder_set_display_map(&decoder, CP437_DISPLAY_MAP);
  // Key strings of rxvt-unicode's and the Linux console's kind, and (for an
  // odd size) a locale that is not UTF-8, Latin-1 in its upper half.
  decoder_set_terminal_keys(&decoder, {{"\x1b[23~", VK_F1, MOD_SHIFT},
                                       {"\x1b[34~", VK_F10, MOD_SHIFT},
                                       {"\x1b\t", VK_TAB, MOD_SHIFT},
                                       {"\x1b[[A", VK_F1, 0},
                                       {"\x1bOq", VK_END, MOD_SHIFT}});
  if (size % 2) {
    std::array<char32_t, 128> latin1{};
    for (std::size_t b = 0x20; b < latin1.size(); ++b) latin1[b] = static_cast<char32_t>(0x80 + b);
    decoder_set_eight_bit_locale(&decoder, &latin1);
  }
  std::int64_t now = 0;
  // Each chunk: a length byte and a time step byte, then the bytes.
  std::size_t i = 0;
  while (i + 2 <= size) {
    std::size_t length = data[i] % 32;
    const std::uint8_t length_byte = data[i];
    const std::uint8_t step = data[i + 1];
    now += step;
    i += 2;
    if (length > size - i) length = size - i;
    const std::string_view chunk(reinterpret_cast<const char*>(data + i), length);
    if (decode_as_string(chunk, length_byte, step, &now, &decoder)) {
      i += length;
      continue;
    }
    auto events = decode_input(chunk, now, &decoder);
    for (const InputEvent& e : events) {
      if (e.type == InputType::Key && (e.key < 0 || e.key > VK_F12)) __builtin_trap();
      if (e.type == InputType::Mouse && (e.cell.row < 0 || e.cell.col < 0 || e.button > 4)) __builtin_trap();
      if (e.type == InputType::Paste) {
        if (e.text.size() > MAX_PASTE_BYTES) __builtin_trap();
        const TextFormReading reading = read_text_form(e.text);
        if (reading.error.empty()) {
          const std::string again = text_form_of(reading.codes.data(), reading.codes.size());
          if (read_text_form(again).codes != reading.codes) __builtin_trap();
        } else if (reading.line == 0 || reading.column == 0) {
          __builtin_trap();
        }
      }
    }
    if (decoder.pending.size() > MAX_SEQUENCE || decoder.string_bytes > MAX_STRING_BYTES)
      __builtin_trap();
    if (decoder.paste_held.size() >= 6 || (!decoder.in_paste && !decoder.paste.empty())) __builtin_trap();
    i += length;
  }
  decode_input({}, now + PASTE_TIMEOUT_MS, &decoder);
  decode_input({}, now + 2 * PASTE_TIMEOUT_MS, &decoder);
  if (!holds_nothing(decoder)) __builtin_trap();
  return 0;
}
