// The BOX class: a frame with a title around a group of controls. It draws
// only its frame (the controls inside are drawn over it) and never takes the
// focus.
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

int box_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT:
      fill_rect(client_rect(window), ' ', window_color(window, STD_COLOR));
      return true;
    case MSG_BORDER:
      draw_frame(window_rect(window), window_color(window, FRAME_COLOR), false,
                 window->title.c_str());
      return true;
    case MSG_SETFOCUS:
      if (p1) return true;
      break;
    case MSG_LEFT_BUTTON:
    case MSG_DOUBLE_CLICK:
    case MSG_KEYBOARD:
      return window->parent ? send_message(window->parent, message, p1, p2) : 0;
    default:
      break;
  }
  return base_window_proc(BOX, window, message, p1, p2);
}
