// Drives modal dialogs in headless tests: each time a modal loop runs out of
// input, the next step runs (it looks at the dialog and posts input). When
// the steps are used up, Esc is posted so that a failing test cannot hang.
#pragma once

#include <functional>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"

using ModalStep = std::function<void(Window dialog)>;

inline std::vector<ModalStep>& modal_steps() {
  static std::vector<ModalStep> steps;
  return steps;
}

inline std::size_t& modal_step_index() {
  static std::size_t index = 0;
  return index;
}

inline void run_modal_step(Window dialog) {
  if (modal_step_index() < modal_steps().size()) {
    ModalStep step = modal_steps()[modal_step_index()++];
    step(dialog);
  } else {
    ++modal_step_index();
    headless_post_key(VK_ESC);
  }
}

inline void script_modal(std::vector<ModalStep> steps) {
  modal_steps() = std::move(steps);
  modal_step_index() = 0;
  kit_set_modal_idle_hook(run_modal_step);
}
