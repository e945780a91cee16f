// The LISTBOX class: items are the lines of its text, one of them current.
// Arrows, PgUp/PgDn, Home/End, a first letter or a click move the current
// item and send MSG_LIST_SELECT; Enter sends MSG_LIST_SELECT then
// MSG_LIST_CHOOSE; a double click sends MSG_LIST_CHOOSE.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

ListState& list_state(Window list) { return class_state<ListState>(list); }

// A drop-down list tells its combo box; a dialog's list tells the dialog.
void list_notify(Window list, int code) {
  Window combo = list_state(list).combo_owner;
  if (window_exists(combo)) {
    send_message(combo, MSG_COMMAND, 0, code);
  } else {
    notify_dialog(list, code);
  }
}

void copy_out(const std::string& item, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::size_t n = std::min(item.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, item.data(), n);
  buffer[n] = '\0';
}

int letter_match(Window list, int key) {
  // One pass over the text for the first byte of every item: looking each
  // item up by number made a key in a list of a few thousand files slow.
  std::vector<int> first_bytes;
  const std::string& text = list->text;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(LINE_END, start);
    if (end == std::string::npos) end = text.size();
    first_bytes.push_back(end > start ? static_cast<unsigned char>(text[start]) : -1);
    start = end + 1;
  }
  const int count = static_cast<int>(first_bytes.size());
  const int wanted = key_letter(key) ? key_letter(key) : key;
  const int from = std::max(list_state(list).selection, 0);
  for (int step = 1; step <= count; ++step) {
    const int index = (from + step) % count;
    const int first = first_bytes[static_cast<std::size_t>(index)];
    if (first >= 0 && (key_letter(first) == wanted || first == key)) return index;
  }
  return -1;
}

bool list_key(Window list, int key, int modifiers) {
  if (modifiers & (MOD_ALT | MOD_CTRL)) return false;
  const int count = list_count(list);
  const int page = std::max(1, textbox_visible_lines(list) - 1);
  const int current = list_state(list).selection;
  int target = current;
  switch (key) {
    case VK_UP: target = current - 1; break;
    case VK_DOWN: target = current + 1; break;
    case VK_PGUP: target = current - page; break;
    case VK_PGDN: target = current + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_ENTER:
      if (count > 0) {
        list_notify(list, MSG_LIST_SELECT);
        if (window_exists(list)) list_notify(list, MSG_LIST_CHOOSE);
      }
      return true;
    default:
      // A printable key looks for the next item starting with it; lists keep
      // such keys so that they never reach a dialog's shortcut letters.
      if (key >= 0x20 && key <= 0xFF && (modifiers & ~MOD_SHIFT) == 0) {
        const int found = count > 0 ? letter_match(list, key) : -1;
        if (found >= 0) list_set_selection(list, found, true);
        return true;
      }
      return false;
  }
  if (count > 0) list_set_selection(list, std::clamp(target, 0, count - 1), true);
  return true;
}

// The item under a screen cell, or -1.
int item_at(Window list, int col, int row) {
  const Rect client = client_rect(list);
  if (!rect_contains(client, {col, row})) return -1;
  const int index = list->top_line + (row - client.top);
  return index < list_count(list) ? index : -1;
}

void take_focus(Window list) {
  if (list_state(list).combo_owner) return;  // a drop-down leaves the focus on its combo box
  if (control_slot_of(list)) {
    focus_control(list);
  } else if (in_focus() != list) {
    send_message(list, MSG_SETFOCUS, 1, 0);
  }
}

}  // namespace

int list_count(Window list) { return window_exists(list) ? text_line_count(list->text) : 0; }

std::string list_item(Window list, int index) {
  if (!window_exists(list) || index < 0 || index >= list_count(list)) return {};
  return std::string(text_line(list->text, index));
}

void list_add(Window list, const std::string& item) {
  if (window_exists(list)) send_message(list, MSG_ADDTEXT, reinterpret_cast<Param>(item.c_str()), 0);
}

void list_set_selection(Window list, int index, bool notify) {
  if (!window_exists(list)) return;
  const int count = list_count(list);
  ListState& state = list_state(list);
  if (count == 0) {
    state.selection = -1;
    return;
  }
  index = std::clamp(index, 0, count - 1);
  textbox_show_line(list, index);
  if (index == state.selection) return;
  state.selection = index;
  invalidate_window(list);
  if (notify) list_notify(list, MSG_LIST_SELECT);
}

int listbox_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_SETTEXT:
    case MSG_ADDTEXT:
    case MSG_CLEARTEXT: {
      const int result = base_window_proc(LISTBOX, window, message, p1, p2);
      ListState& state = list_state(window);
      if (message == MSG_ADDTEXT) {
        // An added item keeps a valid current item valid; counting the
        // lines on every add would make filling a long list slow.
        if (state.selection < 0) state.selection = 0;
        return result;
      }
      const int count = list_count(window);
      if (count == 0) {
        state.selection = -1;
      } else if (state.selection < 0 || state.selection >= count) {
        state.selection = 0;
      }
      return result;
    }
    case MSG_LIST_SETSEL:
      list_set_selection(window, static_cast<int>(p1), false);
      return true;
    case MSG_LIST_GETSEL:
      return list_state(window).selection;
    case MSG_LIST_COUNT:
      return list_count(window);
    case MSG_LIST_GETTEXT:
      copy_out(list_item(window, static_cast<int>(p2)), reinterpret_cast<char*>(p1), 80);
      return true;
    case MSG_GETTEXT:
      copy_out(list_item(window, list_state(window).selection), reinterpret_cast<char*>(p1),
               static_cast<int>(p2));
      return true;
    case MSG_PAINT:
      textbox_paint(window, list_state(window).selection);
      return true;
    case MSG_KEYBOARD:
      if (list_key(window, static_cast<int>(p1), static_cast<int>(p2))) return true;
      break;
    case MSG_LEFT_BUTTON: {
      const int col = static_cast<int>(p1), row = static_cast<int>(p2);
      if (textbox_scroll_bar_click(window, {col, row})) return true;
      take_focus(window);
      if (!window_exists(window)) return true;
      const int index = item_at(window, col, row);
      if (index < 0) return true;
      if (list_state(window).combo_owner) {
        // One click chooses in a drop-down list.
        list_set_selection(window, index, false);
        list_notify(window, MSG_LIST_CHOOSE);
      } else {
        list_set_selection(window, index, true);
      }
      return true;
    }
    case MSG_MOUSE_MOVED: {
      // Dragging with the button held moves the current item along.
      if (list_state(window).combo_owner) return true;
      const int index = item_at(window, static_cast<int>(p1), static_cast<int>(p2));
      if (index >= 0) list_set_selection(window, index, true);
      return true;
    }
    case MSG_DOUBLE_CLICK: {
      const int index = item_at(window, static_cast<int>(p1), static_cast<int>(p2));
      if (index >= 0) {
        list_set_selection(window, index, true);
        if (window_exists(window)) list_notify(window, MSG_LIST_CHOOSE);
      }
      return true;
    }
    default:
      break;
  }
  return base_window_proc(LISTBOX, window, message, p1, p2);
}
