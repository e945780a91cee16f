// Typing and painting in a program window whose text is at the size limit:
// every key walks the whole text a few times (line counts, scroll extent).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/kit.h"

namespace {

Window full_window() {
  kit_init(headless_backend(25, 80));
  Window box = create_window(EDITBOX, "edit", 0, 1, 23, 80, nullptr, nullptr, nullptr,
                             HASBORDER | MULTILINE | VSCROLLBAR | HSCROLLBAR);
  std::string text;
  while (text.size() < 31000) text += "Disp \"HELLO\",A+B\n";
  send_message(box, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
  send_message(box, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  return box;
}

void BM_TypeAndDeleteInTheMiddle(benchmark::State& state) {
  Window box = full_window();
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
  Window box = full_window();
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

}  // namespace
