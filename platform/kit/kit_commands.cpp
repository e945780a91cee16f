#include "platform/kit/kit_commands.h"

#include "platform/kit/windows.h"

namespace {

struct CommandName {
  int command;
  const char* name;
};

constexpr CommandName kKitCommandNames[] = {
#define KIT_COMMAND_NAME(name, number) {number, #name},
    KIT_COMMAND_LIST(KIT_COMMAND_NAME)
#undef KIT_COMMAND_NAME
};

constexpr bool ascending(const CommandName* names, int count) {
  for (int i = 1; i < count; ++i) {
    if (names[i - 1].command >= names[i].command) return false;
  }
  return true;
}
static_assert(ascending(kKitCommandNames, sizeof kKitCommandNames / sizeof kKitCommandNames[0]),
              "kit command identifiers are listed once, in ascending order");

}  // namespace

const char* kit_command_name(int command) {
  for (const CommandName& entry : kKitCommandNames) {
    if (entry.command == command) return entry.name;
  }
  return nullptr;
}

const char* command_topic(int command) {
  if (const char* name = kit_command_name(command)) return name;
  const KitHooks& hooks = kit_hooks();
  return hooks.command_name ? hooks.command_name(command) : nullptr;
}
