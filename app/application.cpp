#include "app/application.h"

#include "app/configuration.h"
#include "app/keyboard_test_dialog.h"
#include "app/menu_bar.h"
#include "app/program_check_window.h"
#include "app/program_window.h"
#include "app/shell_dialogs.h"
#include "app/status_line.h"
#include "app/unbound_keys.h"
#include "app/window_commands.h"
#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/help.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "text_conversion/file_messages.h"
#include "ti85file/program_file.h"

namespace {

bool g_save_on_exit = false;
CommandHandlers g_handlers;

constexpr const char* kAboutTitle = "        About This Editor     ";
constexpr const char* kAboutText =
    "                            \n"
    "VORNAK edits TI-85 programs\n"
    "with menus, dialog boxes and \n"
    "the calculator's characters,\n"
    "and sends them over the link.\n"
    "    ------------------------ \n"
    "VORNAK is a multiple program \n"
    "editor for the TI-85";

// True when a child of the application window of this class is open
// ("Dialog Type Already Open" is shown).
bool dialog_type_already_open(Window application, int window_class) {
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    // The parameter hides the kit function of the same name; the leading :: reaches the function.
    if (::window_class(child) == window_class) {
      error_message("Dialog Type Already Open");
      return true;
    }
  }
  return false;
}

void show_about_box() { message_box(kAboutTitle, kAboutText); }

// Save Opts, and Yes in the exit dialog with its box checked: the status
// line says the options are saved, an error box why they are not.
void save_options() {
  const int code = save_configuration();
  if (code == WRITE_OK) {
    status_note("Options saved");
  } else {
    error_message(("Options not saved:\n" + write_fault_text(configuration_path(), code)).c_str());
  }
}

bool is_function_menu_command(int command) {
  return function_menu(command) != nullptr;
}

bool handle_command(Window window, int command) {
  switch (command) {
    case ID_OPEN: open_program_dialog(window); return true;
    case ID_NEW: new_program_window(window); return true;
    case ID_SAVE: save_program_window(front_document_window()); return true;
    case ID_SAVEAS: save_program_window_as(front_document_window()); return true;
    case ID_DELETEFILE: delete_program_file(front_document_window()); return true;
    case ID_PRINT:
      if (!g_handlers.print) return false;
      g_handlers.print(front_document_window());
      return true;
    case ID_PRINTSETUP:
      if (!g_handlers.printer_setup) return false;
      g_handlers.printer_setup(window);
      return true;
    case ID_TI_SEND:
      if (!g_handlers.send_current_program) return false;
      g_handlers.send_current_program();
      return true;
    case ID_TI_RECEIVE:
      if (!g_handlers.receive) return false;
      g_handlers.receive();
      return true;
    case ID_TI_CAPTURE:
      if (!g_handlers.capture) return false;
      g_handlers.capture();
      return true;
    case ID_SENDSETUP:
      if (!g_handlers.comm_setup) return false;
      g_handlers.comm_setup();
      return true;
    case ID_INSERT: take_insert_setting_from_menu(); return true;
    case ID_CHECKPROGRAM: check_front_program(); return true;
    case ID_SAVEASTOKENS:
      set_editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS,
                      menu_item_checked(main_menu_bar(), ID_SAVEASTOKENS));
      return true;
    case ID_SYSCLIPBOARD: {
      const bool on = menu_item_checked(main_menu_bar(), ID_SYSCLIPBOARD);
      configuration().system_clipboard = on ? 80 : 0;
      KitHooks hooks = kit_hooks();
      hooks.system_clipboard = on;
      kit_set_hooks(hooks);
      return true;
    }
    case ID_TAB2: set_tab_width(2); return true;
    case ID_TAB4: set_tab_width(4); return true;
    case ID_TAB6: set_tab_width(6); return true;
    case ID_TAB8: set_tab_width(8); return true;
    case ID_ABOUT: show_about_box(); return true;
    case ID_KEYBOARDTEST: run_keyboard_test(window); return true;
    case ID_DISPLAY: run_display_dialog(window); return true;
    case ID_SAVEOPTIONS: save_options(); return true;
    case ID_TILE: tile_windows(); return true;
    case ID_CASCADE: cascade_windows(); return true;
    case ID_ZOOM: zoom_front_window(); return true;
    case ID_HELPINDEX:
    case ID_HELPHELP:
    case ID_HELPSETUP:
    case ID_KEYSHELP:
    case ID_DESKTOP:
    case ID_PGMWINDOW:
    case ID_DIALOG:
      show_help(window, command_name(command));
      return true;
    default: break;
  }
  if (is_function_menu_command(command) && g_handlers.open_function_menu &&
      g_handlers.function_menu_class) {
    int menu_class = g_handlers.function_menu_class(command);
    if (menu_class != NO_CLASS && !dialog_type_already_open(window, menu_class)) {
      g_handlers.open_function_menu(window, command);
    }
    return true;
  }
  return false;
}

}  // namespace

// Replaces the whole table: a pointer left unset in the new one becomes null, even if an earlier
// call had set it.
void set_command_handlers(const CommandHandlers& handlers) { g_handlers = handlers; }

bool save_on_exit() { return g_save_on_exit; }
void set_save_on_exit(bool on) { g_save_on_exit = on; }

namespace {

int exit_dialog_proc(Window dialog, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_CREATE:
    case MSG_INIT_DIALOG: {
      int result = default_dialog_proc(dialog, message, p1, p2);
      if (g_save_on_exit) set_check_box(dialog, ID_CONSAVE, true);
      return result;
    }
    case MSG_COMMAND:
      if (p1 == ID_CONSAVE && p2 == MSG_CONTROL_FOCUS) g_save_on_exit = !g_save_on_exit;
      if (p1 == ID_OK && p2 == 0 && g_save_on_exit) save_options();
      break;
    default:
      break;
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

int application_proc_of_program(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_CREATE: {
      int result = default_window_proc(window, message, p1, p2);
      if (configuration().insert_setting) set_menu_item_check(main_menu_bar(), ID_INSERT, true);
      set_menu_item_check(main_menu_bar(), ID_SYSCLIPBOARD, configuration().system_clipboard != 0);
      set_menu_item_check(main_menu_bar(), ID_SAVEASTOKENS,
                          editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS));
      KitHooks hooks = kit_hooks();
      hooks.system_clipboard = configuration().system_clipboard != 0;
      kit_set_hooks(hooks);
      update_tabs_item();
      return result;
    }
    case MSG_COMMAND:
      if (handle_command(window, static_cast<int>(p1))) return true;
      break;
    case MSG_KEYBOARD: {
      const int handled = default_window_proc(window, message, p1, p2);
      return handled || note_unbound_key(static_cast<int>(p1), static_cast<int>(p2));
    }
    case MSG_CLOSE:
      if (!dialog_box(nullptr, exit_app_dialog(), true, exit_dialog_proc)) return true;
      break;
    default:
      break;
  }
  return default_window_proc(window, message, p1, p2);
}
