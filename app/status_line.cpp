#include "app/status_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/configuration.h"
#include "app/menu_bar.h"
#include "app/program_check_window.h"
#include "app/shell_dialogs.h"
#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_state.h"
#include "platform/kit/windows.h"

void show_line_and_column(Window program_window) {
  char place[40];
  std::snprintf(place, sizeof place, "Line:%4d  Column: %2d", edit_cursor_line(program_window) + 1,
                edit_cursor_column(program_window) + 1);
  Window app = application_window();
  if (!app) return;
  // After Check Program, what it found on this line follows.
  std::string text = place;
  if (const std::string finding = checked_finding_at_cursor(program_window); !finding.empty()) {
    text += "  " + finding;
  }
  send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>(text.c_str()), STATUS_TEXT);
  const char* mode = edit_insert_mode(program_window) ? "INS" : "OVR";
  send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>(mode), STATUS_MODE);
}

void clear_status_text() {
  Window app = application_window();
  if (!app) return;
  send_message(app, MSG_STATUSTEXT, 0, STATUS_TEXT);
  send_message(app, MSG_STATUSTEXT, 0, STATUS_MODE);
}

bool insert_mode_from_menu() { return menu_item_checked(main_menu_bar(), ID_INSERT); }

void take_insert_setting_from_menu() {
  configuration().insert_setting = insert_mode_from_menu() ? 1 : 0;
}

void set_tab_width(int width) {
  configuration().tab_width = static_cast<std::int16_t>(width);
  KitHooks hooks = kit_hooks();
  hooks.tab_width = width;
  kit_set_hooks(hooks);
  update_tabs_item();
}

void update_tabs_item() {
  char* text = menu_item_text(main_menu_bar(), ID_TABS);
  if (!text) return;
  char* paren = std::strchr(text, '(');
  // A text ending in "(" has no character to replace, and writing there would destroy its
  // terminator.
  if (!paren || paren[1] == '\0') return;
  int width = configuration().tab_width;
  // Only one digit fits: width 8 turns "(4" into "(8", while 12 leaves the old digit standing.
  if (width >= 0 && width <= 9) paren[1] = static_cast<char>('0' + width);
  Window focus = in_focus();
  if (focus && window_class(focus) == POPDOWNMENU) send_message(focus, MSG_PAINT);
}

void apply_color_scheme() {
  Configuration& c = configuration();
  // On a screen without colours the colour scheme becomes monochrome.
  if (c.color_scheme == 0 && screen_monochrome()) c.color_scheme = 1;
  copy_color_scheme(c.color_scheme, c.colors);
  KitHooks hooks = kit_hooks();
  hooks.color_table = c.colors;
  kit_set_hooks(hooks);
}

namespace {

// A terminal cannot load glyphs or change its rows: it counts as an adapter
// that is neither EGA nor VGA, so the Lines group goes, once per run, and the
// Colors group moves 8 columns to the right.
void remove_lines_group(DialogTemplate* dialog) {
  static bool removed = false;
  if (removed) return;
  removed = true;
  std::vector<ControlTemplate> kept;
  for (const ControlTemplate& control : dialog->controls) {
    // The group's frame and its radio buttons and labels; the buttons stay.
    const bool lines_box =
        control.window_class == BOX && control.text && std::strcmp(control.text, "Lines") == 0;
    bool lines_control = lines_box || control.command == ID_ROWS25 ||
                         control.command == ID_ROWS43 || control.command == ID_ROWS50;
    if (lines_control) continue;
    kept.push_back(control);
  }
  for (ControlTemplate& control : kept) {
    if (control.window_class != BUTTON) control.at.col += 8;
  }
  dialog->controls = kept;
}

int display_dialog_proc(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_INIT_DIALOG) {
    const Configuration& c = configuration();
    push_radio_button(dialog, c.color_scheme == 1 ? ID_MONO : c.color_scheme == 2 ? ID_REVERSE : ID_COLOR);
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

void run_display_dialog(Window application) {
  DialogTemplate* dialog = display_dialog();
  remove_lines_group(dialog);
  // The dialog procedure reads the radio buttons before the window goes.
  struct Choice {
    int scheme = 0;
  };
  Choice choice{configuration().color_scheme};
  auto proc = [](Window dlg, int message, Param p1, Param p2) -> int {
    Choice* chosen = window_state<Choice>(dlg);
    if (chosen && message == MSG_COMMAND && p1 == ID_OK && p2 == 0) {
      chosen->scheme = radio_button_set(dlg, ID_MONO)      ? 1
                       : radio_button_set(dlg, ID_REVERSE) ? 2
                                                           : 0;
    }
    return display_dialog_proc(dlg, message, p1, p2);
  };
  if (dialog_box(application, dialog, true, proc, lent_state(&choice))) {
    configuration().color_scheme = static_cast<std::uint8_t>(choice.scheme);
    apply_color_scheme();
    repaint_all();
  }
}
