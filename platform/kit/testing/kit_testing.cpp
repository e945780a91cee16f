#include "platform/kit/testing/kit_testing.h"

#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kIdleRunLimit = 100000;  // a window that posts to itself forever

ScriptedInput g_input;
ModalIdleHook g_modal_idle = nullptr;

// Only the backend that said so has scripted input: a test may run another
// backend after a headless one.
bool input_pending() {
  return g_input.pending && g_input.context == kit().backend.context &&
         g_input.pending(g_input.context);
}

void modal_loop_idle(Window dialog) {
  if (g_modal_idle && !input_pending()) g_modal_idle(dialog);
}

}  // namespace

void kit_run_until_idle() {
  KitState& k = kit();
  if (g_input.run_begins && g_input.context == k.backend.context) g_input.run_begins(g_input.context);
  for (int i = 0; i < kIdleRunLimit; ++i) {
    if (!dispatch_messages()) break;
    if (k.queue.empty() && !input_pending() && rect_empty(k.damage) && !k.flush_needed) break;
  }
  if (k.initialised) update_screen();
}

void kit_set_scripted_input(const ScriptedInput& input) { g_input = input; }

void kit_set_modal_idle_hook(ModalIdleHook hook) {
  g_modal_idle = hook;
  kit().seams.modal_idle = hook ? modal_loop_idle : nullptr;
}

void kit_set_shell_runner(ShellRunner runner) { kit().seams.run_shell = runner; }

void kit_set_file_dialog_directory(const std::string& directory) {
  kit().file_dialog_directory = directory;
}
