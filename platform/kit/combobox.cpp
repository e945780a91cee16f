// The COMBOBOX class: a one-line edit field with a drop-down list of entries.
// Down (or Alt+Down) or a click on the arrow at its right opens the list;
// while it is open the arrows move in the list, Enter or a click takes the
// entry into the field, Esc closes it. The focus stays on the field.
#include <algorithm>
#include <cstring>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kDefaultListHeight = 6;

bool dropped(Window combo) { return window_exists(combo->combo_list); }

void close_list(Window combo) {
  Window list = combo->combo_list;
  combo->combo_list = nullptr;
  if (window_exists(list)) send_message(list, MSG_CLOSE, 0, 0);
  invalidate_window(combo);
}

void open_list(Window combo) {
  if (dropped(combo) || combo->combo_items.empty()) return;
  const Rect r = combo->rect;
  const int wanted = combo->control && combo->control->size.rows > 1 ? combo->control->size.rows
                                                                     : kDefaultListHeight;
  const int rows = std::min(wanted, static_cast<int>(combo->combo_items.size()) + 2);
  int top = r.bottom + 1;
  if (top + rows > screen_rows()) top = std::max(0, r.top - rows);
  // The list hangs outside the field, so it must not be clipped to it; the
  // combo box comes to the front so that the list covers later controls.
  bring_to_front(combo);
  Window list =
      create_window(LISTBOX, nullptr, Point{r.left, top}, Size{rect_width(r), std::max(3, rows)},
                    nullptr, combo, nullptr, HASBORDER | VSCROLLBAR | NOCLIP);
  if (!list) return;
  list->combo_owner = combo;
  list->no_focus = true;
  combo->combo_list = list;
  int current = 0;
  for (std::size_t i = 0; i < combo->combo_items.size(); ++i) {
    list_add(list, combo->combo_items[i]);
    if (combo->combo_items[i] == combo->text) current = static_cast<int>(i);
  }
  list_set_selection(list, current, false);
}

void take_choice(Window combo) {
  Window list = combo->combo_list;
  if (!window_exists(list)) return;
  const std::string item = list_item(list, list->selection);
  close_list(combo);
  send_message(combo, MSG_SETTEXT, reinterpret_cast<Param>(item.c_str()), 0);
}

bool combo_key(Window combo, int key, int modifiers) {
  if (dropped(combo)) {
    switch (key) {
      case VK_UP:
      case VK_DOWN:
      case VK_PGUP:
      case VK_PGDN:
      case VK_HOME:
      case VK_END:
        if (modifiers & MOD_ALT) {
          close_list(combo);
        } else {
          send_message(combo->combo_list, MSG_KEYBOARD, key, 0);
        }
        return true;
      case VK_ENTER:
        take_choice(combo);
        return true;
      case VK_ESC:
        close_list(combo);
        return true;
      default:
        close_list(combo);
        return false;
    }
  }
  if (key == VK_DOWN && (modifiers == 0 || modifiers == MOD_ALT)) {
    open_list(combo);
    return true;
  }
  return false;
}

int index_of_text(Window combo) {
  const std::string text = combo->text.substr(0, combo->text.find('\n'));
  for (std::size_t i = 0; i < combo->combo_items.size(); ++i) {
    if (combo->combo_items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Window combo_drop_down(Window combo) { return window_exists(combo) ? combo->combo_list : nullptr; }

int combobox_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_ADDTEXT: {
      const char* item = p1 ? reinterpret_cast<const char*>(p1) : "";
      window->combo_items.emplace_back(item, std::strcspn(item, "\n"));
      return true;
    }
    case MSG_LIST_SETSEL: {
      const int index = static_cast<int>(p1);
      if (index >= 0 && index < static_cast<int>(window->combo_items.size())) {
        const std::string item = window->combo_items[static_cast<std::size_t>(index)];
        send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(item.c_str()), 0);
      }
      return true;
    }
    case MSG_LIST_GETSEL:
      return index_of_text(window);
    case MSG_LIST_COUNT:
      return static_cast<int>(window->combo_items.size());
    case MSG_BORDER: {
      // The field is created with a scroll-bar column (so the text keeps clear
      // of it); the arrow is drawn there instead of a scroll bar.
      const Rect r = window_rect(window);
      put_char({r.right, r.top}, GLYPH_ARROW_DOWN, window_color(window, FRAME_COLOR));
      return true;
    }
    case MSG_KEYBOARD:
      if (combo_key(window, static_cast<int>(p1), static_cast<int>(p2))) return true;
      break;
    case MSG_LEFT_BUTTON: {
      const Rect r = window_rect(window);
      if (static_cast<int>(p1) == r.right && static_cast<int>(p2) == r.top) {
        focus_control(window);
        if (!window_exists(window)) return true;
        if (dropped(window)) {
          close_list(window);
        } else {
          open_list(window);
        }
        return true;
      }
      if (dropped(window)) close_list(window);
      break;
    }
    case MSG_COMMAND:
      // From the drop-down list.
      if (p1 == 0 && p2 == MSG_LIST_CHOOSE) {
        take_choice(window);
        return true;
      }
      if (p1 == 0 && p2 == MSG_LIST_SELECT) return true;
      break;
    case MSG_SETFOCUS:
      if (!p1 && dropped(window)) close_list(window);
      break;
    default:
      break;
  }
  return base_window_proc(COMBOBOX, window, message, p1, p2);
}
