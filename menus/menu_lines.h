// What the function-menu dialogs show and insert, computed from a menu's
// description and the loaded tables. Lines are entry texts (screen codes)
// pointing into the tables; entries a damaged data file lacks are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menus/menu_descriptions.h"

// Buffer size of the name field, the name buffer and the work buffer.
inline constexpr std::size_t MENU_TEXT_SIZE = 80;

// The lines of the menu's names list as the dialog first fills it: the position
// list, or the whole character table. Empty for group menus (see below).
std::vector<const char*> menu_lines(const MenuDescription& menu);

// The groups list of a group menu: the name entry of every group, in table order.
std::vector<const char*> group_name_lines(const MenuDescription& menu);

// The first group whose name entry equals `name` byte for byte; nullptr when
// none does (the names list then keeps what it held).
const MenuGroup* find_group(const MenuDescription& menu, std::string_view name);

// The names list of a group.
std::vector<const char*> group_lines(const MenuGroup& group);

// The names list of the first group called `name` (a group table or texts of
// the menu's own) into *lines; false when no group has that name.
bool named_group_lines(const MenuDescription& menu, std::string_view name,
                       std::vector<const char*>* lines);

// The menu's controls with the name field's label filled in.
std::vector<MenuControl> menu_controls(const MenuDescription& menu);

// A text cut to what the dialog's 80-byte buffers hold.
std::string menu_text(std::string_view text);

// What goes into the clipboard for a chosen text: the special characters
// insert only the first byte, every other menu the whole text.
std::string insertion_text(const MenuDescription& menu, std::string_view text);
