// Editing cost against the size of the text: a typed key should cost the same
// in a small and in a full program window, and a paste should cost in
// proportion to its size. The sizes double, so a linear cost doubles and a
// flat one stays.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr const char* kLine = "Disp \"HELLO\",A+B\n";

std::string program_text(std::size_t size) {
  std::string text;
  while (text.size() < size) text += kLine;
  text.resize(size);
  return text;
}

Window program_window(const std::string& text) {
  kit_init(headless_backend({80, 25}));
  Window box = create_window(EDITBOX, "edit", {0, 1}, {80, 23}, nullptr, nullptr, nullptr,
                             HASBORDER | MULTILINE | VSCROLLBAR | HSCROLLBAR);
  send_message(box, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
  send_message(box, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  return box;
}

// The keys a terminal sends for a text: Enter for each line end.
void post_as_keys(const std::string& text) {
  for (char c : text) {
    if (c == '\n')
      headless_post_key(VK_ENTER);
    else
      headless_post_key(static_cast<unsigned char>(c));
  }
}

void BM_TypeAndDeleteInTheMiddle(benchmark::State& state) {
  Window box = program_window(program_text(31000));
  headless_post_key(VK_PGDN);
  headless_post_key(VK_PGDN);
  kit_run_until_idle();
  for (auto _ : state) {
    headless_post_key('X');
    headless_post_key(VK_BACKSPACE);
    kit_run_until_idle();
  }
  benchmark::DoNotOptimize(box);
  kit_shutdown();
}
BENCHMARK(BM_TypeAndDeleteInTheMiddle);

void BM_CursorDownThroughTheText(benchmark::State& state) {
  Window box = program_window(program_text(31000));
  for (auto _ : state) {
    headless_post_key(VK_DOWN);
    kit_run_until_idle();
    if (edit_cursor_line(box) > 1700) {
      headless_post_key(VK_HOME, MOD_CTRL);
      kit_run_until_idle();
    }
  }
  kit_shutdown();
}
BENCHMARK(BM_CursorDownThroughTheText);

// One typed key (and the Backspace that takes it back) at the start, the
// middle or the end of a text of range(0) bytes; range(1) is the place in
// eighths (0, 4, 8).
void BM_TypeKeyAt(benchmark::State& state) {
  const std::string text = program_text(static_cast<std::size_t>(state.range(0)));
  Window box = program_window(text);
  const int lines = static_cast<int>(text.size() / std::string(kLine).size());
  const int target = lines * static_cast<int>(state.range(1)) / 8;
  headless_post_key(VK_HOME, MOD_CTRL);
  for (int i = 0; i < target; ++i) headless_post_key(VK_DOWN);
  kit_run_until_idle();
  for (auto _ : state) {
    headless_post_key('X');
    headless_post_key(VK_BACKSPACE);
    kit_run_until_idle();
  }
  state.SetItemsProcessed(state.iterations() * 2);
  benchmark::DoNotOptimize(box);
  kit_shutdown();
}
BENCHMARK(BM_TypeKeyAt)
    ->ArgsProduct({{4000, 8000, 16000, 32000}, {0, 4, 8}})
    ->ArgNames({"bytes", "eighth"});

// A paste the terminal delivers as keys (no bracketed paste) into an empty
// window: range(0) bytes of program lines.
void BM_PasteAsKeys(benchmark::State& state) {
  const std::string text = program_text(static_cast<std::size_t>(state.range(0)));
  Window box = program_window("");
  for (auto _ : state) {
    post_as_keys(text);
    kit_run_until_idle();
    state.PauseTiming();
    send_message(box, MSG_SETTEXT, reinterpret_cast<Param>(""));
    kit_run_until_idle();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  kit_shutdown();
}
BENCHMARK(BM_PasteAsKeys)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A paste inserted as one block (the clipboard, a bracketed paste), into the
// middle of a text of the same size.
void BM_PasteBlock(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) / 2;
  const std::string text = program_text(size);
  const std::string paste = program_text(size);
  Window box = program_window("");
  for (auto _ : state) {
    state.PauseTiming();
    send_message(box, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
    for (std::size_t i = 0; i < size / std::string(kLine).size() / 2; ++i)
      headless_post_key(VK_DOWN);
    kit_run_until_idle();
    state.ResumeTiming();
    insert_text(box, paste.data(), static_cast<int>(paste.size()));
    kit_run_until_idle();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
  kit_shutdown();
}
BENCHMARK(BM_PasteBlock)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);

// One undo step and its redo in a full program window (each with the repaint).
void BM_UndoStep(benchmark::State& state) {
  Window box = program_window(program_text(32000));
  for (int i = 0; i < 900; ++i) headless_post_key(VK_DOWN);
  headless_post_text("Goto A");
  kit_run_until_idle();
  for (auto _ : state) {
    edit_undo(box);
    kit_run_until_idle();
    edit_redo(box);
    kit_run_until_idle();
  }
  state.SetItemsProcessed(state.iterations() * 2);
  kit_shutdown();
}
BENCHMARK(BM_UndoStep);

// 10,000 edits that do not merge (a key typed, then a line further on a
// Backspace) in a program of 32,000 characters: the time per edit, the memory
// the history holds afterwards and how many steps it keeps.
void BM_HistoryAfterTenThousandEdits(benchmark::State& state) {
  std::size_t bytes = 0;
  int steps = 0;
  for (auto _ : state) {
    Window box = program_window(program_text(32000));
    for (int i = 0; i < 5000; ++i) {
      headless_post_key(VK_DOWN);
      headless_post_key('X');
      headless_post_key(VK_DOWN);
      headless_post_key(VK_BACKSPACE);
      kit_run_until_idle();
      if (edit_cursor_line(box) > 1800) {
        headless_post_key(VK_HOME, MOD_CTRL);
        kit_run_until_idle();
      }
    }
    state.PauseTiming();
    bytes = edit_history_bytes(box);
    for (steps = 0; edit_undo(box); ++steps) {
    }
    kit_shutdown();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["history_bytes"] = static_cast<double>(bytes);
  state.counters["steps_kept"] = steps;
}
BENCHMARK(BM_HistoryAfterTenThousandEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
