// The SPINBUTTON class: one line showing the current entry of its list (or a
// number when it has no entries), with up and down arrows at its right. Up
// goes to the previous entry (a larger number), Down to the next; clicks on
// the arrows do the same.
#include <algorithm>
#include <cstdio>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kPageStep = 10;
constexpr int kNumberLimit = 32767;

// Without entries it shows a number of its own.
struct SpinState {
  int value = 0;
};

SpinState& spin_state(Window spin) { return class_state<SpinState>(spin); }

bool has_entries(Window spin) { return list_count(spin) > 0; }

void paint_spin(Window w) {
  const Rect client = client_rect(w);
  const bool focused = in_focus() == w;
  const std::uint8_t attr = window_color(w, focused ? SELECT_COLOR : STD_COLOR);
  fill_rect(client, ' ', attr);
  std::string shown;
  if (has_entries(w)) {
    shown = list_item(w, class_state<ListState>(w).selection);
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%d", spin_state(w).value);
    shown = number;
  }
  const int width = rect_width(client);
  write_text({client.left, client.top}, shown.c_str(), attr, std::max(0, width - 2));
  put_char({client.right - 1, client.top}, GLYPH_ARROW_UP, attr);
  put_char({client.right, client.top}, GLYPH_ARROW_DOWN, attr);
  // The colour schemes draw a focused spin button like the others: the text
  // cursor on its value shows which one has the focus.
  const int caret = std::min<int>(client.left + static_cast<int>(shown.size()), client.right - 2);
  set_caret(w, {std::max(client.left, caret), client.top}, true);
}

// Moves by delta entries (positive: towards the end of the list, or a
// smaller number).
void spin(Window w, int delta) {
  if (has_entries(w)) {
    list_set_selection(w, std::max(0, class_state<ListState>(w).selection) + delta, true);
    return;
  }
  SpinState& state = spin_state(w);
  const int value = std::clamp(state.value - delta, 0, kNumberLimit);
  if (value == state.value) return;
  state.value = value;
  invalidate_window(w);
  notify_dialog(w, MSG_LIST_SELECT);
}

bool spin_key(Window w, int key, int modifiers) {
  if (modifiers & (MOD_ALT | MOD_CTRL)) return false;
  switch (key) {
    case VK_UP: spin(w, -1); return true;
    case VK_DOWN: spin(w, 1); return true;
    case VK_PGUP: spin(w, -kPageStep); return true;
    case VK_PGDN: spin(w, kPageStep); return true;
    case VK_HOME:
      if (has_entries(w)) list_set_selection(w, 0, true);
      return true;
    case VK_END:
      if (has_entries(w)) list_set_selection(w, list_count(w) - 1, true);
      return true;
    default:
      return false;
  }
}

}  // namespace

int spinbutton_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT:
      paint_spin(window);
      return true;
    case MSG_LIST_SETSEL:
      if (!has_entries(window)) {
        spin_state(window).value = std::clamp(static_cast<int>(p1), 0, kNumberLimit);
        invalidate_window(window);
        return true;
      }
      break;
    case MSG_LIST_GETSEL:
      if (has_entries(window)) return class_state<ListState>(window).selection;
      return spin_state(window).value;
    case MSG_KEYBOARD:
      if (spin_key(window, static_cast<int>(p1), static_cast<int>(p2))) return true;
      if (p1 == VK_F1 && p2 == 0) break;  // help on the spin button itself
      // Letters are not searched in a spin button: they stay shortcuts.
      return send_message(window->parent, message, p1, p2);
    case MSG_LEFT_BUTTON: {
      focus_control(window);
      if (!window_exists(window)) return true;
      const Rect client = client_rect(window);
      const int col = static_cast<int>(p1), row = static_cast<int>(p2);
      if (row == client.top && col == client.right - 1) spin(window, -1);
      if (row == client.top && col == client.right) spin(window, 1);
      return true;
    }
    case MSG_DOUBLE_CLICK:
      return true;
    case MSG_SCROLL:  // the mouse wheel
      spin(window, p1 ? 1 : -1);
      return true;
    default:
      break;
  }
  return base_window_proc(SPINBUTTON, window, message, p1, p2);
}
