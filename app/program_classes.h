// The program's rows of the window-class table (20 to 42).
#pragma once

#include "commands/function_menus.h"

#define FUNCTION_MENU_CLASS(name, command, window_class, ...) name = window_class,
enum : int {
  CONVERT = 20,
  TITLEBAR = 40,
  DUMMY = 41,
  // One class per function menu, named after it; a class past DUMMY (the
  // programming menu's) has no row in the colour table and dresses as CONVERT.
  FUNCTION_MENU_LIST(FUNCTION_MENU_CLASS)
};
#undef FUNCTION_MENU_CLASS

void register_program_classes();
