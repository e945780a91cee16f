// The dialog layouts of the function menus: layout A (one names list) and
// layout B (groups list beside names list), with the variants single menus use.
// Columns and rows count from the dialog's top left corner.
#pragma once

#include <span>

#include "platform/kit/basic_types.h"

enum class MenuControlClass { TEXT, LISTBOX, BUTTON };

struct MenuControl {
  MenuControlClass control_class;
  Point at;
  Size size;
  const char* text;  // nullptr on the name field's label: each menu has its own
  int id;            // a TEXT label shares its list's identifier (its shortcut)
  const char* help_name;
  bool initially_on;  // the buttons start enabled
};

struct MenuTemplate {
  Size size;
  std::span<const MenuControl> controls;
};

// Identifier of the name field's label, which no message addresses.
inline constexpr int NAME_LABEL_ID = 0;

extern const MenuTemplate LAYOUT_A;
extern const MenuTemplate LAYOUT_A_CALC;      // name-field label 11 columns wide
extern const MenuTemplate LAYOUT_A_SPECIALS;  // name field at column 11, 15 wide
extern const MenuTemplate LAYOUT_B;
extern const MenuTemplate LAYOUT_B_GRAPH;        // 34 columns wide, controls moved right
extern const MenuTemplate LAYOUT_B_NARROW_MENU;  // groups label 5 columns wide
