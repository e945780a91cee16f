// The DIALOG class: builds its controls from the template, moves the focus
// between them (Tab, Shift+Tab, shortcut letters), and ends on OK and Cancel.
#include <algorithm>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

std::uint32_t control_attributes(int window_class) {
  switch (window_class) {
    case LISTBOX:
      return HASBORDER | VSCROLLBAR;
    case COMBOBOX:
      return VSCROLLBAR;  // the column of its drop-down arrow
    default:
      return 0;
  }
}

void create_controls(Window dialog, DialogTemplate* t) {
  const Rect client = client_rect(dialog);
  for (ControlTemplate& ct : t->controls) {
    if (ct.window_class == NO_CLASS) break;
    // Class 0 marks a slot the kit fills in only when it is asked for.
    if (ct.window_class <= NORMAL || ct.window_class >= CLASS_TABLE_SIZE) continue;
    // A combo box is its one-line field; the template's height is its list's.
    const Size size{std::max(1, ct.size.cols),
                    ct.window_class == COMBOBOX ? 1 : std::max(1, ct.size.rows)};
    const char* title = ct.window_class == BOX ? ct.text : nullptr;
    Window w = create_window(ct.window_class, title,
                             Point{client.left + ct.at.col, client.top + ct.at.row}, size, nullptr,
                             dialog, dialog_control_proc, control_attributes(ct.window_class));
    if (!w) continue;
    w->control = &ct;
    w->help_name = ct.help ? ct.help : (ct.command ? command_topic(ct.command) : nullptr);
    if (is_derived_from(w, BUTTON)) w->enabled = ct.initially_on;
    if (is_derived_from(w, CHECKBOX) || is_derived_from(w, RADIOBUTTON)) w->checked = ct.initially_on;
    if (ct.text && ct.window_class != BOX) send_message(w, MSG_SETTEXT, reinterpret_cast<Param>(ct.text), 0);
  }
}

Window focused_control_of(Window dialog) {
  Window f = in_focus();
  return (window_exists(f) && f->parent == dialog && f->control) ? f : nullptr;
}

bool dialog_key(Window dialog, int key, int modifiers) {
  Window focus = focused_control_of(dialog);
  switch (key) {
    case VK_TAB: {
      if (modifiers & (MOD_ALT | MOD_CTRL)) return false;
      Window next = next_tab_control(dialog, focus, (modifiers & MOD_SHIFT) == 0);
      if (next) focus_control(next);
      return true;
    }
    case VK_ENTER:
      if (modifiers & (MOD_ALT | MOD_CTRL)) return false;
      if (focus && is_derived_from(focus, BUTTON)) {
        if (focus->enabled) press_button(focus);
      } else {
        Window ok = control_window(dialog, ID_OK);
        if (ok && is_derived_from(ok, BUTTON) && !ok->enabled) return true;
        send_message(dialog, MSG_COMMAND, ID_OK, 0);
      }
      return true;
    case VK_ESC:
      if (modifiers) return false;
      send_message(dialog, MSG_COMMAND, ID_CANCEL, 0);
      return true;
    default:
      break;
  }
  const int letter = key_letter(key);
  if (letter == 0) return false;
  if (modifiers == MOD_ALT || is_plain_letter_key(key, modifiers)) {
    if (Window target = shortcut_control(dialog, letter)) {
      activate_shortcut(target);
      return true;
    }
  }
  return false;
}

int dialog_command(Window dialog, int command, int code) {
  if (code != 0) return true;  // notifications are for the dialog's own procedure
  switch (command) {
    case ID_OK:
      end_dialog(dialog, true);
      return true;
    case ID_CANCEL:
      end_dialog(dialog, false);
      return true;
    case ID_HELP:
      show_help(dialog, dialog->dialog ? dialog->dialog->name : nullptr);
      return true;
    default:
      // The system menu's commands (move, close) are the frame's.
      return base_window_proc(DIALOG, dialog, MSG_COMMAND, command, code);
  }
}

// Alt+- opens the system menu, a key a modal dialog still lets through.
bool system_menu_key(int key, int modifiers) { return key == '-' && modifiers == MOD_ALT; }

}  // namespace

int dialog_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_CREATE: {
      DialogTemplate* t = pending_dialog_template();
      pending_dialog_template() = nullptr;  // controls created below are not dialogs of it
      const int result = base_window_proc(DIALOG, window, message, p1, p2);
      if (t && window_exists(window)) {
        window->dialog = t;
        create_controls(window, t);
      }
      return result;
    }
    case MSG_INIT_DIALOG:
      invalidate_window(window);
      return true;
    case MSG_END_DIALOG:
      return true;
    case MSG_SETFOCUS:
      if (p1) {
        if (window->no_focus) return true;
        Window target = window->focus_control;
        if (!window_exists(target) || target->parent != window || !control_takes_focus(target)) {
          target = first_tab_control(window);
        }
        if (target) {
          send_message(target, MSG_SETFOCUS, 1, 0);
          return true;
        }
      }
      return base_window_proc(DIALOG, window, message, p1, p2);
    case MSG_KEYBOARD:
      if (dialog_key(window, static_cast<int>(p1), static_cast<int>(p2))) return true;
      if (window->modal) {
        // The system menu's Close, which the application cannot give while a
        // modal dialog runs.
        if (system_close_key(static_cast<int>(p1), static_cast<int>(p2))) {
          if (window->attributes & CONTROLBOX) send_message(window, MSG_COMMAND, ID_SYSCLOSE, 0);
          return true;
        }
        // Every other key stays here (F1 still asks for help).
        if (p1 != VK_F1 && !system_menu_key(static_cast<int>(p1), static_cast<int>(p2))) return true;
      }
      return base_window_proc(DIALOG, window, message, p1, p2);
    case MSG_COMMAND:
      return dialog_command(window, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_CLOSE:
      if (!window->dialog_ended) {
        window->dialog_ended = true;
        window->dialog_result = false;
        if (window->modal_outcome) *window->modal_outcome = 0;
      }
      return base_window_proc(DIALOG, window, message, p1, p2);
    default:
      return base_window_proc(DIALOG, window, message, p1, p2);
  }
}
