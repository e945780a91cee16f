// A list box holding a large directory (a few thousand entries): filling it
// and a first-letter key that matches nothing must each stay one walk of the
// text, not one per item.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr int ITEMS = 3000;

Window empty_list() {
  kit_init(headless_backend({80, 25}));
  Window list =
      create_window(LISTBOX, "files", {0, 1}, {40, 20}, nullptr, nullptr, nullptr, HASBORDER);
  send_message(list, MSG_SETFOCUS, 1);
  return list;
}

void fill(Window list) {
  for (int i = 0; i < ITEMS; ++i) {
    const std::string item = "vornak-editor-" + std::to_string(i) + "-scratch";
    send_message(list, MSG_ADDTEXT, reinterpret_cast<Param>(item.c_str()));
  }
}

void BM_FillALongList(benchmark::State& state) {
  Window list = empty_list();
  for (auto _ : state) {
    send_message(list, MSG_CLEARTEXT);
    fill(list);
  }
  kit_shutdown();
}
BENCHMARK(BM_FillALongList);

void BM_LetterWithNoMatchInALongList(benchmark::State& state) {
  Window list = empty_list();
  fill(list);
  kit_run_until_idle();
  for (auto _ : state) {
    headless_post_key('Q');
    kit_run_until_idle();
  }
  kit_shutdown();
}
BENCHMARK(BM_LetterWithNoMatchInALongList);

}  // namespace
