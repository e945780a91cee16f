#include "app/program_classes.h"

#include "menus/menu_descriptions.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr std::uint32_t kDialogAttributes = HASBORDER | SHADOW | MOVEABLE | CONTROLBOX | NOCLIP;

// The names in program_classes.h are the function menus' class numbers, which their
// descriptions carry: all but the last in class order from CONV, PRGM after
// DUMMY.
static_assert(FIRST_MENU_CLASS == CONV && FIRST_MENU_CLASS + (MENU_COUNT - 2) == SPECIALS &&
              PRGM_MENU_CLASS == PRGM);

}  // namespace

void register_program_classes() {
  kit_register_class(CONVERT, "CONVERT", DIALOG, nullptr, kDialogAttributes);
  // One class per function menu, named and numbered by its description.
  for (const MenuDescription& menu : MENU_DESCRIPTIONS) {
    kit_register_class(menu.window_class, menu.class_name, CONVERT, nullptr, kDialogAttributes);
  }
  kit_register_class(TITLEBAR, "TITLEBAR", NO_CLASS, nullptr, 0);
  kit_register_class(DUMMY, "DUMMY", NO_CLASS, nullptr, HASBORDER);
}
