// The function menus' descriptions: for each menu of commands/function_menus.h
// (command, window class, pull-down item, help topic) its dialog: layout and
// texts, initial name, and where its lines come from (positions in the
// command table, groups of positions, the character table, or texts of its
// own).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "commands/commands.h"
#include "commands/function_menus.h"
#include "menus/menu_templates.h"

enum class MenuLayout { A, B };  // one names list; groups beside names

enum class MenuSource {
  POSITIONS,   // one list of command-table positions
  GROUPS,      // a group table
  CHARACTERS,  // the whole character table
  TEXTS,       // groups of texts of the menu's own (no command-table entries)
};

enum class MenuBehaviour {
  STANDARD,
  KEEP_FOCUS,       // choosing a name pastes it but leaves the focus in the dialog (CONV)
  FIRST_BYTE_ONLY,  // only the first byte is inserted; OK focuses before pasting (SPECIALS)
};

// A group name fits the groups list.
inline constexpr std::size_t GROUP_NAME_LIMIT = 25;

struct MenuGroup {
  std::uint16_t name;                    // command-table position of the group's name
  std::span<const std::uint16_t> items;  // positions of its names, in display order
};

// A group of the menu's own texts: the programming menu's names are the
// detokenizer's texts, some with an opening parenthesis the table lacks.
struct MenuTextGroup {
  const char* name;
  std::span<const char* const> items;
};

// A menu's dialog.
struct MenuDialog {
  const char* title;
  MenuLayout layout;
  const MenuTemplate* controls;
  const char* name_label;    // text of the name field's label
  const char* initial_name;  // screen codes; selects the first group in layout B
  MenuSource source;
  std::span<const std::uint16_t> positions;  // MenuSource::POSITIONS
  std::span<const MenuGroup> groups;         // MenuSource::GROUPS
  MenuBehaviour behaviour;
  std::span<const MenuTextGroup> text_groups;  // MenuSource::TEXTS
};

struct MenuDescription {
  int command;             // ID_MODE ...; the menu command that opens it
  int window_class;        // number in the window-class table
  const char* class_name;  // "MODE" ...
  const char* item_text;   // pull-down item, "MO~DE"
  const char* title;       // dialog title
  const char* help_name;   // help topic, also the template's name
  MenuLayout layout;
  const MenuTemplate* controls;
  const char* name_label;
  const char* initial_name;
  MenuSource source;
  std::span<const std::uint16_t> positions;
  std::span<const MenuGroup> groups;
  MenuBehaviour behaviour;
  std::span<const MenuTextGroup> text_groups;
};

inline constexpr int MENU_COUNT = static_cast<int>(FUNCTION_MENU_COUNT);

// In the order of FUNCTION_MENUS (identifier order).
extern const std::array<MenuDescription, MENU_COUNT> MENU_DESCRIPTIONS;

// The description's place in MENU_DESCRIPTIONS.
int menu_index(const MenuDescription& menu);

// The description for a menu command or window class; nullptr for others.
const MenuDescription* find_menu(int command);
const MenuDescription* find_menu_by_class(int window_class);
