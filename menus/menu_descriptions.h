// The nineteen function menus: the seventeen calculator menus, the catalog
// and the special characters. Each is fixed data: command, window class,
// dialog layout and texts, initial name, and where its lines come from
// (positions in the command table, groups of positions, or the character
// table).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "commands/commands.h"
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

struct MenuDescription {
  int command;             // ID_MODE ...; the menu command that opens it
  int window_class;        // number in the window-class table (21 to 39)
  const char* class_name;  // "MODE" ...
  const char* item_text;   // pull-down item, "MO~DE"
  const char* title;       // dialog title
  const char* help_name;   // help topic, also the template's name
  MenuLayout layout;
  const MenuTemplate* controls;
  const char* name_label;    // text of the name field's label
  const char* initial_name;  // screen codes; selects the first group in layout B
  MenuSource source;
  std::span<const std::uint16_t> positions;  // MenuSource::POSITIONS
  std::span<const MenuGroup> groups;         // MenuSource::GROUPS
  MenuBehaviour behaviour;
  std::span<const MenuTextGroup> text_groups = {};  // MenuSource::TEXTS
};

inline constexpr int MENU_COUNT = 20;
inline constexpr int FIRST_MENU_CLASS = 21;  // CONV; the others follow in class order
inline constexpr int PRGM_MENU_CLASS = 42;   // the programming menu, after the colour table

// In window-class order: entry i has class FIRST_MENU_CLASS + i, and the
// programming menu (PRGM_MENU_CLASS) comes last.
extern const std::array<MenuDescription, MENU_COUNT> MENU_DESCRIPTIONS;

// The ~Menus pull-down's commands in its order (the ~Catalogs pull-down has
// ID_CATALOG and ID_SPECIALS).
extern const std::array<int, 18> MENUS_PULLDOWN_ORDER;

// The description's place in MENU_DESCRIPTIONS.
int menu_index(const MenuDescription& menu);

// The description for a menu command or window class; nullptr for others.
const MenuDescription* find_menu(int command);
const MenuDescription* find_menu_by_class(int window_class);
