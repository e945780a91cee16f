// Setting up the kit: its built-in window classes, above the core that runs
// them (the core knows classes only through their rows).
#include <cstdint>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// Shared by DIALOG and the three box classes derived from it, so that they look and behave alike.
constexpr std::uint32_t kDialogAttributes = HASBORDER | SHADOW | MOVEABLE | CONTROLBOX | NOCLIP;

// The second column names the base class, and the chains end at NORMAL: COMBOBOX, for example,
// goes through EDITBOX and TEXTBOX. A row too many does not compile, but a missing one would leave
// an empty row at the end.
const ClassRow kKitClasses[KIT_CLASS_COUNT] = {
    {"NORMAL", NO_CLASS, normal_proc, 0, true},
    {"APPLICATION", NORMAL, application_proc, VISIBLE | HASTITLEBAR | HASMENUBAR | CONTROLBOX,
     true},
    {"TEXTBOX", NORMAL, textbox_proc, 0, true},
    {"LISTBOX", TEXTBOX, listbox_proc, 0, true},
    {"EDITBOX", TEXTBOX, editbox_proc, 0, true},
    {"MENUBAR", NORMAL, menubar_proc, NOCLIP, true},
    {"POPDOWNMENU", NORMAL, popdown_proc, HASBORDER | SHADOW | NOCLIP, true, forget_menu_target},
    {"PICTUREBOX", TEXTBOX, picturebox_proc, 0, true},
    {"DIALOG", NORMAL, dialog_proc, kDialogAttributes, true},
    {"BOX", NORMAL, box_proc, HASBORDER, true},
    {"BUTTON", TEXTBOX, button_proc, 0, true},
    {"COMBOBOX", EDITBOX, combobox_proc, 0, true},
    {"TEXT", TEXTBOX, text_proc, 0, true},
    {"RADIOBUTTON", TEXTBOX, radiobutton_proc, 0, true},
    {"CHECKBOX", TEXTBOX, checkbox_proc, 0, true},
    {"SPINBUTTON", LISTBOX, spinbutton_proc, 0, true},
    {"ERRORBOX", DIALOG, errorbox_proc, kDialogAttributes, true},
    {"MESSAGEBOX", DIALOG, messagebox_proc, kDialogAttributes, true},
    {"HELPBOX", DIALOG, helpbox_proc, kDialogAttributes, true},
    {"STATUSBAR", NORMAL, statusbar_proc, NOCLIP, true, nullptr, clear_status_note},
};

}  // namespace

bool kit_init(const Backend& backend) {
  free_all_windows();
  KitState& k = kit();
  k.queue.clear();
  k.backend = backend;
  k.stopped = false;
  k.focus = nullptr;
  k.focus_history.clear();
  k.mouse_capture = k.mouse_target = k.keyboard_capture = nullptr;
  k.application = nullptr;
  k.insert_cursor = true;
  k.last_press_ms = -1000000;
  k.window_menu_choice = 0;
  k.delivering_forwarded = false;
  k.key_bytes.clear();
  k.calculator_prefix = nullptr;
  k.esc_means_alt = false;
  k.clipboard_refusal_told = false;
  reset_class_table(kKitClasses);
  k.report_out_of_memory = out_of_memory;
  reset_color_table();
  reset_display_map();
  k.hooks = KitHooks{};
  k.application_name = k.hooks.application_name;
  k.hooks.application_name = k.application_name.c_str();
  k.hooks.display_map = k.display_map;
  k.hooks.color_table = k.colors;
  if (!backend.size || !backend.flush || !backend.poll_event) {
    k.initialised = false;
    return false;
  }
  const Size size = backend.size(backend.context);
  if (size.rows <= 0 || size.cols <= 0) {
    k.initialised = false;
    return false;
  }
  resize_grid(size);
  k.initialised = true;
  return true;
}
