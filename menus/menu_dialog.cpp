#include "menus/menu_dialog.h"

#include <array>
#include <cstring>
#include <string>

#include "commands/commands.h"
#include "menus/command_tables.h"
#include "menus/menu_lines.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

// Null until a source is set, which counts as having no program window.
Window (*g_program_window_source)() = nullptr;

// One state per menu: at most one dialog of a menu is open at a time.
struct MenuState {
  std::string name;  // the initial name, in layout B the current group
  std::string work;  // the text about to be inserted
};

std::array<MenuState, MENU_COUNT> g_states;
// A fixed array, so the template pointers handed out stay valid for the whole run.
std::array<DialogTemplate, MENU_COUNT> g_templates;
std::array<bool, MENU_COUNT> g_template_built{};

// Asked anew for each insertion and checked for existence, so a window closed in the meantime
// gives null and is sent no messages.
Window current_program_window() {
  Window window = g_program_window_source ? g_program_window_source() : nullptr;
  return window && window_exists(window) ? window : nullptr;
}

int kit_class(MenuControlClass control_class) {
  switch (control_class) {
    case MenuControlClass::TEXT: return TEXT;
    case MenuControlClass::LISTBOX: return LISTBOX;
    case MenuControlClass::BUTTON: return BUTTON;
  }
  // Reached only by a value outside the enumeration.
  return TEXT;
}

// The name field's text is its first line.
std::string name_field_text(Window dialog) {
  std::string text = control_text(dialog, ID_STRINGNAME);
  // A text without a line break is kept whole, apart from the cut to 79 bytes that menu_text
  // makes.
  std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return menu_text(text);
}

std::string current_item(Window dialog, int list) {
  int index = selected_list_item(dialog, list);
  // A negative index means that nothing is selected, which gives the empty text.
  if (index < 0) return {};
  return menu_text(list_item_text(dialog, list, index));
}

void show_in_name_field(Window dialog, const std::string& text) {
  set_control_text(dialog, ID_STRINGNAME, text.c_str());
}

void fill_list(Window dialog, int list, const std::vector<const char*>& lines) {
  // Clearing first makes this a replacement, so switching groups leaves no names from the previous
  // one.
  clear_list(dialog, list);
  for (const char* line : lines) add_list_item(dialog, list, line);
}

// When no group has this name, the names list is left as it was and not emptied.
void fill_group(Window dialog, const MenuDescription& menu, const std::string& name) {
  std::vector<const char*> lines;
  if (named_group_lines(menu, name, &lines)) fill_list(dialog, ID_STRINGS, lines);
}

void paste_into(Window program_window) { send_message(program_window, MSG_COMMAND, ID_PASTE, 0); }

void focus_and_shape(Window program_window) {
  send_message(program_window, MSG_SETFOCUS, 1);
  // The cursor shape follows the program window's own edit mode, 1 for insert and 0 otherwise.
  send_message(program_window, MSG_CURSOR_SHAPE, edit_insert_mode(program_window) ? 1 : 0);
}

void set_clipboard(const MenuDescription& menu, MenuState& state) {
  // The cut text is stored back, so the state holds exactly what the clipboard receives. It is at
  // most 79 bytes, so the conversion to int below cannot overflow.
  state.work = insertion_text(menu, state.work);
  clipboard_set(state.work.data(), static_cast<int>(state.work.size()));
}

// A name chosen in the names list.
void insert_chosen(const MenuDescription& menu, MenuState& state) {
  // The clipboard is filled before a target is looked for, so the text is there even when no
  // program window is open.
  set_clipboard(menu, state);
  Window target = current_program_window();
  if (!target) return;
  paste_into(target);
  // Leaves the focus alone, so that several names can be picked in a row. This applies to choices
  // from the list only; OK moves the focus for these menus too.
  if (menu.behaviour == MenuBehaviour::KEEP_FOCUS) return;
  focus_and_shape(target);
}

int handle_ok(Window dialog, const MenuDescription& menu, MenuState& state, Param p1, Param p2) {
  // The field is read before the default procedure handles OK, so the text does not depend on what
  // that does to the dialog.
  state.work = name_field_text(dialog);
  set_clipboard(menu, state);
  int result = default_dialog_proc(dialog, MSG_COMMAND, p1, p2);
  Window target = current_program_window();
  if (!target) return result;
  // These menus give the program window focus before the paste and the others after it; both
  // orders end with the same two steps done.
  if (menu.behaviour == MenuBehaviour::FIRST_BYTE_ONLY) {
    focus_and_shape(target);
    paste_into(target);
  } else {
    paste_into(target);
    focus_and_shape(target);
  }
  return result;
}

