// Start-up to the first drawn screen: from the kit's initialisation through
// opening every file on the command line to the screen drawn and the queue
// empty. Shutdown is outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tests/app/editor_scratch.h"

namespace {

// Arguments: number of program files on the command line; 1 for programs of
// the largest size, 0 for an example program.
void BM_StartupToFirstScreen(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const ProgramSize size = state.range(1) ? ProgramSize::Largest : ProgramSize::Example;
  EditorScratch scratch = make_editor_scratch(count, size);
  if (scratch.dir.empty()) {
    state.SkipWithError("cannot make the scratch directory");
    return;
  }
  for (auto _ : state) {
    std::string error;
    auto begin = std::chrono::steady_clock::now();
    bool started = start_editor_in(scratch, &error);
    auto end = std::chrono::steady_clock::now();
    const int windows = started ? open_program_windows() : 0;
    finish_editor_in();
    if (!started || windows != count) {
      // The message must outlive this function.
      static std::string message;
      message = started ? "not every file opened" : error;
      state.SkipWithError(message.c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  state.counters["windows"] = static_cast<double>(count);
  remove_editor_scratch(scratch);
}

BENCHMARK(BM_StartupToFirstScreen)
    ->ArgNames({"files", "largest"})
    ->Args({0, 0})
    ->Args({20, 0})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
