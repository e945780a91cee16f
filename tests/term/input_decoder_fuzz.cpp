// Terminal input is outside input: any bytes, split anywhere, at any times.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
      if (e.type == InputType::Mouse && (e.row < 0 || e.col < 0 || e.button > 4)) __builtin_trap();
    }
    if (decoder.pending.size() > MAX_SEQUENCE) __builtin_trap();
    i += length;
  }
  decode_input({}, now + 1000, &decoder);
  if (!decoder.pending.empty()) __builtin_trap();
  return 0;
}
