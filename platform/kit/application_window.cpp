// Placeholder: replaced by the real class behaviour.
#include "platform/kit/class_procs.h"

int application_proc(Window window, int message, Param p1, Param p2) {
  return base_window_proc(APPLICATION, window, message, p1, p2);
}
