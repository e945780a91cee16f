// The window-class table: rows 0..19 are the kit's classes (their table is
// kit_setup.cpp's), 20..42 the program's (kit_register_class). Also the colour
// table the kit starts with.
#include <cstring>

#include "platform/kit/basic_types.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

int no_procedure(Window, int, Param, Param) { return 0; }

bool valid_class(int window_class) {
  return window_class >= 0 && window_class < CLASS_TABLE_SIZE;
}

}  // namespace

void reset_class_table(const ClassRow (&kit_classes)[KIT_CLASS_COUNT]) {
  KitState& k = kit();
  for (int i = 0; i < CLASS_TABLE_SIZE; ++i) k.classes[i] = ClassRow{};
  for (int i = 0; i < KIT_CLASS_COUNT; ++i) k.classes[i] = kit_classes[i];
}

void class_hooks_window_destroyed(Window window) {
  for (const ClassRow& row : kit().classes) {
    if (row.window_destroyed) row.window_destroyed(window);
  }
}

void class_hooks_input_arrived() {
  for (const ClassRow& row : kit().classes) {
    if (row.input_arrived) row.input_arrived();
  }
}

void reset_color_table() {
  // The colour scheme until the program sets its table.
  copy_color_scheme(0, kit().colors);
}

void kit_register_class(int number, const char* name, int base, WindowProc proc,
                        std::uint32_t attributes) {
  // The kit's own rows are fixed; a base must be defined first so that the
  // walk to a class procedure always ends.
  if (number < KIT_CLASS_COUNT || number >= CLASS_TABLE_SIZE) return;
  if (base != NO_CLASS && (!valid_class(base) || base == number || !kit().classes[base].defined)) {
    return;
  }
  kit().classes[number] = ClassRow{name, base, proc, attributes, true};
}

int kit_base_class(int window_class) {
  return valid_class(window_class) ? kit().classes[window_class].base : NO_CLASS;
}

const char* kit_class_name(int window_class) {
  return valid_class(window_class) ? kit().classes[window_class].name : nullptr;
}

WindowProc class_procedure(int window_class) {
  for (int c = window_class, steps = 0; valid_class(c) && steps < CLASS_TABLE_SIZE; ++steps) {
    if (kit().classes[c].proc) return kit().classes[c].proc;
    c = kit().classes[c].base;
  }
  // A class without a procedure anywhere up its chain behaves as NORMAL.
  return kit().classes[NORMAL].proc ? kit().classes[NORMAL].proc : no_procedure;
}

std::uint32_t class_attributes(int window_class) {
  return valid_class(window_class) ? kit().classes[window_class].attributes : 0;
}

const std::uint8_t* class_color_row(int window_class) {
  if (!valid_class(window_class)) return kit().colors[NORMAL];
  // Past the colour table a class dresses as its base: the configuration's
  // record keeps its size.
  for (int steps = 0; window_class >= COLOR_ROWS && steps < CLASS_TABLE_SIZE; ++steps) {
    window_class = kit().classes[window_class].base;
    if (!valid_class(window_class)) return kit().colors[NORMAL];
  }
  const std::uint8_t* row = kit().colors[window_class];
  return row[0] == 0xFF ? nullptr : row;
}

bool is_derived_from(Window window, int window_class) {
  if (!window_exists(window)) return false;
  for (int c = window->window_class, steps = 0; valid_class(c) && steps < CLASS_TABLE_SIZE;
       ++steps) {
    if (c == window_class) return true;
    c = kit().classes[c].base;
  }
  return false;
}

int default_window_proc(Window window, int message, Param p1, Param p2) {
  if (!window_exists(window)) return 0;
  return class_procedure(window->window_class)(window, message, p1, p2);
}

int base_window_proc(int window_class, Window window, int message, Param p1, Param p2) {
  if (!window_exists(window)) return 0;
  const int base = kit_base_class(window_class);
  if (base == NO_CLASS) return 0;
  return class_procedure(base)(window, message, p1, p2);
}
