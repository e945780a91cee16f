// The Printer Setup dialog and the Print command's windows.
#pragma once

#include <string>

#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "print/printer_setup.h"

// Where the dialog reads and stores the settings (the configuration record's
// printer fields), and what Print acts on.
struct PrintCommandContext {
  PrinterSettings (*load_settings)() = nullptr;
  void (*store_settings)(const PrinterSettings& settings) = nullptr;
  std::string (*file_name)(Window window) = nullptr;  // "" for a window never saved
};
void set_print_command_context(const PrintCommandContext& context);

DialogTemplate* printer_setup_dialog();
void run_printer_setup(Window application);  // ID_PRINTSETUP

void print_window(Window window);  // ID_PRINT
