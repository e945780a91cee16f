#include "platform/kit/kit_commands.h"

#include <iterator>

#include "platform/kit/windows.h"

namespace {

constexpr CommandName kKitCommandNames[] = {KIT_COMMAND_LIST(COMMAND_NAME_ROW)};
static_assert(ascending(kKitCommandNames), "kit command identifiers are listed once, ascending");
static_assert(kKitCommandNames[0].command >= KIT_COMMAND_FIRST &&
                  kKitCommandNames[std::size(kKitCommandNames) - 1].command <= KIT_COMMAND_LAST,
              "kit command identifiers lie in the kit's range");

}  // namespace

const char* kit_command_name(int command) {
  return name_in(kKitCommandNames, command);
}

const char* command_topic(int command) {
  if (const char* name = kit_command_name(command)) return name;
  const KitHooks& hooks = kit_hooks();
  return hooks.command_name ? hooks.command_name(command) : nullptr;
}
