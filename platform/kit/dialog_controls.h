// Shared internals of dialogs and their controls: finding a control's
// dialog, notifying it, label shortcuts, the tab order, radio groups, and the
// hooks that let headless tests and callers inject what varies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_record.h"

// --- the class states of dialogs and their controls (in the window's slot)

// A dialog: the template it was built from, and how its run stands.
struct DialogState {
  DialogTemplate* dialog = nullptr;              // its template
  std::shared_ptr<DialogTemplate> owned_dialog;  // the template copy it was shown from, if any
  bool modal = false;
  bool ended = false;
  bool result = false;
  int* modal_outcome = nullptr;    // its running modal loop's: -1 running, 0, 1 OK
  Window focus_control = nullptr;  // the control that has (or last had) the focus
  bool no_focus = false;           // notices and the busy box never take the focus
};

// A control built from a template: its slot there.
struct ControlState {
  ControlTemplate* slot = nullptr;
};
ControlTemplate* control_slot_of(Window window);  // nullptr: not a dialog control

// A list box (and a spin button, and a combo box's drop-down list).
struct ListState {
  int selection = -1;            // the current item, -1 none
  Window combo_owner = nullptr;  // a drop-down list: the combo box it belongs to
};

// A combo box: the entries of its drop-down list, and the list while it is open.
struct ComboState {
  std::vector<std::string> items;
  Window list = nullptr;
};

// A check box or a radio button.
struct CheckState {
  bool checked = false;
};
inline bool is_checked(Window window) {
  const CheckState* state = find_class_state<CheckState>(window);
  return state && state->checked;
}

// --- dialogs
Window dialog_of(Window control);          // the dialog a control belongs to, or nullptr
// MSG_COMMAND(control id, code) to the control's dialog.
void notify_dialog(Window control, int code);
void press_button(Window button);          // MSG_COMMAND(id, 0) to its dialog, when enabled

// Runs a dialog from a template the caller owns for the dialog's whole life
// (a copy kept in the window when own is set), with the dialog's own state in
// its slot from its first message on (none when state is empty). Returns the
// dialog window; for a modal run it has ended when this returns and ok tells
// how.
struct DialogRun {
  Window dialog = nullptr;
  bool ok = false;
};
DialogRun run_dialog(Window parent, DialogTemplate* dialog, bool modal, WindowProc proc,
                     int window_class, std::shared_ptr<DialogTemplate> own, bool take_focus,
                     WindowState state = {});

// The procedure every dialog control gets: sends the focus notifications to
// the dialog, then the control's class behaviour.
int dialog_control_proc(Window control, int message, Param p1, Param p2);

// --- focus and shortcuts
bool control_takes_focus(Window control);  // not TEXT, BOX, disabled or hidden
// The next (forward) or previous control in tab order after from, wrapping.
Window next_tab_control(Window dialog, Window from, bool forward);
Window first_tab_control(Window dialog);
// The control whose shortcut letter (upper case) matches: a label's letter
// names the non-label control with the label's identifier; a button's or
// check box's own text letter names itself. nullptr when none.
Window shortcut_control(Window dialog, int letter);
// Gives a control the focus and acts as its shortcut does: presses a button,
// toggles a check box, pushes a radio button.
void activate_shortcut(Window control);
void focus_control(Window control);

// --- controls
void push_radio(Window radio);             // on, and the rest of its group off
bool is_plain_letter_key(int key, int modifiers);
int key_letter(int key);                   // upper-cased letter or digit, or 0

// --- list boxes (the shared item store of LISTBOX, SPINBUTTON, drop-downs)
int list_count(Window list);
std::string list_item(Window list, int index);
void list_add(Window list, const std::string& item);
// Makes index current (clamped); notify sends MSG_LIST_SELECT when it moved.
void list_set_selection(Window list, int index, bool notify);

// --- message boxes: the common runner behind every box with one or two buttons
// Returns true for the first button (OK, Yes, Retry).
bool run_message_box(Window parent, const char* title, const char* text, const char* first,
                     const char* second, int window_class);
