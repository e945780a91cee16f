// STATUSBAR: a text at the left (while a pull-down menu is selected, the
// menu's own status text instead), a note that stays until the next key or
// click, and the edit mode at the right end.
#include <algorithm>
#include <deque>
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

struct StatusBarState {
  std::string text;                       // at the left
  std::string note;                       // until the next key or click
  std::deque<std::string> notes_waiting;  // shown after it, in turn
  std::string mode;                       // the edit mode at the right end
};

StatusBarState& bar_state(Window bar) { return class_state<StatusBarState>(bar); }

const char* shown_text(Window bar) {
  Window menus = menu_bar_window();
  MenuBar* t = application_menu_bar();
  const int selected = menus ? menu_bar_state(menus).selected : -1;
  if (t && selected >= 0 && selected < static_cast<int>(t->menus.size())) {
    const char* text = t->menus[selected].status_text;
    return text ? text : "";
  }
  return bar_state(bar).text.c_str();
}

std::string* field(Window bar, Param which) {
  StatusBarState& state = bar_state(bar);
  switch (which) {
    case STATUS_NOTE:
      return &state.note;
    case STATUS_MODE:
      return &state.mode;
    default:
      return &state.text;
  }
}

Window status_bar() { return child_of_class(application_window(), STATUSBAR); }

void paint(Window bar) {
  const StatusBarState& state = bar_state(bar);
  const std::uint8_t attr = window_color(bar, STD_COLOR);
  const Rect& r = bar->rect;
  fill_rect(r, ' ', attr);
  write_text({r.left + 1, r.top}, shown_text(bar), attr, rect_width(r) - 2);
  // The mode keeps its place at the right end; the note stands just before it
  // and covers the text where the bar is too narrow for both.
  int right = r.right - 1;
  const int mode_length = static_cast<int>(state.mode.size());
  if (mode_length > 0 && mode_length + 2 <= rect_width(r)) {
    right -= mode_length;
    write_text({right + 1, r.top}, state.mode.c_str(), attr, mode_length);
    right -= 2;
  }
  const int room = right - r.left;
  const int note_length = std::min(static_cast<int>(state.note.size()), room);
  if (note_length > 0) {
    write_text({right - note_length + 1, r.top}, state.note.c_str(), attr, note_length);
  }
}

}  // namespace

void status_note(const char* text) {
  if (Window app = application_window())
    send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>(text), STATUS_NOTE);
}

void add_status_note(const char* text) {
  Window bar = status_bar();
  if (!bar || bar_state(bar).note.empty()) return status_note(text);
  bar_state(bar).notes_waiting.emplace_back(text);
}

void clear_status_note() {
  Window bar = status_bar();
  if (!bar) return;
  StatusBarState& state = bar_state(bar);
  if (state.note.empty()) return;
  state.note.clear();
  if (!state.notes_waiting.empty()) {
    state.note = std::move(state.notes_waiting.front());
    state.notes_waiting.pop_front();
  }
  invalidate_window(bar);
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
