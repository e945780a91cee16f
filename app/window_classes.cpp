#include "app/window_classes.h"

#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr std::uint32_t kDialogAttributes = HASBORDER | SHADOW | MOVEABLE | CONTROLBOX | NOCLIP;

constexpr const char* kMenuClassNames[] = {"CONV",  "BASE",  "CALC",  "CHAR",    "CONS",
                                           "VECTR", "CPLX",  "GRAPH", "LIST",    "MATH",
                                           "MATRX", "MODE",  "STAT",  "STRNG",   "TEST",
                                           "TOLER", "VARS",  "CATALOG", "SPECIALS"};

}  // namespace

void register_program_classes() {
  kit_register_class(CONVERT, "CONVERT", DIALOG, nullptr, kDialogAttributes);
  for (int i = 0; i < SPECIALS - CONV + 1; ++i) {
    kit_register_class(CONV + i, kMenuClassNames[i], CONVERT, nullptr, kDialogAttributes);
  }
  kit_register_class(TITLEBAR, "TITLEBAR", NO_CLASS, nullptr, 0);
  kit_register_class(DUMMY, "DUMMY", NO_CLASS, nullptr, HASBORDER);
  kit_register_class(PRGM, "PRGM", CONVERT, nullptr, kDialogAttributes);
}
