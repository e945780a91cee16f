// PICTUREBOX: a text box the program draws into; it adds nothing of its own.
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

int picturebox_proc(Window window, int message, Param p1, Param p2) {
  return base_window_proc(PICTUREBOX, window, message, p1, p2);
}
