#include "app/program_classes.h"

#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr std::uint32_t kDialogAttributes = HASBORDER | SHADOW | MOVEABLE | CONTROLBOX | NOCLIP;

}  // namespace

void register_program_classes() {
  kit_register_class(CONVERT, "CONVERT", DIALOG, nullptr, kDialogAttributes);
  for (const FunctionMenu& menu : FUNCTION_MENUS) {
    kit_register_class(menu.window_class, menu.class_name, CONVERT, nullptr, kDialogAttributes);
  }
  kit_register_class(TITLEBAR, "TITLEBAR", NO_CLASS, nullptr, 0);
  kit_register_class(DUMMY, "DUMMY", NO_CLASS, nullptr, HASBORDER);
}
