#include "commands/commands.h"

#include <iterator>

namespace {

constexpr CommandName kEditorCommandNames[] = {EDITOR_COMMAND_LIST(COMMAND_NAME_ROW)};

// Below the kit's range (the list ascends, so its last is its highest).
constexpr bool apart_from_the_kit() {
  return kEditorCommandNames[0].command >= 0 &&
         kEditorCommandNames[std::size(kEditorCommandNames) - 1].command < KIT_COMMAND_FIRST;
}
static_assert(ascending(kEditorCommandNames) && apart_from_the_kit(),
              "editor command identifiers are listed once, ascending, below the kit's range");

constexpr bool function_menus_apart() {
  for (const FunctionMenu& menu : FUNCTION_MENUS) {
    if (menu.command < 0 || menu.command >= KIT_COMMAND_FIRST) return false;
    if (name_in(kEditorCommandNames, menu.command) != nullptr) return false;
  }
  return true;
}
static_assert(function_menus_apart(), "function menus' identifiers are the editor's own, and no other command's");

}  // namespace

const char* command_name(int command) {
  if (const char* name = name_in(kEditorCommandNames, command)) return name;
  if (const FunctionMenu* menu = function_menu(command)) return menu->command_name;
  return kit_command_name(command);
}
