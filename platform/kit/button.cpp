// Placeholder: replaced by the real class behaviour.
#include "platform/kit/class_procs.h"

int button_proc(Window window, int message, Param p1, Param p2) {
  return base_window_proc(BUTTON, window, message, p1, p2);
}
