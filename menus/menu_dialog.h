// The function-menu dialog: a modeless dialog that lists names from the
// command or character table and inserts the chosen one into the current
// program window through the clipboard.
#pragma once

#include "menus/menu_descriptions.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"

// Where insertions go: the program window that last received a message.
void set_program_window_source(Window (*current_program_window)());

// Opens the menu's dialog as a modeless child of the application window and
// returns at once; text_buffer (64 bytes) is set to the empty text.
void open_menu(Window application, const MenuDescription& menu, const char* initial_name,
               char* text_buffer);

// The dialog template built for a menu (kept for the run).
DialogTemplate* menu_dialog_template(const MenuDescription& menu);
