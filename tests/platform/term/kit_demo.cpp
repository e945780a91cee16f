// A small program on the window kit in a real terminal, for the end-to-end
// test: a menu bar with accelerators, a shell item, and the status bar
// naming the last key the terminal delivered and the last command.
#include <cstdio>
#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "platform/term/cp437_map.h"
#include "platform/term/terminal_backend.h"

namespace {

std::string key_name(int key, int modifiers) {
  std::string name;
  if (modifiers & MOD_SHIFT) name += "Shift+";
  if (modifiers & MOD_CTRL) name += "Ctrl+";
  if (modifiers & MOD_ALT) name += "Alt+";
  static const char* const NAMES[] = {"Up",  "Down", "Left", "Right", "Home",
                                      "End", "PgUp", "PgDn", "Ins",   "Del"};
  if (key >= VK_UP && key <= VK_DEL) return name + NAMES[key - VK_UP];
  if (key >= VK_F1 && key <= VK_F12) return name + "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_BACKSPACE:
      return name + "Backspace";
    case VK_TAB:
      return name + "Tab";
    case VK_ENTER:
      return name + "Enter";
    case VK_ESC:
      return name + "Esc";
    case ' ':
      return name + "Space";
    default:
      break;
  }
  if (key > ' ' && key < 0x7F) return name + static_cast<char>(key);
  char code[8];
  std::snprintf(code, sizeof code, "%02Xh", key & 0xFF);
  return name + code;
}

// The demo's own command, numbered as a program numbers its commands (below
// the kit's range); the others are the kit's.
constexpr int ID_SAVE = 2;

const char* demo_command_name(int command) {
  return command == ID_SAVE ? "ID_SAVE" : kit_command_name(command);
}

MenuItem item(const char* text, int command, KeyCombo accelerator = {}) {
  return menu_item(text, command, accelerator, 0, nullptr, demo_command_name(command));
}

MenuBar demo_menu_bar() {
  MenuBar bar;
  Menu file;
  file.title = "~File";
  file.status_text = "Save, shell, exit";
  file.popdown.items = {item("Sa~ve", ID_SAVE, {'V', MOD_ALT}), item("~Shell", ID_SHELL),
                        item("E~xit", ID_EXIT, {'X', MOD_ALT})};
  Menu edit;
  edit.title = "~Edit";
  edit.status_text = "Clipboard";
  edit.popdown.items = {
      item("Cu~t", ID_CUT, {VK_DEL, MOD_SHIFT}), item("~Copy", ID_COPY, {VK_INS, MOD_CTRL}),
      item("~Paste", ID_PASTE, {VK_INS, MOD_SHIFT}), item("~Delete", ID_DELETETEXT, {VK_DEL, 0})};
  Menu search;
  search.title = "~Search";
  search.status_text = "Search";
  search.popdown.items = {item("~Next", ID_SEARCHNEXT, {VK_F3, 0})};
  bar.menus = {file, edit, search};
  return bar;
}

std::string g_status;

void show(Window window, const std::string& text) {
  g_status = text;
  send_message(window, MSG_STATUSTEXT, reinterpret_cast<Param>(g_status.c_str()));
}

int demo_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_KEYBOARD:
      show(window, "Key " + key_name(static_cast<int>(p1), static_cast<int>(p2)));
      break;
    case MSG_COMMAND:
      if (p1 != ID_EXIT && p1 != ID_SHELL) {
        show(window, std::string("Command ") + demo_command_name(static_cast<int>(p1)));
        return true;
      }
      break;
    default:
      break;
  }
  return default_window_proc(window, message, p1, p2);
}

}  // namespace

int main() {
  TerminalOptions options;
  options.display_map = CP437_DISPLAY_MAP;
  std::string error;
  Backend backend = terminal_backend(options, &error);
  if (!backend.context) {
    std::fprintf(stderr, "kit_demo: %s\n", error.c_str());
    return 1;
  }
  if (!kit_init(backend)) {
    terminal_close();
    std::fprintf(stderr, "kit_demo: the window kit did not start\n");
    return 1;
  }
  KitHooks hooks;
  hooks.display_map = CP437_DISPLAY_MAP;
  hooks.application_name = "Kit Demo";
  kit_set_hooks(hooks);
  static MenuBar bar = demo_menu_bar();
  Window app = create_window(APPLICATION, "Kit Demo", {0, 0}, {-1, -1}, &bar, nullptr, demo_proc,
                             HASMENUBAR | HASSTATUSBAR);
  send_message(app, MSG_SETFOCUS, 1, 0);
  show(app, "Ready");
  while (dispatch_messages()) {
  }
  kit_shutdown();
  terminal_close();
  return 0;
}
