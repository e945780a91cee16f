// The slot of each window's own state (window_state.h).
#include "platform/kit/window_state.h"

#include "platform/kit/basic_types.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

void* find_window_state(Window window, WindowStateType type) {
  if (!window_exists(window)) return nullptr;
  for (WindowState& state : window->class_data) {
    if (state.type == type) return state.object.get();
  }
  return nullptr;
}
