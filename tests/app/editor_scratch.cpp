#include "tests/app/editor_scratch.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/application.h"
#include "app/configuration.h"
#include "app/menu_bar.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "help/help_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/windows.h"
#include "ti85file/program_file.h"

namespace fs = std::filesystem;

namespace {

int g_dialogs = 0;

// A modal dialog found nothing to do: count it and close it.
void close_dialog(Window) {
  ++g_dialogs;
  headless_post_key(VK_ESC);
}

bool write_largest_program(const fs::path& path) {
  // Short lines of ordinary commands, in TI-85 codes, up to the size the
  // reader takes back.
  const std::string line = "Disp \"N=\",N:N+1\x11N\xD6";
  std::string text;
  while (text.size() + line.size() < 32000) text += line;
  return write_program_file(reinterpret_cast<const std::uint8_t*>(text.data()), path.string(),
                            text.size()) == WRITE_OK;
}

}  // namespace

EditorScratch make_editor_scratch(int count, ProgramSize size) {
  EditorScratch scratch;
  char pattern[] = "/tmp/vornak-bench-XXXXXX";
  if (!mkdtemp(pattern)) return scratch;
  fs::path dir = pattern;
  std::error_code error;
  for (const char* name : {"Commset.Dat", "Charset.Dat"}) {
    fs::copy_file(fs::path(VORNAK_BINARY_DIR) / name, dir / name, error);
    if (error) return scratch;
  }
  scratch.args.push_back("vornak");
  for (int i = 1; i <= count; ++i) {
    const std::string name = std::string(i < 10 ? "PROG0" : "PROG") + std::to_string(i) + ".85P";
    if (size == ProgramSize::Example) {
      fs::copy_file(fs::path(VORNAK_SOURCE_DIR) / "examples" / "QUADRAT.85P", dir / name, error);
      if (error) return scratch;
    } else if (!write_largest_program(dir / name)) {
      return scratch;
    }
    scratch.args.push_back(name);
  }
  for (std::string& a : scratch.args) scratch.argv.push_back(a.data());
  scratch.argv.push_back(nullptr);
  fs::current_path(dir, error);
  if (error) return scratch;
  // A path where no file is: every run starts on the defaults.
  set_configuration_path((dir / "config" / "VORNAK.cfg").string());
  scratch.dir = dir.string();
  return scratch;
}

void remove_editor_scratch(const EditorScratch& scratch) {
  std::error_code error;
  fs::current_path("/", error);
  if (!scratch.dir.empty()) fs::remove_all(scratch.dir, error);
  set_configuration_path("");
}

bool start_editor_in(EditorScratch& scratch, std::string* error) {
  g_dialogs = 0;
  kit_set_modal_idle_hook(close_dialog);
  if (!start_editor(static_cast<int>(scratch.args.size()), scratch.argv.data(),
                    headless_backend({80, 25}))) {
    *error = "the editor did not start";
    return false;
  }
  kit_run_until_idle();
  if (g_dialogs > 0) {
    *error = "a dialog came up at start-up";
    return false;
  }
  if (help_file_path().empty()) {
    *error = "no help file beside the benchmark";
    return false;
  }
  return true;
}

void finish_editor_in() {
  finish_editor();
  kit_set_modal_idle_hook(nullptr);
  reset_configuration_state();
  reset_main_menu_bar();
  reset_cascade_position();
}

int open_program_windows() {
  int count = 0;
  for (Window w = first_child(application_window()); w; w = next_sibling(w)) {
    if (is_program_window(w)) ++count;
  }
  return count;
}
