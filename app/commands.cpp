#include "app/commands.h"

namespace {

struct CommandName {
  int command;
  const char* name;
};

constexpr CommandName kEditorCommandNames[] = {
#define EDITOR_COMMAND_NAME(name, number) {number, #name},
    EDITOR_COMMAND_LIST(EDITOR_COMMAND_NAME)
#undef EDITOR_COMMAND_NAME
};

constexpr bool ascending_and_apart_from_the_kit() {
  int previous = -1;
  for (const CommandName& entry : kEditorCommandNames) {
    if (entry.command <= previous) return false;
    previous = entry.command;
#define EDITOR_COMMAND_CLASH(name, number) \
  if (entry.command == number) return false;
    KIT_COMMAND_LIST(EDITOR_COMMAND_CLASH)
#undef EDITOR_COMMAND_CLASH
  }
  return true;
}
static_assert(ascending_and_apart_from_the_kit(),
              "editor command identifiers are listed once, ascending, none a kit identifier");

}  // namespace

const char* command_name(int command) {
  for (const CommandName& entry : kEditorCommandNames) {
    if (entry.command == command) return entry.name;
  }
  return kit_command_name(command);
}
