// Replies from the calculator: the classification of a four-byte reply and
// of the answer to a variable header, and a whole transfer against a
// calculator whose every packet comes from the input. (The image is read by
// ti85file, whose reader has a fuzz target of its own.)
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "link/link_protocol.h"
#include "link/testing/images.h"
#include "link/testing/simulated_calculator.h"

namespace {

Bytes take(const std::uint8_t*& data, std::size_t& size, std::size_t count) {
  if (count > size) count = size;
  Bytes out(data, data + count);
  data += count;
  size -= count;
  return out;
}

bool known_result(int result) {
  for (int code : {LINK_OK, LINK_TIMEOUT, LINK_ABORTED, LINK_BAD_COMMAND, LINK_BAD_MACHINE,
                   LINK_CALC_ERROR, LINK_CALC_EXIT, LINK_CALC_SKIP}) {
    if (result == code) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= TI_PACKET_HEAD) {
    const int reply = ti_classify_reply(data);
    if (reply != LINK_OK && reply != LINK_CALC_ERROR && reply != LINK_BAD_MACHINE &&
        reply != LINK_BAD_COMMAND) {
      std::abort();
    }
    ti_classify_answer(data);
  }
  SimulatedCalculator calculator;
  calculator.poll_cost_ns = 500000;  // time-outs after a few thousand polls
  calculator.script.header_reply = take(data, size, 4);
  const std::size_t answer_length = size > 0 ? data[0] % 12 : 0;
  take(data, size, 1);
  calculator.script.answer = take(data, size, answer_length);
  calculator.script.data_reply = take(data, size, 4);
  calculator.script.end_reply = take(data, size, 4);

  SimulatedKeyboard keyboard;
  keyboard.clock = &calculator;
  keyboard.keys.push_back({5'000'000'000, LINK_KEY_ESC});  // ends a wait with no time-out
  simulated_attach(calculator);
  link_set_key_poller(simulated_key_poller(keyboard));
  link_open_port(1);

  const Bytes image = image_of({{0x12, "FUZZ", {0x02, 0x00, 0x00, 'A'}}});
  const int result = ti_send_image(image.data(), image.size());
  if (!known_result(result)) std::abort();

  link_unwatch_keys();
  link_set_key_poller({});
  link_set_hardware(nullptr);
  return 0;
}
