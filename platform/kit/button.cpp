// The BUTTON class: pressed by Enter or Space while it has the focus, by a
// click, or by its "~" letter; a press sends MSG_COMMAND(identifier, 0) to its
// dialog. A disabled button is drawn dim and does nothing.
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

void paint_button(Window w) {
  const Rect client = client_rect(w);
  const bool focused = in_focus() == w;
  std::uint8_t attr = window_color(w, focused && w->enabled ? SELECT_COLOR : STD_COLOR);
  fill_rect(client, ' ', attr);
  const std::uint8_t letter = w->enabled ? shortcut_color(w, attr) : dimmed_color(w, attr);
  if (!w->enabled) attr = dimmed_color(w, attr);
  write_shortcut_text({client.left, client.top}, w->text.c_str(), attr, letter, rect_width(client));
}

}  // namespace

int button_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT:
      paint_button(window);
      return true;
    case MSG_SETFOCUS:
      if (p1 && !window->enabled) return true;
      break;
    case MSG_ENABLE: {
      const bool enabled = p1 != 0;
      if (window->enabled == enabled) return true;
      window->enabled = enabled;
      if (!enabled && in_focus() == window) {
        if (Window dialog = dialog_of(window)) {
          if (Window next = next_tab_control(dialog, window, true)) focus_control(next);
        }
      }
      invalidate_window(window);
      return true;
    }
    case MSG_KEYBOARD:
      if ((p1 == VK_ENTER || p1 == ' ') && p2 == 0) {
        press_button(window);
        return true;
      }
      break;
    case MSG_LEFT_BUTTON:
      if (window->enabled) {
        focus_control(window);
        press_button(window);
      }
      return true;
    case MSG_DOUBLE_CLICK:
      return true;
    default:
      break;
  }
  return base_window_proc(BUTTON, window, message, p1, p2);
}
