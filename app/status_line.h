// The line-and-column display and the editor options of the Options menu.
#pragma once

#include "commands/commands.h"
#include "platform/kit/basic_types.h"

// "Line:%4d  Column: %2d" for the window's cursor, sent to the application
// window, and its edit mode ("INS" or "OVR") at the right end of the bar.
void show_line_and_column(Window program_window);
// Both cleared.
void clear_status_text();

// ID_INSERT at the application window: the check mark becomes the insert setting.
void take_insert_setting_from_menu();
bool insert_mode_from_menu();

// ID_TAB2 .. ID_TAB8.
void set_tab_width(int width);
// Writes the tab width into the "~Tabs ( )" item.
void update_tabs_item();

// The Display dialog (ID_DISPLAY) and the colour scheme of the configuration.
void run_display_dialog(Window application);
void apply_color_scheme();
