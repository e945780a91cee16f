#include "app/startup.h"

#include <glob.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "app/application.h"
#include "app/color_schemes.h"
#include "app/configuration.h"
#include "app/menu_bar.h"
#include "app/program_window.h"
#include "app/status_line.h"
#include "app/window_classes.h"
#include "charset/display_map.h"
#include "ti85file/program_names.h"

namespace {

int g_argc = 0;
char** g_argv = nullptr;

bool valid_file_name(const char* name) { return is_valid_file_name(name) == 0; }

void install_kit_hooks() {
  KitHooks hooks;
  hooks.save_configuration = save_configuration;
  hooks.display_dialog = run_display_dialog;
  hooks.valid_file_name = valid_file_name;
  hooks.edit_box_closed = clear_current_program_window;
  kit_set_hooks(hooks);
}

bool is_normal_file(const char* path) {
  struct stat info{};
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int glob_error(const char*, int) { return 1; }  // abort: the retry box decides

}  // namespace

int argument_count() { return g_argc; }
char** argument_vector() { return g_argv; }

void open_argument_matches(const std::string& argument, Window application) {
  std::string pattern = argument;
  struct stat info{};
  if (pattern.empty() || pattern.back() == '/') {
    pattern += "*";
  } else if (::stat(pattern.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    pattern += "/*";
  }
  for (;;) {
    glob_t matches{};
    int result = ::glob(pattern.c_str(), GLOB_ERR, glob_error, &matches);
    if (result == GLOB_ABORTED) {
      globfree(&matches);
      if (critical_error_box(pattern.c_str())) continue;
      return;
    }
    if (result == 0) {
      for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
        if (is_normal_file(matches.gl_pathv[i])) open_named_file(application, matches.gl_pathv[i]);
      }
    }
    globfree(&matches);
    return;
  }
}

bool start_editor(int argc, char** argv, const Backend& backend) {
  if (!kit_init(backend)) return false;
  g_argc = argc;
  g_argv = argv;
  kit_set_display_map(DISPLAY_MAP.data());
  kit_set_application_name(APPLICATION_NAME);
  register_program_classes();
  install_kit_hooks();

  Configuration& config = configuration();
  if (!load_configuration()) {
    // A terminal is neither EGA nor VGA: the row count is 25.
    config.screen_lines = 25;
  }

  config.border = config.title_bar = config.status_bar = 1;
  apply_color_scheme();
  kit_set_tab_width(config.tab_width);
  kit_set_textured_desktop(config.textured_desktop != 0);
  Window application = create_window(APPLICATION, APPLICATION_TITLE, 0, 0, -1, -1, main_menu_bar(),
                                     nullptr, application_proc_of_program, HASSTATUSBAR);
  if (!application) {
    kit_shutdown();
    return false;
  }
  send_message(application, MSG_SETFOCUS, 1);
  for (int i = 1; i < argc; ++i) open_argument_matches(argv[i], application);
  return true;
}

void finish_editor() { kit_shutdown(); }

int run_editor(int argc, char** argv, const Backend& backend) {
  if (start_editor(argc, argv, backend)) {
    while (dispatch_messages()) {
    }
    finish_editor();
  }
  return 0;
}
