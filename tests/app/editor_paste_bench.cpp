// A large paste into a program window: 30,000 characters in 5,000 lines of
// calculator text, from the terminal's paste event to the screen drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_scratch.h"

namespace {

std::string pasted_program(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "X≤0→Y\r";  // six characters with the line end
  return text;
}

void BM_PasteIntoProgramWindow(benchmark::State& state) {
  EditorScratch scratch = make_editor_scratch(1, ProgramSize::Example);
  std::string error;
  if (scratch.dir.empty() || !start_editor_in(scratch, &error)) {
    state.SkipWithError("the editor did not start");
    return;
  }
  const std::string text = pasted_program(static_cast<int>(state.range(0)));
  Window window = document_windows().at(0);
  for (auto _ : state) {
    state.PauseTiming();
    send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(""));
    kit_run_until_idle();
    state.ResumeTiming();
    headless_post_paste(text);
    kit_run_until_idle();
  }
  if (window_text(window).size() != 6 * static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("the paste was not inserted whole");
  state.counters["characters"] = static_cast<double>(6 * state.range(0));
  finish_editor_in();
  remove_editor_scratch(scratch);
}

BENCHMARK(BM_PasteIntoProgramWindow)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
