#include "app/startup.h"

#include <glob.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/clipboard_text.h"
#include "app/configuration.h"
#include "app/menu_bar.h"
#include "app/program_check_window.h"
#include "app/program_classes.h"
#include "app/program_window.h"
#include "app/status_line.h"
#include "app/terminal_advice.h"
#include "app/unbound_keys.h"
#include "app/window_commands.h"
#include "charset/display_map.h"
#include "environment/ports_file.h"
#include "help/help_file.h"
#include "link/link_driver.h"
#include "link_ui/receive_command.h"
#include "link_ui/send_command.h"
#include "menus/calculator_keys.h"
#include "menus/command_tables.h"
#include "menus/menu_descriptions.h"
#include "menus/menu_dialog.h"
#include "platform/file_error_text.h"
#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/help.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "print/printer_driver.h"
#include "print_ui/print_dialogs.h"
#include "text_conversion/file_messages.h"
#include "ti85file/program_names.h"

namespace {

bool g_utf8 = true;  // the terminal's locale

// is_valid_file_name answers 0 for a valid name, while the kit's hook wants true.
bool valid_file_name(const char* name) { return is_valid_file_name(name) == 0; }

void install_kit_hooks() {
  KitHooks hooks;
  hooks.command_name = command_name;
  hooks.calculator_key = calculator_key_code;
  hooks.prefixed_calculator_key = prefixed_calculator_key_code;
  hooks.valid_file_name = valid_file_name;
  hooks.edit_box_closed = clear_current_program_window;
  hooks.pasted_text_codes = pasted_text_codes;
  hooks.clipboard_utf8 = g_utf8 ? window_text_as_utf8 : window_text_as_ascii;
  hooks.display_map = DISPLAY_MAP.data();
  hooks.application_name = APPLICATION_NAME;
  hooks.system_clipboard_refused = tell_system_clipboard_refused;
  kit_set_hooks(hooks);
}

// stat follows symbolic links, so a link to a regular file passes; directories, devices and pipes
// do not.
bool is_normal_file(const char* path) {
  struct stat info{};
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// A directory that is not there matches nothing; any other failure to read
// one aborts the search, and the retry box decides.
int glob_error(const char*, int error) { return error == ENOENT || error == ENOTDIR ? 0 : 1; }

int function_menu_class(int command) {
  const MenuDescription* menu = find_menu(command);
  return menu ? menu->window_class : NO_CLASS;
}

// An unknown command opens nothing. The buffer ends with this call, so its address must not be
// kept beyond it.
void open_function_menu(Window application, int command) {
  const MenuDescription* menu = find_menu(command);
  if (!menu) return;
  char buffer[64];
  open_menu(application, *menu, menu->initial_name, buffer);
}

void print_front_window(Window window) {
  if (is_program_window(window)) print_window(window);
}

// The counterpart of store_printer_settings: a new setting has to be copied in both. Each memcpy
// takes its length from its destination, which requires the two port arrays to have the same size.
PrinterSettings load_printer_settings() {
  const Configuration& c = configuration();
  PrinterSettings settings;
  std::memcpy(settings.printer_port, c.printer_port, sizeof settings.printer_port);
  settings.left_margin = c.left_margin;
  settings.right_margin = c.right_margin;
  settings.top_margin = c.top_margin;
  settings.bottom_margin = c.bottom_margin;
  settings.printer_type = c.printer_type;
  return settings;
}

void store_printer_settings(const PrinterSettings& settings) {
  Configuration& c = configuration();
  std::memcpy(c.printer_port, settings.printer_port, sizeof c.printer_port);
  c.left_margin = settings.left_margin;
  c.right_margin = settings.right_margin;
  c.top_margin = settings.top_margin;
  c.bottom_margin = settings.bottom_margin;
  c.printer_type = settings.printer_type;
}

void set_printer_type(int printer_type) { printer_set_type(printer_type); }

// A program received from the calculator opens as a file does (token-form
// programs through the detokenizer).
void open_received_program(const std::string& path) { open_named_file(application_window(), path); }

void install_subsystems() {
  CommandHandlers handlers;
  handlers.print = print_front_window;
  handlers.printer_setup = run_printer_setup;
  handlers.send_current_program = send_current_program;
  handlers.comm_setup = run_comm_setup;
  handlers.receive = receive_from_calculator;
  handlers.capture = capture_calculator_screen;
  handlers.open_function_menu = open_function_menu;
  handlers.function_menu_class = function_menu_class;
  set_command_handlers(handlers);

  set_program_window_source(current_program_window);

  SendCommandContext send;
  send.current_program_window = current_program_window;
  send.file_name = program_file_name;
  send.program_name = window_program_name;
  send.comm_port_text = configuration().comm_port;
  send.open_program = open_received_program;
  send.window_of_file = program_window_of;
  send.reload_window = reload_program_window;
  send.write_fault = write_fault_text;
  send.send_as_tokens = [] { return editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS); };
  set_send_command_context(send);

  PrintCommandContext print;
  print.load_settings = load_printer_settings;
  print.store_settings = store_printer_settings;
  print.file_name = program_file_name;
  set_print_command_context(print);
  printer_driver().abort_requested = link_abort_requested;
  set_printer_type_listener(set_printer_type);
}

void report_table_messages() {
  for (const std::string& message : take_table_messages()) error_message(message.c_str());
}

// Opens every normal file an argument matches, in name order.
void open_argument_matches(const std::string& argument, Window application) {
  // Relative names are completed from the current directory, so a file
  // called "Un-Named" opens as a file and not as a new window.
  const auto completed = [](const std::string& name) {
    return name.front() == '/' ? name : "./" + name;
  };
  std::string pattern = argument;
  struct stat info{};
  const bool exists = !pattern.empty() && ::stat(pattern.c_str(), &info) == 0;
  if (exists && !S_ISDIR(info.st_mode)) {
    // A name that exists is that file, whatever characters it holds; one
    // that is no regular file is refused with a message.
    open_named_file(application, completed(pattern));
    return;
  }
  if (pattern.empty() || pattern.back() == '/') {
    pattern += "*";
  } else if (exists) {
    pattern += "/*";
  }
  if (pattern.find_first_of("*?[") == std::string::npos) {
    // A name that does not exist yet: a new window that Save creates.
    open_named_file(application, completed(pattern), true);
    return;
  }
  for (;;) {
    glob_t matches{};
    int result = ::glob(pattern.c_str(), 0, glob_error, &matches);
    if (result == GLOB_ABORTED) {
      globfree(&matches);
      if (io_error_box(pattern.c_str())) continue;
      return;
    }
    std::size_t opened = 0;
    if (result == 0) {
      for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
        const std::string match = matches.gl_pathv[i];
        if (!is_normal_file(match.c_str())) continue;
        open_named_file(application, completed(match));
        ++opened;
      }
    }
    globfree(&matches);
    if (opened > 0) return;
    // A directory opens the files in it; one with none is named as what it is.
    const std::string text = exists ? file_error_text(argument, "Is a directory, with no file in it to open")
                                    : "No file matches\n" + argument;
    error_message(text.c_str());
    return;
  }
}

}  // namespace

