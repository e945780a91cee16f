// How long building a listing's byte stream takes, the printer itself left out.
#include <benchmark/benchmark.h>

#include <vector>

#include "print/print_job.h"
#include "print/printer_driver.h"

namespace {

// A full program buffer: 32,768 characters in lines of 40.
std::vector<std::uint8_t> full_program() {
  std::vector<std::uint8_t> text;
  while (text.size() < 32768) {
    for (int i = 0; i < 39; ++i)
      text.push_back(static_cast<std::uint8_t>(0x21 + (text.size() % 0xB0)));
    text.push_back(CALCULATOR_NEWLINE);
  }
  text.resize(32768);
  return text;
}

void listing(benchmark::State& state) {
  const std::vector<std::uint8_t> text = full_program();
  std::size_t bytes = 0;
  PrinterDriver driver;
  driver.printer_type = static_cast<std::int16_t>(state.range(0));
  driver.sink.send = [&bytes](int, std::uint8_t) {
    ++bytes;
    return std::uint8_t(PRINTER_OK);
  };
  driver.sink.status = [](int) { return std::uint8_t(PRINTER_OK); };
  for (auto _ : state) {
    print_listing(driver, text, "BENCH.85P", "BENCH.85P", PrintMargins{}, PrintUi{});
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetLabel(state.range(0) == PRINTER_LASER ? "laser" : "epson");
}
BENCHMARK(listing)->Arg(PRINTER_EPSON)->Arg(PRINTER_LASER)->Unit(benchmark::kMillisecond);

}  // namespace
