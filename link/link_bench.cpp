// The driver's own cost per byte against a calculator that answers every
// handshake step at once: the settle and block pauses take no real time on
// the simulated clock, so what is measured is the work beyond the waits.
#include <benchmark/benchmark.h>

#include "link/link_driver.h"
#include "link/link_protocol.h"
#include "link/testing/images.h"
#include "link/testing/simulated_calculator.h"

namespace {

void BM_SendBytes(benchmark::State& state) {
  SimulatedCalculator calculator;
  calculator.raw = true;
  simulated_attach(calculator);
  link_open_port(1);
  Bytes block(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 37);
  for (auto _ : state) {
    calculator.received.clear();
    if (link_send(block.data(), block.size()) != LINK_OK) state.SkipWithError("send failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  link_set_hardware(nullptr);
}
BENCHMARK(BM_SendBytes)->Arg(64)->Arg(1024);

void BM_ReceiveBytes(benchmark::State& state) {
  SimulatedCalculator calculator;
  calculator.raw = true;
  simulated_attach(calculator);
  link_open_port(1);
  Bytes block(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 37);
  Bytes got(block.size());
  for (auto _ : state) {
    state.PauseTiming();
    simulated_send(calculator, block);
    state.ResumeTiming();
    if (link_receive(got.data(), got.size()) != LINK_OK) state.SkipWithError("receive failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  link_set_hardware(nullptr);
}
BENCHMARK(BM_ReceiveBytes)->Arg(64)->Arg(1024);

// A whole transfer of a program of about a kilobyte; items are the bytes on
// the wire both ways.
void BM_SendImage(benchmark::State& state) {
  SimulatedCalculator calculator;
  simulated_attach(calculator);
  link_open_port(1);
  Bytes program(1000);
  for (std::size_t i = 0; i < program.size(); ++i)
    program[i] = static_cast<std::uint8_t>(0x20 + i % 90);
  const Bytes image = image_of({{0x12, "BENCH", program}});
  std::size_t wire_bytes = 0;
  for (auto _ : state) {
    calculator.transcript.clear();
    calculator.received.clear();
    if (ti_send_image(image.data(), image.size()) != LINK_OK)
      state.SkipWithError("transfer failed");
    wire_bytes = 0;
    for (const WirePacket& packet : calculator.transcript) wire_bytes += packet.bytes.size();
  }
  link_unwatch_keys();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * wire_bytes));
  link_set_hardware(nullptr);
}
BENCHMARK(BM_SendImage);

}  // namespace
