// STATUSBAR: a text at the left (while a pull-down menu is selected, the
// menu's own status text instead), a note that stays until the next key or
// click, and the edit mode at the right end.
#include <algorithm>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

const char* shown_text(Window bar) {
  Window menus = menu_bar_window();
  MenuBar* t = application_menu_bar();
  if (menus && t && menus->menu_selected >= 0 &&
      menus->menu_selected < static_cast<int>(t->menus.size())) {
    const char* text = t->menus[menus->menu_selected].status_text;
    return text ? text : "";
  }
  return bar->status_text.c_str();
}

std::string* field(Window bar, Param which) {
  switch (which) {
    case STATUS_NOTE:
      return &bar->status_note;
    case STATUS_MODE:
      return &bar->status_mode;
    default:
      return &bar->status_text;
  }
}

Window status_bar() { return child_of_class(application_window(), STATUSBAR); }

void paint(Window bar) {
  const std::uint8_t attr = window_color(bar, STD_COLOR);
  const Rect& r = bar->rect;
  fill_rect(r, ' ', attr);
  write_text({r.left + 1, r.top}, shown_text(bar), attr, rect_width(r) - 2);
  // The mode keeps its place at the right end; the note stands just before it
  // and covers the text where the bar is too narrow for both.
  int right = r.right - 1;
  const int mode_length = static_cast<int>(bar->status_mode.size());
  if (mode_length > 0 && mode_length + 2 <= rect_width(r)) {
    right -= mode_length;
    write_text({right + 1, r.top}, bar->status_mode.c_str(), attr, mode_length);
    right -= 2;
  }
  const int room = right - r.left;
  const int note_length = std::min(static_cast<int>(bar->status_note.size()), room);
  if (note_length > 0) {
    write_text({right - note_length + 1, r.top}, bar->status_note.c_str(), attr, note_length);
  }
}

}  // namespace

void status_note(const char* text) {
  if (Window app = application_window())
    send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>(text), STATUS_NOTE);
}

void add_status_note(const char* text) {
  Window bar = status_bar();
  if (!bar || bar->status_note.empty()) return status_note(text);
  bar->status_notes_waiting.emplace_back(text);
}

void clear_status_note() {
  Window bar = status_bar();
  if (bar && !bar->status_note.empty()) {
    bar->status_note.clear();
    if (!bar->status_notes_waiting.empty()) {
      bar->status_note = std::move(bar->status_notes_waiting.front());
      bar->status_notes_waiting.pop_front();
    }
    invalidate_window(bar);
  }
}

int statusbar_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_STATUSTEXT:
      *field(window, p2) = p1 ? reinterpret_cast<const char*>(p1) : "";
      invalidate_window(window);
      return true;
    case MSG_PAINT:
      paint(window);
      return true;
    case MSG_BORDER:
      return true;
    case MSG_LEFT_BUTTON:
    case MSG_DOUBLE_CLICK:
      return true;
    case MSG_KEYBOARD:
      break;
    default:
      break;
  }
  return base_window_proc(STATUSBAR, window, message, p1, p2);
}
