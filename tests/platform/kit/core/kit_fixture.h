// Shared set-up of the kit core tests: a headless 25x80 screen, a message log,
// and a small menu bar template shaped like the editor's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

// The test application's own commands, numbered as a program numbers its
// commands (below the kit's range), and their names, which are its topics.
#define TEST_APP_COMMAND_LIST(X) \
  X(ID_OPEN, 0)                  \
  X(ID_NEW, 1)                   \
  X(ID_SAVE, 2)                  \
  X(ID_INSERT, 39)               \
  X(ID_TABS, 42)                 \
  X(ID_KEYSHELP, 51)             \
  X(ID_ABOUT, 52)                \
  X(ID_TAB2, 75)                 \
  X(ID_TAB4, 76)
#define TEST_APP_COMMAND(name, number) inline constexpr int name = number;
TEST_APP_COMMAND_LIST(TEST_APP_COMMAND)
#undef TEST_APP_COMMAND

inline const char* test_app_command_name(int command) {
  static constexpr CommandName names[] = {TEST_APP_COMMAND_LIST(COMMAND_NAME_ROW)};
  return name_in(names, command);
}

struct LoggedMessage {
  std::string window;
  int message;
  Param p1;
};

inline std::vector<LoggedMessage>& message_log() {
  static std::vector<LoggedMessage> log;
  return log;
}

// Messages worth logging; painting and focus bookkeeping would drown the rest.
inline bool logged(int message) {
  switch (message) {
    case MSG_COMMAND:
    case MSG_SETFOCUS:
    case MSG_CLOSE:
    case MSG_QUERY_CLOSE:
    case MSG_CHILD_CLOSING:
    case MSG_KEYBOARD:
    case MSG_CREATE:
    case MSG_TIMER:
      return true;
    default:
      return message >= MSG_USER;
  }
}

// A window procedure that logs under the window's title and then behaves as
// its class.
inline int logging_proc(Window window, int message, Param p1, Param p2) {
  if (logged(message)) message_log().push_back({window_title(window), message, p1});
  return default_window_proc(window, message, p1, p2);
}

inline std::vector<std::string> log_of(int message) {
  std::vector<std::string> out;
  for (const LoggedMessage& m : message_log()) {
    if (m.message == message) out.push_back(m.window + ":" + std::to_string(m.p1));
  }
  return out;
}

inline std::vector<int> commands_logged() {
  std::vector<int> out;
  for (const LoggedMessage& m : message_log()) {
    if (m.message == MSG_COMMAND) out.push_back(static_cast<int>(m.p1));
  }
  return out;
}


inline MenuItem menu_separator() {
  MenuItem m;
  m.text = "\xC4";
  return m;
}

// Front window seen by the last preparation function run, and how often.
struct PreparationRecord {
  Window front = nullptr;
  int runs = 0;
};

inline PreparationRecord& preparation_record() {
  static PreparationRecord record;
  return record;
}

// Save is active only while the front document is a multi-line edit box.
inline void prepare_test_file_menu(Window front, Menu* menu) {
  preparation_record().front = front;
  ++preparation_record().runs;
  deactivate_items(menu, {ID_SAVE});
  if (window_class(front) == EDITBOX && (window_attributes(front) & MULTILINE)) {
    activate_items(menu, {ID_SAVE});
  }
}

struct TestMenus {
  PopDownMenu tabs;
  MenuBar bar;

  TestMenus() {
    tabs.items = {menu_item("~2 tab stops", ID_TAB2), menu_item("~4 tab stops", ID_TAB4)};
    bar.menus.resize(5);
    Menu& file = bar.menus[0];
    file.title = "~File";
    file.status_text = "Read/write files";
    file.prepare = prepare_test_file_menu;
    file.popdown.items = {menu_item("~New", ID_NEW), menu_item("~Open...", ID_OPEN),
                          menu_separator(),
                          menu_item("Sa~ve", ID_SAVE, {'V', MOD_ALT}, ITEM_INACTIVE),
                          menu_item("E~xit", ID_EXIT, {'X', MOD_ALT})};
    Menu& edit = bar.menus[1];
    edit.title = "~Edit";
    edit.status_text = "Clipboard";
    edit.popdown.items = {menu_item("Cu~t", ID_CUT, {VK_DEL, MOD_SHIFT}),
                          menu_item("~Copy", ID_COPY, {VK_INS, MOD_CTRL}),
                          menu_item("~Delete", ID_DELETETEXT, {VK_DEL, 0})};
    Menu& options = bar.menus[2];
    options.title = "~Options";
    options.status_text = "Editor options";
    options.popdown.items = {menu_item("~Insert", ID_INSERT, {VK_INS, 0}, ITEM_TOGGLE),
                             menu_item("~Tabs ( )", ID_TABS, {}, ITEM_CASCADED, &tabs)};
    Menu& window = bar.menus[3];
    window.title = "~Window";
    window.status_text = "Select/close document windows";
    window.window_list = true;
    Menu& help = bar.menus[4];
    help.title = "~Help";
    help.status_text = "Get help";
    help.popdown.items = {menu_item("~Keyboard...", ID_KEYSHELP), menu_separator(),
                          menu_item("~About...", ID_ABOUT)};
  }
};

constexpr std::uint32_t kDocumentAttributes =
    HASBORDER | SHADOW | MOVEABLE | SIZEABLE | CONTROLBOX | MINMAXBOX | MULTILINE;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    message_log().clear();
    preparation_record() = PreparationRecord{};
    ASSERT_TRUE(kit_init(headless_backend({80, 25})));
    // The test menus' topics are their commands' names.
    KitHooks hooks;
    hooks.command_name = test_app_command_name;
    kit_set_hooks(hooks);
  }
  void TearDown() override { kit_shutdown(); }

  // The application window with the test menus and a status bar.
  Window make_application() {
    Window app = create_window(APPLICATION, "Test App", {0, 0}, {-1, -1}, &menus_.bar, nullptr,
                               logging_proc, HASSTATUSBAR);
    send_message(app, MSG_SETFOCUS, 1);
    return app;
  }

  // A document window of the application, given the focus like the editor does.
  Window make_document(const char* title, Point at, Size size = {40, 10},
                       int window_class = NORMAL) {
    Window w = create_window(window_class, title, at, size, nullptr, application_window(),
                             logging_proc, kDocumentAttributes);
    send_message(w, MSG_SETFOCUS, 1);
    return w;
  }

  static std::string row(int r) { return screen_row_text(r); }
  // Columns [col, col + width) of a row.
  static std::string cells(int r, int col, int width) {
    std::string out;
    std::string text = screen_row_text(r);
    // Rows are UTF-8: walk code points.
    int index = 0;
    for (std::size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (index >= col && index < col + width) out += text.substr(i, n);
      i += n;
      ++index;
    }
    return out;
  }
  static std::uint8_t attr_at(Point cell) {
    return screen_cells()[static_cast<std::size_t>(cell.row) * screen_cols() + cell.col].attr;
  }
  static void press(int key, int modifiers = 0) {
    headless_post_key(key, modifiers);
    kit_run_until_idle();
  }
  static void click(Point cell) {
    headless_post_mouse(MouseAction::Press, cell);
    headless_post_mouse(MouseAction::Release, cell);
    kit_run_until_idle();
    headless_advance_clock(1000);  // the next click is not a double click
  }

  TestMenus menus_;
};
