#include "print_ui/print_dialogs.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "charset/code_swap.h"
#include "commands/commands.h"
#include "environment/ports_file.h"
#include "platform/file_error_text.h"
#include "platform/io/printer_port.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "print/print_job.h"
#include "print/printer_driver.h"
#include "print/printer_setup.h"

namespace {

PrintCommandContext g_context;

// clang-format off
DialogTemplate g_printer_setup{
    "PrintSetup", "Printer Setup", DIALOG_CENTRED, {32, 20},
    {control_slot(BOX, "Margins", 0, {2, 3}, {26, 9}),
     control_slot(TEXT, "~Port:", ID_PRINTERPORT, {4, 1}, {5, 1}),
     control_slot(COMBOBOX, nullptr, ID_PRINTERPORT, {12, 1}, {9, 8}),
     control_slot(TEXT, "~Left:", ID_LEFTMARGIN, {6, 4}, {5, 1}),
     control_slot(SPINBUTTON, nullptr, ID_LEFTMARGIN, {17, 4}, {6, 1}),
     control_slot(TEXT, "~Right:", ID_RIGHTMARGIN, {6, 6}, {6, 1}),
     control_slot(SPINBUTTON, nullptr, ID_RIGHTMARGIN, {17, 6}, {6, 1}),
     control_slot(TEXT, "~Top:", ID_TOPMARGIN, {6, 8}, {4, 1}),
     control_slot(SPINBUTTON, nullptr, ID_TOPMARGIN, {17, 8}, {6, 1}),
     control_slot(TEXT, "~Bottom:", ID_BOTTOMMARGIN, {6, 10}, {7, 1}),
     control_slot(SPINBUTTON, nullptr, ID_BOTTOMMARGIN, {17, 10}, {6, 1}),
     control_slot(BOX, "Printers", 0, {1, 12}, {15, 4}),
     control_slot(RADIOBUTTON, nullptr, ID_LASER, {3, 13}, {3, 1}),
     control_slot(TEXT, "La~ser", ID_LASER, {7, 13}, {5, 1}),
     control_slot(RADIOBUTTON, nullptr, ID_EPSON, {3, 14}, {3, 1}),
     control_slot(TEXT, "~Epson", ID_EPSON, {7, 14}, {5, 1}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {1, 16}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {11, 16}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {21, 16}, {8, 1})}};
// clang-format on

void fill_margin_list(Window dialog, int command, int list_top) {
  for (const std::string& entry : margin_list(list_top)) add_list_item(dialog, command, entry.c_str());
}

void fill_dialog(Window dialog) {
  PrinterSettings settings = g_context.load_settings ? g_context.load_settings() : PrinterSettings{};
  PrinterSetupChoices choices = printer_setup_choices(settings);
  set_control_text(dialog, ID_PRINTERPORT, choices.port_text.c_str());
  for (int i = 0; i < PRINTER_PORT_NAMES; ++i) add_list_item(dialog, ID_PRINTERPORT, PRINTER_PORT_LIST[i]);
  fill_margin_list(dialog, ID_LEFTMARGIN, HORIZONTAL_MARGIN_LIST_TOP);
  fill_margin_list(dialog, ID_RIGHTMARGIN, HORIZONTAL_MARGIN_LIST_TOP);
  fill_margin_list(dialog, ID_TOPMARGIN, VERTICAL_MARGIN_LIST_TOP);
  fill_margin_list(dialog, ID_BOTTOMMARGIN, VERTICAL_MARGIN_LIST_TOP);
  select_list_item(dialog, ID_LEFTMARGIN, choices.left_index);
  select_list_item(dialog, ID_RIGHTMARGIN, choices.right_index);
  select_list_item(dialog, ID_TOPMARGIN, choices.top_index);
  select_list_item(dialog, ID_BOTTOMMARGIN, choices.bottom_index);
  push_radio_button(dialog, choices.laser ? ID_LASER : ID_EPSON);
}

// True when the dialog may close.
bool confirm_dialog(Window dialog) {
  PrinterSetupChoices choices;
  choices.port_text = control_text(dialog, ID_PRINTERPORT);
  choices.left_index = selected_list_item(dialog, ID_LEFTMARGIN);
  choices.right_index = selected_list_item(dialog, ID_RIGHTMARGIN);
  choices.top_index = selected_list_item(dialog, ID_TOPMARGIN);
  choices.bottom_index = selected_list_item(dialog, ID_BOTTOMMARGIN);
  choices.laser = radio_button_set(dialog, ID_LASER);
  PrinterSettings settings = g_context.load_settings ? g_context.load_settings() : PrinterSettings{};
  const char* refused = printer_setup_confirm(choices, settings, printer_driver());
  if (g_context.store_settings) g_context.store_settings(settings);
  if (!refused) return true;
  message_box(PRINTER_SETUP_ERROR_TITLE, refused);
  return false;
}

}  // namespace

