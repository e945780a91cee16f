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

}  // namespace

const char* command_name(int command) {
  if (const char* name = name_in(kEditorCommandNames, command)) return name;
  return kit_command_name(command);
}
