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

// --- dialogs
Window dialog_of(Window control);          // the dialog a control belongs to, or nullptr
// MSG_COMMAND(control id, code) to the control's dialog.
void notify_dialog(Window control, int code);
void press_button(Window button);          // MSG_COMMAND(id, 0) to its dialog, when enabled

// Runs a dialog from a template the caller owns for the dialog's whole life
// (a copy kept in the window when own is set). Returns the dialog window; for
// a modal run it has ended when this returns and ok tells how.
struct DialogRun {
  Window dialog = nullptr;
  bool ok = false;
};
DialogRun run_dialog(Window parent, DialogTemplate* dialog, bool modal, WindowProc proc,
                     int window_class, std::shared_ptr<DialogTemplate> own, bool take_focus);

// The template the dialog being created builds its controls from.
DialogTemplate*& pending_dialog_template();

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
