// The whole editor on the headless backend, in a scratch directory with its
// own configuration directory, for tests of the application shell and the
// subsystems' commands.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/configuration.h"
#include "app/menu_bar.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "help/help_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

using ModalAction = std::function<void(Window dialog)>;

// Each time a modal loop runs out of input the next action runs (it looks at
// the dialog and posts input); when the actions are used up Esc is posted, so
// a failing test cannot hang.
inline std::vector<ModalAction>& editor_modal_actions() {
  static std::vector<ModalAction> actions;
  return actions;
}
inline std::size_t& editor_modal_index() {
  static std::size_t index = 0;
  return index;
}
inline void run_editor_modal_action(Window dialog) {
  if (editor_modal_index() < editor_modal_actions().size()) {
    ModalAction action = editor_modal_actions()[editor_modal_index()++];
    action(dialog);
  } else {
    ++editor_modal_index();
    headless_post_key(VK_ESC);
  }
}

// A modal action that fills a file dialog's name field and presses Enter.
inline ModalAction type_file_name(const std::string& name) {
  return [name](Window dialog) {
    set_control_text(dialog, ID_FILENAME, name.c_str());
    set_focus_control(dialog, ID_FILENAME);
    headless_post_key(VK_ENTER);
  };
}

// A modal action that records the screen (when asked) and then presses a key.
inline ModalAction answer(std::string* screen, int key) {
  return [screen, key](Window) {
    if (screen) *screen += screen_text();
    headless_post_key(key);
  };
}

// The text of a program file in TI-85 codes; "unreadable" when the reader
// refuses the file.
inline std::string program_text_of(const std::filesystem::path& path) {
  std::vector<std::uint8_t> file_buffer(PROGRAM_BUFFER_SIZE), text(PROGRAM_BUFFER_SIZE);
  std::size_t length = 0;
  if (read_program_file(path.string(), file_buffer.data(), text.data(), &length) != READ_OK) {
    return "unreadable";
  }
  return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

// The program name a program file holds (its first variable's); "unreadable"
// when it holds none.
inline std::string program_name_in(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<FileVariable> variables;
  read_file_variables(bytes, &variables);
  return variables.empty() ? "unreadable" : variables.front().name;
}

// The program file image of a text in TI-85 codes, named as name is.
inline std::string program_image_of(const char* text, const std::string& name) {
  std::vector<std::uint8_t> image(MAX_IMAGE_LENGTH);
  const std::size_t n = build_program_image(reinterpret_cast<const std::uint8_t*>(text), name,
                                            std::strlen(text), image.data(), image.size());
  return std::string(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have '/' in their names: one directory, not a tree.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = fs::temp_directory_path() / ("vornak-editor-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    old_cwd = fs::current_path();
    // The data files of this build, where the editor looks first.
    for (const char* name : {"Commset.Dat", "Charset.Dat", "VORNAK.hlp"}) {
      fs::path built = fs::path(VORNAK_BINARY_DIR) / name;
      if (fs::exists(built)) fs::copy_file(built, dir / name);
    }
    fs::current_path(dir);
    // The ports file of the scratch configuration directory names devices
    // that do not exist, so no test opens a real serial port or printer.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_xdg = std::string(old);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    write_ports_file({});
    set_configuration_path((dir / "config" / "VORNAK.cfg").string());
    reset_configuration_state();
    reset_main_menu_bar();
    reset_cascade_position();
    set_save_on_exit(false);
    editor_modal_actions().clear();
    editor_modal_index() = 0;
    kit_set_modal_idle_hook(run_editor_modal_action);
  }

  void TearDown() override {
    if (started) finish_editor();
    kit_set_file_dialog_directory("");
    kit_set_modal_idle_hook(nullptr);
    set_configuration_path("");
    reset_configuration_state();
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
    if (old_xdg) {
      ::setenv("XDG_CONFIG_HOME", old_xdg->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

  // COM1 to COM4 name missing devices; Lpt1, Lpt2, ... go to the targets given
  // (files, or "|command"), the others to files in the scratch directory.
  void write_ports_file(const std::vector<std::string>& lpt_targets) {
    std::filesystem::create_directories(dir / "config" / "vornak");
    std::ofstream ports(dir / "config" / "vornak" / "ports");
    for (int i = 1; i <= 4; ++i) ports << "Com" << i << " = " << (dir / "no-such-serial").string() << i << "\n";
    for (std::size_t i = 0; i < 3; ++i) {
      std::string target = i < lpt_targets.size() ? lpt_targets[i]
                                                  : (dir / ("lpt" + std::to_string(i + 1) + ".prn")).string();
      ports << "Lpt" << i + 1 << " = " << target << "\n";
    }
  }

  // Starts the editor with these command-line arguments (after the program name).
  void start(std::vector<std::string> arguments = {}, Size size = {80, 25}) {
    args = {"vornak"};
    for (auto& a : arguments) args.push_back(a);
    argv.clear();
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_TRUE(start_editor(static_cast<int>(args.size()), argv.data(), headless_backend(size)));
    started = true;
    // The help file of this build, copied beside the test (the program looks
    // beside its executable).
    load_help_index({dir.string()});
    kit_set_file_dialog_directory(dir.string().c_str());
    kit_run_until_idle();
  }

  // Actions for the modal dialogs that the next steps open, in order.
  void script(std::vector<ModalAction> actions) {
    editor_modal_actions() = std::move(actions);
    editor_modal_index() = 0;
  }

  void key(int k, int modifiers = 0) {
    headless_post_key(k, modifiers);
    kit_run_until_idle();
  }
  void type(const char* screen_codes) {
    headless_post_text(screen_codes);
    kit_run_until_idle();
  }
  void command(int id) {
    send_message(application_window(), MSG_COMMAND, id, 0);
    kit_run_until_idle();
  }

  std::vector<Window> program_windows() {
    std::vector<Window> windows;
    for (Window w = first_child(application_window()); w; w = next_sibling(w)) {
      if (is_program_window(w)) windows.push_back(w);
    }
    return windows;
  }

  void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path dir;
  std::filesystem::path old_cwd;
  std::vector<std::string> args;
  std::vector<char*> argv;
  bool started = false;
  std::optional<std::string> old_xdg;
};
