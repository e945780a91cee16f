// Item operations on menu templates, key names and accelerator look-up.
#include <cctype>
#include <cstring>

#include "platform/kit/basic_types.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// Depth-first in template order: an item is tested before its own cascade, so when a command
// occurs twice the earlier item wins. Depths 0 to 8 are searched, which also ends the recursion if
// a cascade leads back to itself. Separators are passed over even if their command matches.
MenuItem* find_in(PopDownMenu* popdown, int command, int depth = 0) {
  if (!popdown || depth > 8) return nullptr;  // cascades never nest this deep
  for (MenuItem& item : popdown->items) {
    if (item.command == command && !is_separator(item)) return &item;
    if (item.cascade) {
      if (MenuItem* found = find_in(item.cascade, command, depth + 1)) return found;
    }
  }
  return nullptr;
}

// Menus are searched in bar order and the first match wins. The result points into the template,
// so callers change the live item through it.
MenuItem* find_in_bar(MenuBar* bar, int command) {
  if (!bar) return nullptr;
  for (Menu& menu : bar->menus) {
    if (MenuItem* found = find_in(&menu.popdown, command)) return found;
  }
  return nullptr;
}

// A command the menu lacks is skipped. The search goes into cascades, and for a command that
// occurs twice only the first item changes.
void set_in_menu(Menu* menu, std::initializer_list<int> commands, bool inactive) {
  if (!menu) return;
  for (int command : commands) {
    if (MenuItem* item = find_in(&menu->popdown, command)) {
      if (inactive) item->attributes |= ITEM_INACTIVE;
      else item->attributes &= ~ITEM_INACTIVE;
    }
  }
}

int upper(int key) { return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key; }

// Modifiers must be equal, not merely included: a Ctrl combination does not match Ctrl+Shift. With
// MOD_CTRL on both sides 's' matches 'S'; without modifiers the two stay different keys.
bool key_matches(const KeyCombo& combo, int key, int modifiers) {
  if (combo.modifiers != modifiers) return false;
  if (combo.key == key) return true;
  // Letters with a modifier arrive upper-cased; accept either case in a template.
  return modifiers != 0 && key < 0x100 && combo.key < 0x100 && upper(combo.key) == upper(key);
}

MenuItem* find_key(PopDownMenu* popdown, int key, int modifiers, int depth) {
  if (!popdown || depth > 8) return nullptr;
  for (MenuItem& item : popdown->items) {
    if (!is_separator(item) && ((item.accelerator.key != VK_NONE &&
                                 key_matches(item.accelerator, key, modifiers)) ||
                                (item.second_key.key != VK_NONE &&
                                 key_matches(item.second_key, key, modifiers)))) {
      return &item;
    }
    if (item.cascade) {
      if (MenuItem* found = find_key(item.cascade, key, modifiers, depth + 1)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// Text in the item's own buffer takes precedence over the template's text. Emptying the buffer
// therefore brings the template's text back rather than showing a blank item.
const char* item_text(const MenuItem& item) {
  if (item.text_buffer[0]) return item.text_buffer;
  return item.text ? item.text : "";
}

// A separator is known by its text alone, exactly this one byte, whatever its command or
// accelerator.
bool is_separator(const MenuItem& item) {
  const char* text = item_text(item);
  return std::strcmp(text, "\xC4") == 0;
}

// Modifiers come in the fixed order Shift, Ctrl, Alt: VK_F1 + 4 with MOD_CTRL and MOD_SHIFT gives
// "Shift+Ctrl+F5". VK_NONE gives an empty string, a key without a name "?".
std::string key_name(const KeyCombo& key) {
  if (key.key == VK_NONE) return {};
  std::string name;
  if (key.modifiers & MOD_SHIFT) name += "Shift+";
  if (key.modifiers & MOD_CTRL) name += "Ctrl+";
  if (key.modifiers & MOD_ALT) name += "Alt+";
  // Indexed by key code minus VK_UP, so the order here must follow the codes from VK_UP to VK_DEL
  // without a gap.
  static const char* const kNames[] = {"Up",   "Down", "Left", "Right", "Home", "End",
                                       "PgUp", "PgDn", "Ins",  "Del"};
  if (key.key >= VK_UP && key.key <= VK_DEL) {
    name += kNames[key.key - VK_UP];
  } else if (key.key >= VK_F1 && key.key <= VK_F12) {
    name += 'F';
    name += std::to_string(key.key - VK_F1 + 1);
  } else if (key.key == VK_ENTER) {
    name += "Enter";
  } else if (key.key == VK_ESC) {
    name += "Esc";
  } else if (key.key == VK_TAB) {
    name += "Tab";
  } else if (key.key == VK_BACKSPACE) {
    name += "BkSp";
  } else if (key.key == ' ') {
    name += "Space";
  } else if (key.key > ' ' && key.key < 0x7F) {
    name += static_cast<char>(upper(key.key));
  } else {
    name += "?";
  }
  return name;
}

// The text and the cascade are kept as pointers, so both must outlive the item.
MenuItem menu_item(const char* text, int command, KeyCombo accelerator, std::uint32_t attributes,
                   PopDownMenu* cascade, const char* help) {
  MenuItem m;
  m.text = text;
  m.command = command;
  m.accelerator = accelerator;
  m.attributes = attributes;
  m.help = help ? help : kit_command_name(command);
  m.cascade = cascade;
  return m;
}

MenuItem* find_menu_item(MenuBar* bar, int command) { return find_in_bar(bar, command); }

bool menu_item_checked(MenuBar* bar, int command) {
  MenuItem* item = find_in_bar(bar, command);
  return item && (item->attributes & ITEM_CHECKED);
}

void set_menu_item_check(MenuBar* bar, int command, bool checked) {
  if (MenuItem* item = find_in_bar(bar, command)) {
    if (checked) item->attributes |= ITEM_CHECKED;
    else item->attributes &= ~ITEM_CHECKED;
  }
}

// Hands out the item's own buffer for the caller to change; item_text then shows what was written.
// The template's text is copied in only while the buffer is empty, so earlier changes survive a
// second call. Text longer than the buffer is cut, and an unknown command gives nullptr.
char* menu_item_text(MenuBar* bar, int command) {
  MenuItem* item = find_in_bar(bar, command);
  if (!item) return nullptr;
  if (!item->text_buffer[0] && item->text) {
    std::strncpy(item->text_buffer, item->text, sizeof(item->text_buffer) - 1);
    // strncpy writes no terminator when the text fills the space it was given.
    item->text_buffer[sizeof(item->text_buffer) - 1] = 0;
  }
  return item->text_buffer;
}

void deactivate_items(Menu* menu, std::initializer_list<int> commands) {
  set_in_menu(menu, commands, true);
}

void activate_items(Menu* menu, std::initializer_list<int> commands) {
  set_in_menu(menu, commands, false);
}

// The menu pointer is written only on a hit, so callers must test the result first. For an item
// inside a cascade it is the pull-down menu on the bar, not the cascade.
MenuItem* find_accelerator(MenuBar* bar, int key, int modifiers, Menu** menu) {
  if (!bar || key == VK_NONE) return nullptr;
  for (Menu& m : bar->menus) {
    if (MenuItem* item = find_key(&m.popdown, key, modifiers, 0)) {
      if (menu) *menu = &m;
      return item;
    }
  }
  return nullptr;
}