void set_print_command_context(const PrintCommandContext& context) { g_context = context; }

DialogTemplate* printer_setup_dialog() { return &g_printer_setup; }

namespace {

int printer_setup_procedure(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_CREATE) {
    int result = default_dialog_proc(dialog, message, p1, p2);
    fill_dialog(dialog);
    return result;
  }
  if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0 && !confirm_dialog(dialog)) return 0;
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

void run_printer_setup(Window application) {
  dialog_box(application, &g_printer_setup, true, printer_setup_procedure);
}

namespace {

// The device or command (as the ports file writes it, "|lp") behind the
// configured printer port; empty when the setting names no port.
std::string printer_target_name(const PrinterSettings& settings) {
  const int port = printer_port_number(printer_port_setting(settings.printer_port));
  if (port < 0 || port >= PRINTER_PORT_COUNT) return {};
  const PrinterPortTable table = printer_load_ports();
  const PrinterPortTarget& target = table.ports[static_cast<std::size_t>(port)];
  return target.command.empty() ? target.device : "|" + target.command;
}

}  // namespace

void print_window(Window window) {
  if (!window || !window_exists(window)) return;
  PrinterSettings settings = g_context.load_settings ? g_context.load_settings() : PrinterSettings{};
  std::string text = window_text(window);
  std::string file_name = g_context.file_name ? g_context.file_name(window) : std::string();
  std::string title = window_title(window) ? window_title(window) : "";

  Window progress = nullptr;
  PrintUi ui;
  ui.open_progress = [&](std::string_view box_title) {
    std::string t(box_title);
    progress = slider_box(PRINT_PROGRESS_CELLS, t.c_str(), PRINT_PROGRESS_TEXT);
  };
  ui.show_progress = [&](int percent) {
    if (!progress || !window_exists(progress)) return false;
    bool go_on = slider_update(progress, percent);
    if (!go_on) progress = nullptr;
    return !go_on;
  };
  ui.close_progress = [&] {
    if (progress && window_exists(progress)) slider_close(progress);
    progress = nullptr;
  };
  ui.ask_form_feed = [] { return yes_no_box(MSG_FORM_FEED); };
  const std::string port_target = printer_target_name(settings);
  // A printer command may write to the terminal (a spooler's message, a
  // tool that opens /dev/tty): the job's end redraws what it painted over.
  ui.show_error = [&port_target](const char* message) {
    redraw_screen();
    // The printer file that would not open is named, as every file error is.
    const bool file_error = std::strcmp(message, MSG_CANNOT_OPEN_PRINTER) == 0 && !port_target.empty();
    message_box(PRINT_ERROR_TITLE,
                file_error ? file_error_text(port_target, message).c_str() : message);
  };

  // A ports file others could change names no command or device to use.
  const std::string distrust = ports_file_distrust();
  if (!distrust.empty()) {
    error_message(distrust.c_str());
    return;
  }

  PrintRequest request;
  request.port_setting = printer_port_setting(settings.printer_port);
  request.margins = {settings.left_margin, settings.right_margin, settings.top_margin,
                     settings.bottom_margin};
  request.file_name = file_name;
  request.title = title;
  request.text = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               text.size());
  request.to_calculator_code = swap_code;
  print_command(request, printer_driver(), ui);
  ui.close_progress();
  redraw_screen();
}
