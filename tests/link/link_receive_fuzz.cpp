// Whatever a calculator may send while the computer receives: the input is
// the calculator's byte stream, as packets or not, read by the receive
// sequence and the screen capture; the files of what was taken are built.
#include <cstdint>
#include <cstdlib>

#include "link/link_receive.h"
#include "link/received_files.h"
#include "link/testing/simulated_calculator.h"
#include "ti85file/program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 4096) return 0;  // a calculator that never sends waits for Esc
  const bool capture = (data[0] & 1) != 0;
  SimulatedCalculator calculator;
  calculator.raw = true;  // it only sends what the input holds
  calculator.poll_cost_ns = 100000;
  simulated_attach(calculator);
  link_open_port(1);
  simulated_send(calculator, Bytes(data + 1, data + size));
  if (capture) {
    std::uint8_t picture[TI_SCREEN_BYTES];
    bool checksum_ok = false;
    ti_capture_screen(picture, &checksum_ok);
  } else {
    TiReceived received;
    ti_receive_variables(received);
    // What the receive takes always fits a file: a name too long, data of
    // another length than declared or a program whose length word lies are
    // refused before they arrive here.
    for (const TiVariable& variable : received.variables) {
      if (received_file_image(variable).empty()) std::abort();
      const std::vector<std::uint8_t>& bytes = variable.data;
      if (variable.type == PROGRAM_TYPE &&
          (bytes.size() < 2 || (bytes[0] | (bytes[1] << 8)) + 2u != bytes.size())) {
        std::abort();
      }
      received_file_name(variable);
    }
  }
  link_unwatch_keys();
  link_set_hardware(nullptr);
  return 0;
}
