// The menu bar of the application window, the Tabs submenu and the menu
// preparation functions.
#pragma once

#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"

// The application's menu bar template (the kit writes check marks, inactive
// marks and changed texts into it).
MenuBar* main_menu_bar();
// Restores the template to its initial state (tests).
void reset_main_menu_bar();

// A program window: a multi-line edit box.
bool is_program_window(Window window);