// Returns true when the notification is dealt with; on false the caller passes the message to the
// default procedure.
bool handle_notification(Window dialog, const MenuDescription& menu, MenuState& state, int control,
                         int code) {
  switch (control) {
    case ID_STRINGS:
      // Gaining focus counts like a selection, so the name field shows the list's current item as
      // soon as the list is entered.
      if (code == MSG_LIST_SELECT || code == MSG_CONTROL_FOCUS) {
        state.work = current_item(dialog, ID_STRINGS);
        show_in_name_field(dialog, state.work);
      } else if (code == MSG_LIST_CHOOSE) {
        state.work = current_item(dialog, ID_STRINGS);
        state.work = name_field_text(dialog);
        insert_chosen(menu, state);
      }
      return true;
    case ID_GROUPS:
      if (menu.layout != MenuLayout::B) return false;
      if (code == MSG_LIST_SELECT) {
        state.work = current_item(dialog, ID_GROUPS);
        // Remembers the group, because the branches below use it without reading the list again.
        state.name = state.work;
        fill_group(dialog, menu, state.name);
        show_in_name_field(dialog, state.name);
      } else if (code == MSG_LIST_CHOOSE) {
        fill_group(dialog, menu, state.name);
      } else {
        show_in_name_field(dialog, state.name);
      }
      return true;
    case ID_STRINGNAME:
      if (code == MSG_CONTROL_FOCUS) return true;
      state.work = name_field_text(dialog);
      // Arrives back in menu_dialog_proc as ID_OK with code 0 and so runs handle_ok. Losing the
      // focus only updates the work text.
      if (code != MSG_CONTROL_FOCUS_LOST) send_message(dialog, MSG_COMMAND, ID_OK, 0);
      return true;
    default:
      return false;
  }
}

void initialise(Window dialog, const MenuDescription& menu, const MenuState& state) {
  if (!state.name.empty()) show_in_name_field(dialog, state.name);
  switch (menu.source) {
    case MenuSource::POSITIONS:
    case MenuSource::CHARACTERS:
      fill_list(dialog, ID_STRINGS, menu_lines(menu));
      break;
    case MenuSource::GROUPS:
    // Both kinds share this path, since group_name_lines and named_group_lines look through the
    // menu's own texts as well as its table groups.
    case MenuSource::TEXTS:
      fill_list(dialog, ID_GROUPS, group_name_lines(menu));
      fill_group(dialog, menu, state.name);
      break;
  }
}

}  // namespace

void set_program_window_source(Window (*source)()) { g_program_window_source = source; }

DialogTemplate* menu_dialog_template(const MenuDescription& menu) {
  int index = menu_index(menu);
  DialogTemplate& dialog = g_templates[index];
  if (g_template_built[index]) return &dialog;
  g_template_built[index] = true;
  dialog.name = menu.help_name;
  dialog.title = menu.title;
  dialog.at = DIALOG_CENTRED;
  dialog.size = menu.controls->size;
  dialog.controls.clear();
  for (const MenuControl& control : menu_controls(menu)) {
    ControlTemplate c;
    c.window_class = kit_class(control.control_class);
    c.text = control.text;
    c.command = control.id;
    // The layouts count from the dialog's corner; the kit from inside its frame.
    c.at = Point{control.at.col - 1, control.at.row - 1};
    c.size = control.size;
    c.initially_on = control.initially_on;
    c.help = control.help_name;
    dialog.controls.push_back(c);
  }
  return &dialog;
}

namespace {

int menu_dialog_proc(Window dialog, int message, Param p1, Param p2) {
  // The window class is the only link from a dialog to its menu. A window of any other class gets
  // the default handling.
  const MenuDescription* menu = find_menu_by_class(window_class(dialog));
  if (!menu) return default_dialog_proc(dialog, message, p1, p2);
  MenuState& state = g_states[menu_index(*menu)];
  switch (message) {
    case MSG_INIT_DIALOG:
      initialise(dialog, *menu, state);
      // The default procedure still sees this message, after the lists are filled.
      break;
    case MSG_COMMAND: {
      int control = static_cast<int>(p1);
      int code = static_cast<int>(p2);
      if (control == ID_OK) {
        // Only code 0 is the OK command itself; other codes from the button go to the default
        // procedure.
        if (code == 0) return handle_ok(dialog, *menu, state, p1, p2);
        break;
      }
      if (handle_notification(dialog, *menu, state, control, code)) return true;
      break;
    }
    default:
      break;
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

void open_menu(Window application, const MenuDescription& menu, const char* initial_name,
               char* text_buffer) {
  MenuState& state = g_states[menu_index(menu)];
  // A null name counts as empty, which leaves the name field blank at the start.
  state.name = menu_text(initial_name ? initial_name : "");
  state.work = state.name;
  dialog_box(application, menu_dialog_template(menu), false, menu_dialog_proc, menu.window_class);
  if (text_buffer) text_buffer[0] = '\0';
}
