// The services a dialog procedure uses on its controls, found by identifier.
#include <cstring>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

// NO_CLASS accepts every control; otherwise a class derived from the wanted one matches as well as
// the class itself.
bool class_matches(Window w, int window_class) {
  return window_class == NO_CLASS ? true : w->window_class == window_class ||
                                               is_derived_from(w, window_class);
}

}  // namespace

// Returns the first matching child in the dialog's child order, or nullptr when the dialog is gone
// or nothing matches, so callers must test the result.
Window control_window(Window dialog, int command, int window_class) {
  if (!window_exists(dialog)) return nullptr;
  // Without a class, the control a label names wins over the label itself.
  Window label = nullptr;
  for (Window child : dialog->children) {
    if (!child->control || child->control->command != command) continue;
    if (!class_matches(child, window_class)) continue;
    // If a label and an edit field both carry command 5, the label is only remembered and the
    // field is returned; the label comes back when nothing else has that command. Asking for TEXT
    // explicitly skips this step.
    if (window_class == NO_CLASS && is_derived_from(child, TEXT)) {
      if (!label) label = child;
      continue;
    }
    return child;
  }
  return label;
}

void set_control_text(Window dialog, int command, const char* text) {
  Window w = control_window(dialog, command);
  if (w) send_message(w, MSG_SETTEXT, reinterpret_cast<Param>(text ? text : ""), 0);
}

// Only the first line is returned: "abc\ndef" gives "abc". A missing control gives an empty
// string, just as an empty field does.
std::string control_text(Window dialog, int command) {
  Window w = control_window(dialog, command);
  if (!w) return {};
  // A list's text is its current item.
  if (is_derived_from(w, LISTBOX)) return list_item(w, w->selection);
  const std::string& text = w->text;
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

void set_check_box(Window dialog, int command, bool on) {
  Window w = control_window(dialog, command, CHECKBOX);
  if (w) send_message(w, MSG_SETCHECK, on, 0);
}

// A missing control reads as unchecked.
bool check_box_set(Window dialog, int command) {
  Window w = control_window(dialog, command, CHECKBOX);
  return w && w->checked;
}

void push_radio_button(Window dialog, int command) {
  Window w = control_window(dialog, command, RADIOBUTTON);
  if (w) push_radio(w);
}

bool radio_button_set(Window dialog, int command) {
  Window w = control_window(dialog, command, RADIOBUTTON);
  return w && w->checked;
}

void enable_button(Window dialog, int command, bool enabled) {
  Window w = control_window(dialog, command, BUTTON);
  if (w) send_message(w, MSG_ENABLE, enabled, 0);
}

// The lookup names no class, so this answers for whatever control carries the command; a missing
// one counts as disabled.
bool button_enabled(Window dialog, int command) {
  Window w = control_window(dialog, command);
  return w && w->enabled;
}

void add_list_item(Window dialog, int command, const char* item) {
  Window w = control_window(dialog, command);
  if (w) send_message(w, MSG_ADDTEXT, reinterpret_cast<Param>(item ? item : ""), 0);
}

void clear_list(Window dialog, int command) {
  Window w = control_window(dialog, command);
  if (!w) return;
  // A combo box keeps its entries in combo_items apart from the field's text, so they are emptied
  // directly.
  if (is_derived_from(w, COMBOBOX)) {
    w->combo_items.clear();  // the field keeps its text
  } else {
    send_message(w, MSG_CLEARTEXT, 0, 0);
  }
}

void select_list_item(Window dialog, int command, int index) {
  Window w = control_window(dialog, command);
  if (w) send_message(w, MSG_LIST_SETSEL, index, 0);
}

// -1 means there is no such control, or a combo box whose text equals none of its entries.
int selected_list_item(Window dialog, int command) {
  Window w = control_window(dialog, command);
  return w ? send_message(w, MSG_LIST_GETSEL, 0, 0) : -1;
}

std::string list_item_text(Window dialog, int command, int index) {
  Window w = control_window(dialog, command);
  if (!w) return {};
  if (is_derived_from(w, COMBOBOX)) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(w->combo_items.size())) return {};
    return w->combo_items[static_cast<std::size_t>(index)];
  }
  return list_item(w, index);
}

// A spin button takes its value through the list selection message, with the value in place of an
// index.
void set_spin_value(Window dialog, int command, int value) {
  Window w = control_window(dialog, command, SPINBUTTON);
  if (w) send_message(w, MSG_LIST_SETSEL, value, 0);
}

int spin_value(Window dialog, int command) {
  Window w = control_window(dialog, command, SPINBUTTON);
  return w ? send_message(w, MSG_LIST_GETSEL, 0, 0) : -1;
}

void set_focus_control(Window dialog, int command) {
  Window w = control_window(dialog, command);
  // Hidden or disabled controls, labels and boxes are refused, so the focus stays where it was,
  // for example when only a label carries the command.
  if (w && control_takes_focus(w)) focus_control(w);
}
