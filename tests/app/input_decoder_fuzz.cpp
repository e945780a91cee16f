// Terminal input is outside input: any bytes, split anywhere, at any times.
// Pasted text goes on through the text-form reader the editor uses for it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charset/text_form.h"
#include "platform/kit/basic_types.h"
#include "platform/term/cp437_map.h"
#include "platform/term/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputDecoder decoder;
  decoder_set_display_map(&decoder, CP437_DISPLAY_MAP);
  std::int64_t now = 0;
  // Each chunk: a length byte and a time step byte, then the bytes.
  std::size_t i = 0;
  while (i + 2 <= size) {
    std::size_t length = data[i] % 32;
    now += data[i + 1];
    i += 2;
    if (length > size - i) length = size - i;
    auto events = decode_input(std::string_view(reinterpret_cast<const char*>(data + i), length),
                               now, &decoder);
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
    if (decoder.pending.size() > MAX_SEQUENCE) __builtin_trap();
    if (decoder.paste_held.size() >= 6 || (!decoder.in_paste && !decoder.paste.empty())) __builtin_trap();
    i += length;
  }
  decode_input({}, now + PASTE_TIMEOUT_MS, &decoder);
  decode_input({}, now + 2 * PASTE_TIMEOUT_MS, &decoder);
  if (!decoder.pending.empty() || decoder.in_paste) __builtin_trap();
  return 0;
}
