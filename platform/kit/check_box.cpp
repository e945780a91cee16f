// The CHECKBOX class: "[X]" when set, "[ ]" when not; Space or a click
// toggles it.
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

int checkbox_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT: {
      const Rect client = client_rect(window);
      const std::uint8_t attr = window_color(window, in_focus() == window ? SELECT_COLOR : STD_COLOR);
      fill_rect(client, ' ', attr);
      write_text({client.left, client.top}, is_checked(window) ? "[X]" : "[ ]", attr,
                 rect_width(client));
      return true;
    }
    case MSG_SETCHECK:
      class_state<CheckState>(window).checked = p1 != 0;
      invalidate_window(window);
      return true;
    case MSG_GETCHECK:
      return is_checked(window);
    case MSG_KEYBOARD:
      if (p1 == ' ' && p2 == 0) {
        send_message(window, MSG_SETCHECK, !is_checked(window), 0);
        return true;
      }
      break;
    case MSG_LEFT_BUTTON:
      focus_control(window);
      if (window_exists(window)) send_message(window, MSG_SETCHECK, !is_checked(window), 0);
      return true;
    case MSG_DOUBLE_CLICK:
      return true;
    default:
      break;
  }
  return base_window_proc(CHECKBOX, window, message, p1, p2);
}