void set_terminal_utf8(bool utf8) { g_utf8 = utf8; }

bool start_editor(int argc, char** argv, const Backend& backend) {
  if (!kit_init(backend)) return false;
  register_program_classes();
  install_kit_hooks();
  install_subsystems();
  forget_unbound_key_notes();

  load_tables();
  report_table_messages();
  Configuration& config = configuration();
  if (!load_configuration()) {
    // A terminal is neither EGA nor VGA: the row count is 25.
    config.screen_lines = 25;
  }
  select_configured_comm_port();

  config.border = config.title_bar = config.status_bar = 1;
  apply_color_scheme();
  KitHooks hooks = kit_hooks();
  hooks.tab_width = config.tab_width;
  hooks.textured_desktop = config.textured_desktop != 0;
  hooks.esc_as_alt = true;
  kit_set_hooks(hooks);
  Window application =
      create_window(APPLICATION, APPLICATION_TITLE, {0, 0}, {-1, -1}, main_menu_bar(), nullptr,
                    application_proc_of_program, HASSTATUSBAR);
  if (!application) {
    kit_shutdown();
    return false;
  }
  load_help_index();
  hooks = kit_hooks();
  hooks.help_topic = help_topic_source;
  kit_set_hooks(hooks);
  send_message(application, MSG_SETFOCUS, 1);
  if (!g_utf8) add_status_note(LOCALE_NOTE);
  // Said once at start: its commands and devices are not used.
  const std::string distrust = ports_file_distrust();
  if (!distrust.empty()) error_message(distrust.c_str());
  // The first screen shows every window at once, not one frame per window.
  hold_notices(true);
  for (int i = 1; i < argc; ++i) open_argument_matches(argv[i], application);
  // A file alone gets the whole of a terminal larger than the 40x10 a window
  // was made for.
  const std::vector<Window> opened = document_windows();
  if (opened.size() == 1 && is_program_window(opened.front()) && screen_larger_than_classic()) {
    maximise_quietly(opened.front());
  }
  hold_notices(false);
  if (const std::string notice = take_configuration_notice(); !notice.empty())
    add_status_note(notice.c_str());
  return true;
}

void finish_editor() {
  release_program_checks();
  release_program_windows();
  release_help_index();
  kit_shutdown();
}

// The result is 0 even when start-up fails.
int run_editor(int argc, char** argv, const Backend& backend) {
  if (start_editor(argc, argv, backend)) {
    while (dispatch_messages()) {
    }
    finish_editor();
  }
  return 0;
}
