// The function menus, one row each: the seventeen calculator menus and the
// programming menu of the ~Menus pull-down, and the catalog and the special
// characters of the ~Catalogs pull-down. Their command identifiers, window
// classes, pull-down items and help topics all derive from this list;
// menus/menu_descriptions.cpp gives each its dialog.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/kit/basic_types.h"

// X(NAME, identifier, window class, pull-down, item text, key, help topic),
// in identifier order. NAME is the window class's name; the identifier is
// ID_NAME. The key is the item's accelerator (VK_NONE: none); the help topic
// is the dialog's (its item's is the identifier's name).
#define FUNCTION_MENU_LIST(X)                                \
  X(MODE, 19, 32, MENUS, "MO~DE", VK_NONE, "Mode")           \
  X(STAT, 20, 33, MENUS, "S~TAT", VK_NONE, "Stats")          \
  X(GRAPH, 21, 28, MENUS, "~GRAPH", VK_NONE, "Graph")        \
  X(TOLER, 22, 36, MENUS, "TO~LER", VK_NONE, "Toler")        \
  X(CALC, 23, 23, MENUS, "~CALC", VK_NONE, "Calc")           \
  X(MATRX, 24, 31, MENUS, "MATR~X", VK_NONE, "Matrx")        \
  X(VECTR, 25, 26, MENUS, "~VECTR", VK_NONE, "Vectr")        \
  X(CPLX, 26, 27, MENUS, "C~PLX", VK_NONE, "Cplx")           \
  X(MATH, 27, 30, MENUS, "~MATH", VK_NONE, "Math")           \
  X(CONS, 28, 25, MENUS, "CON~S", VK_NONE, "Cons")           \
  X(CONV, 29, 21, MENUS, "C~ONV", VK_NONE, "Conv")           \
  X(STRNG, 30, 34, MENUS, "ST~RNG", VK_NONE, "Strng")        \
  X(LIST, 31, 29, MENUS, "L~IST", VK_NONE, "List")           \
  X(BASE, 32, 22, MENUS, "~BASE", VK_NONE, "Base")           \
  X(TEST, 33, 35, MENUS, "T~EST", VK_NONE, "Test")           \
  X(VARS, 34, 37, MENUS, "V~ARS", VK_NONE, "Vars")           \
  X(PRGM, 35, 42, MENUS, "~PRGM", VK_NONE, "Prgm")           \
  X(CHAR, 36, 24, MENUS, "C~HAR", VK_NONE, "Char")           \
  X(CATALOG, 37, 38, CATALOGS, "~Catalog", VK_F8, "Catalog") \
  X(SPECIALS, 38, 39, CATALOGS, "~Special Characters", VK_F9, "Special")

#define FUNCTION_MENU_COMMAND(name, command, ...) inline constexpr int ID_##name = command;
FUNCTION_MENU_LIST(FUNCTION_MENU_COMMAND)
#undef FUNCTION_MENU_COMMAND

enum class FunctionMenuPulldown { MENUS, CATALOGS };

struct FunctionMenu {
  int command;               // ID_MODE ...
  int window_class;          // its dialog's class: 21 to 39, the programming menu 42
  const char* class_name;    // "MODE"
  const char* command_name;  // "ID_MODE", also its item's help topic
  FunctionMenuPulldown pulldown;
  const char* item_text;  // "MO~DE"
  int key;                // the item's accelerator, unmodified; VK_NONE: none
  const char* help_name;  // the dialog's help topic, also its template's name
};

#define FUNCTION_MENU_ROW(name, command, window_class, pulldown, item, key, help) \
  {command, window_class, #name, "ID_" #name, FunctionMenuPulldown::pulldown, item, key, help},
inline constexpr FunctionMenu FUNCTION_MENUS[] = {FUNCTION_MENU_LIST(FUNCTION_MENU_ROW)};
#undef FUNCTION_MENU_ROW

inline constexpr std::size_t FUNCTION_MENU_COUNT = std::size(FUNCTION_MENUS);

namespace function_menu_checks {

constexpr bool identifiers_ascend() {
  for (std::size_t i = 1; i < FUNCTION_MENU_COUNT; ++i) {
    if (FUNCTION_MENUS[i - 1].command >= FUNCTION_MENUS[i].command) return false;
  }
  return true;
}

// The colour table has a row for classes 21 to 39; a class past it (the
// programming menu's, 42) dresses as CONVERT. 40 and 41 are TITLEBAR and DUMMY.
constexpr bool classes_are_distinct_and_free() {
  for (std::size_t i = 0; i < FUNCTION_MENU_COUNT; ++i) {
    const int c = FUNCTION_MENUS[i].window_class;
    if (c <= 20 || c == 40 || c == 41) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (FUNCTION_MENUS[j].window_class == c) return false;
    }
  }
  return true;
}

}  // namespace function_menu_checks

static_assert(function_menu_checks::identifiers_ascend(),
              "function menus are listed once each, in identifier order");
static_assert(function_menu_checks::classes_are_distinct_and_free(),
              "each function menu has a window class of its own, after CONVERT");

// The function menu of a command, or nullptr.
constexpr const FunctionMenu* function_menu(int command) {
  for (const FunctionMenu& menu : FUNCTION_MENUS) {
    if (menu.command == command) return &menu;
  }
  return nullptr;
}

// The commands of a pull-down in its order: the ~Menus pull-down by name
// (BASE, CALC, CHAR, ...), the ~Catalogs one in list order.
template <FunctionMenuPulldown Pulldown>
constexpr auto pulldown_commands() {
  constexpr std::size_t count = static_cast<std::size_t>(
      std::count_if(std::begin(FUNCTION_MENUS), std::end(FUNCTION_MENUS),
                    [](const FunctionMenu& menu) { return menu.pulldown == Pulldown; }));
  std::array<const FunctionMenu*, count> menus{};
  std::size_t next = 0;
  for (const FunctionMenu& menu : FUNCTION_MENUS) {
    if (menu.pulldown == Pulldown) menus[next++] = &menu;
  }
  if (Pulldown == FunctionMenuPulldown::MENUS) {
    std::sort(menus.begin(), menus.end(), [](const FunctionMenu* a, const FunctionMenu* b) {
      return std::string_view(a->class_name) < std::string_view(b->class_name);
    });
  }
  std::array<int, count> commands{};
  for (std::size_t i = 0; i < count; ++i) commands[i] = menus[i]->command;
  return commands;
}

inline constexpr auto MENUS_PULLDOWN = pulldown_commands<FunctionMenuPulldown::MENUS>();
inline constexpr auto CATALOGS_PULLDOWN = pulldown_commands<FunctionMenuPulldown::CATALOGS>();
