// The driver's own cost per byte against a calculator that answers every
// handshake step at once: the settle and block pauses take no real time on
// the simulated clock, so what is measured is the work beyond the waits.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "link/link_driver.h"
#include "link/link_protocol.h"
#include "link/link_receive.h"
#include "link/testing/images.h"
#include "link/testing/simulated_calculator.h"
#include "platform/io/monotonic_clock.h"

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

// CPU use while the driver waits on real time with nobody at the other end:
// lines idle (the user has not pressed XMIT yet), Esc after a second; and a
// byte sent to a calculator that never answers, until the time-out.
std::uint64_t cpu_nanoseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ns = [](const timeval& t) {
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000 +
           static_cast<std::uint64_t>(t.tv_usec) * 1000;
  };
  return ns(usage.ru_utime) + ns(usage.ru_stime);
}

LinkHardware idle_line_on_real_time() {
  LinkHardware hw;
  hw.open_port = [](void*, int) { return true; };
  hw.port_listed = [](void*, int) { return true; };
  hw.restore_port = [](void*) {};
  hw.write_control = [](void*, std::uint8_t) {};
  hw.read_status = [](void*) { return LINK_STATUS_WIRES; };
  hw.nanoseconds = [](void*) { return monotonic_nanoseconds(); };
  hw.delay = [](void*, std::uint16_t counts) { monotonic_busy_wait(counts); };
  hw.sleep = [](void*, std::uint64_t ns) { monotonic_sleep(ns); };
  return hw;
}

std::uint64_t g_escape_at = 0;
bool escape_when_due(void*, int* key) {
  if (monotonic_nanoseconds() < g_escape_at) return false;
  *key = LINK_KEY_ESC;
  return true;
}

void BM_CpuWhileWaiting(benchmark::State& state) {
  const LinkHardware hw = idle_line_on_real_time();
  link_set_hardware(&hw);
  link_set_key_poller({nullptr, escape_when_due});
  link_open_port(1);
  const bool timeout_case = state.range(0) == 1;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    link_watch_keys();
    const std::uint64_t cpu_start = cpu_nanoseconds();
    const std::uint64_t wall_start = monotonic_nanoseconds();
    if (timeout_case) {
      g_escape_at = UINT64_MAX;
      const std::uint8_t byte = 0x06;
      // Both lines idle and the bit is never acknowledged.
      if (link_send(&byte, 1) != LINK_TIMEOUT) state.SkipWithError("expected a time-out");
    } else {
      g_escape_at = wall_start + 1'000'000'000;
      if (link_wait_activity() != LINK_ABORTED) state.SkipWithError("expected Esc");
    }
    cpu += static_cast<double>(cpu_nanoseconds() - cpu_start);
    wall += static_cast<double>(monotonic_nanoseconds() - wall_start);
  }
  link_unwatch_keys();
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["wait_seconds"] = wall / 1e9 / static_cast<double>(state.iterations());
  link_set_key_poller({});
  link_set_hardware(nullptr);
}
BENCHMARK(BM_CpuWhileWaiting)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// A whole receive of the benchmark program; items are the program's bytes.
void BM_ReceiveProgram(benchmark::State& state) {
  SimulatedCalculator calculator;
  simulated_attach(calculator);
  link_open_port(1);
  const SentVariable program = bench_program();
  for (auto _ : state) {
    CalculatorSession session;
    session.upload.variables = {program};
    simulated_start_upload(calculator, session);
    TiReceived received;
    if (ti_receive_variables(received) != LINK_OK) state.SkipWithError("receive failed");
    calculator.transcript.clear();
    calculator.received.clear();
  }
  link_unwatch_keys();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.data.size()));
  link_set_hardware(nullptr);
}
BENCHMARK(BM_ReceiveProgram)->Unit(benchmark::kMillisecond);

}  // namespace
