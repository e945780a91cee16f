// Menu and dialog templates: constant data the kit runs menus and dialogs
// from.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/window_classes.h"

// Menu templates. Constant data; the kit writes only the run-time fields
// (attributes, the text of items whose text changes).

enum : std::uint32_t {
  ITEM_INACTIVE = 1u << 0,
  ITEM_CHECKED = 1u << 1,
  ITEM_TOGGLE = 1u << 2,
  ITEM_CASCADED = 1u << 3,
  ITEM_LISTED = 1u << 4,  // put in by the kit (the Window menu's list), which replaces them
};

struct PopDownMenu;

struct MenuItem {
  const char* text = nullptr;   // "~" marks the letter; "\xC4" alone is a separator; nullptr ends
  int command = -1;             // command identifier
  KeyCombo accelerator{};       // VK_NONE: none
  KeyCombo second_key{};        // another accelerator, shown after the first; VK_NONE: none
  std::uint32_t attributes = 0; // ITEM_...
  const char* help = nullptr;   // help topic name (the command identifier's name)
  PopDownMenu* cascade = nullptr;  // ITEM_CASCADED: the submenu
  char text_buffer[40] = {};    // run time: a changed text (see menu_item_text)
};

struct PopDownMenu {
  std::vector<MenuItem> items;
};

using MenuPrepare = void (*)(Window front_window, struct Menu* menu);

struct Menu {
  const char* title = nullptr;       // "~File"
  MenuPrepare prepare = nullptr;     // run before the menu opens and before its accelerators
  const char* status_text = nullptr; // shown on the status bar while the menu is selected
  PopDownMenu popdown;
  // The kit adds the window list after the template's items each time the
  // menu opens; prepare, if any, runs after that.
  bool window_list = false;
};

struct MenuBar {
  std::vector<Menu> menus;
};

// The accelerator of the system menu's Close.
inline constexpr KeyCombo SYSTEM_CLOSE_KEY{VK_F4, MOD_CTRL};

// One item of a menu template. help is its topic; nullptr: the identifier's
// name (the kit's own names here, the program's asked for when help is wanted).
MenuItem menu_item(const char* text, int command, KeyCombo accelerator = {},
                   std::uint32_t attributes = 0, PopDownMenu* cascade = nullptr,
                   const char* help = nullptr);

// Item operations on a menu bar template.
MenuItem* find_menu_item(MenuBar* bar, int command);        // also searches submenus
bool menu_item_checked(MenuBar* bar, int command);
void set_menu_item_check(MenuBar* bar, int command, bool checked);
// The item's text, writable in place (copied into the item's text_buffer first).
char* menu_item_text(MenuBar* bar, int command);
void deactivate_items(Menu* menu, std::initializer_list<int> commands);
void activate_items(Menu* menu, std::initializer_list<int> commands);

// ---------------------------------------------------------------------------
// Dialog templates.

struct ControlTemplate {
  int window_class = NO_CLASS;  // TEXT, BUTTON, ...; NO_CLASS ends the list; 0 an unused slot
  const char* text = nullptr;
  int command = 0;              // identifier (a TEXT label and its control share one)
  Point at;                     // from the dialog's client area
  Size size;
  bool initially_on = false;    // BUTTON: enabled; CHECKBOX/RADIOBUTTON: set
  const char* help = nullptr;   // help topic (defaults to the identifier's name if known)
};

inline constexpr Point DIALOG_CENTRED{-1, -1};

struct DialogTemplate {
  const char* name = nullptr;   // also its help topic
  const char* title = nullptr;  // nullptr: no title
  Point at = DIALOG_CENTRED;    // a negative column or row: centred that way
  Size size;
  std::vector<ControlTemplate> controls;
};

// One control slot of a template: buttons start enabled, every other control
// off; the help topic is the identifier's name (the kit's own names here, the
// program's looked up when the dialog opens).
ControlTemplate control_slot(int window_class, const char* text, int command, Point at, Size size);
