#include "commands/commands.h"

namespace {

constexpr CommandName kEditorCommandNames[] = {EDITOR_COMMAND_LIST(COMMAND_NAME_ROW)};
constexpr CommandName kKitCommandNames[] = {KIT_COMMAND_LIST(COMMAND_NAME_ROW)};

constexpr bool apart_from_the_kit() {
  for (const CommandName& entry : kEditorCommandNames) {
    if (name_in(kKitCommandNames, entry.command)) return false;
  }
  return true;
}
static_assert(ascending(kEditorCommandNames) && apart_from_the_kit(),
              "editor command identifiers are listed once, ascending, none a kit identifier");

}  // namespace

const char* command_name(int command) {
  if (const char* name = name_in(kEditorCommandNames, command)) return name;
  return kit_command_name(command);
}
