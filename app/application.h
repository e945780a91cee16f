// The application window: its procedure and the dispatch of menu commands.
#pragma once

#include "commands/commands.h"
#include "platform/kit/basic_types.h"

int application_proc_of_program(Window window, int message, Param p1, Param p2);

// The save-on-exit flag of the exit dialog.
bool save_on_exit();
void set_save_on_exit(bool on);

// Operations of other subsystems that the dispatch calls, set at start-up
// (startup.cpp) or by a test; a command whose operation is not set is left
// unhandled.
struct CommandHandlers {
  void (*print)(Window focus) = nullptr;                  // ID_PRINT
  void (*printer_setup)(Window application) = nullptr;    // ID_PRINTSETUP
  void (*send_current_program)() = nullptr;               // ID_TI_SEND
  void (*comm_setup)() = nullptr;                         // ID_SENDSETUP
  void (*receive)() = nullptr;                            // ID_TI_RECEIVE
  void (*capture)() = nullptr;                            // ID_TI_CAPTURE
  // A function menu's command (FUNCTION_MENUS): opens its dialog.
  void (*open_function_menu)(Window application, int command) = nullptr;
  // The dialog class of a function-menu command, or NO_CLASS.
  int (*function_menu_class)(int command) = nullptr;
};
void set_command_handlers(const CommandHandlers& handlers);
