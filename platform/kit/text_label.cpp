// The TEXT class: a label of one or more lines. Its "~" letter is shown
// highlighted; a label never takes the focus, and a click on it acts on the
// control it names (the one with the same identifier) as its letter does.
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

Window labelled_control(Window label);

void paint_label(Window w) {
  const Rect client = client_rect(w);
  const std::uint8_t attr = window_color(w, STD_COLOR);
  fill_rect(client, ' ', attr);
  const std::uint8_t letter = shortcut_color(w, attr);
  const int width = rect_width(client);
  // Only a label that names a control has a shortcut; any other text (a
  // message, a path) shows a '~' as it is.
  const bool shortcut = labelled_control(w) != nullptr;
  const char* line = w->text.c_str();
  for (int row = client.top; row <= client.bottom && *line; ++row) {
    if (shortcut) {
      write_shortcut_text({client.left, row}, line, attr, letter, width);
    } else {
      write_text({client.left, row}, line, attr, width);
    }
    while (*line && *line != '\n') ++line;
    if (*line == '\n') ++line;
  }
}

Window labelled_control(Window label) {
  Window dialog = dialog_of(label);
  const int id = control_id(label);
  if (!dialog || id == 0) return nullptr;
  for (Window child : dialog->children) {
    if (child != label && control_id(child) == id && control_takes_focus(child)) return child;
  }
  return nullptr;
}

}  // namespace

int text_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT:
      paint_label(window);
      return true;
    case MSG_SETFOCUS:
      if (p1) return true;  // labels pass the focus by
      break;
    case MSG_LEFT_BUTTON:
      // As its letter does: a check box's label toggles it, and so on.
      if (Window target = labelled_control(window)) activate_shortcut(target);
      return true;
    case MSG_DOUBLE_CLICK:
      return true;
    default:
      break;
  }
  return base_window_proc(TEXT, window, message, p1, p2);
}
