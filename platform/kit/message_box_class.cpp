// Placeholder: replaced by the real class behaviour.
#include "platform/kit/class_procs.h"

int errorbox_proc(Window window, int message, Param p1, Param p2) {
  return base_window_proc(ERRORBOX, window, message, p1, p2);
}

int messagebox_proc(Window window, int message, Param p1, Param p2) {
  return base_window_proc(MESSAGEBOX, window, message, p1, p2);
}
