// A headless screen with an edit box in a parent window that records the keys
// and commands passed up to it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

struct PassedKey {
  int key;
  int modifiers;
  bool operator==(const PassedKey&) const = default;
};

inline std::vector<PassedKey>& passed_keys() {
  static std::vector<PassedKey> keys;
  return keys;
}

inline int& caret_moves() {
  static int count = 0;
  return count;
}

inline int parent_proc(Window window, int message, Param p1, Param p2) {
  if (message == MSG_KEYBOARD) {
    passed_keys().push_back({static_cast<int>(p1), static_cast<int>(p2)});
    return 1;
  }
  return default_window_proc(window, message, p1, p2);
}

inline int counting_edit_proc(Window window, int message, Param p1, Param p2) {
  if (message == MSG_CARET_MOVED) ++caret_moves();
  return default_window_proc(window, message, p1, p2);
}

// A stand-in for the program's calculator keys (its table is tested with
// the menus): F2 and Shift+Ctrl+G give their characters.
inline int stand_in_calculator_key(int key, int modifiers) {
  if (key == VK_F2 && modifiers == 0) return 0xFD;
  if (key == 'G' && modifiers == (MOD_SHIFT | MOD_CTRL)) return 0xBD;
  return -1;
}

// A menu bar that binds the edit commands as the program's does, on a hidden
// application window: one-line fields take their clipboard and undo keys
// from it.
struct EditMenuBar {
  MenuBar bar;
  Window application = nullptr;
  EditMenuBar() {
    Menu edit;
    edit.title = "~Edit";
    edit.popdown.items = {menu_item("~Undo", ID_UNDO, {'Z', MOD_CTRL}),
                          menu_item("~Redo", ID_REDO, {'Y', MOD_CTRL}),
                          menu_item("Cu~t", ID_CUT, {VK_DEL, MOD_SHIFT}),
                          menu_item("~Copy", ID_COPY, {VK_INS, MOD_CTRL}),
                          menu_item("~Paste", ID_PASTE, {VK_INS, MOD_SHIFT}),
                          menu_item("~Delete", ID_DELETETEXT, {VK_DEL, 0})};
    bar.menus.push_back(edit);
    application = create_window(APPLICATION, "App", {0, 0}, {1, 1}, &bar, nullptr, nullptr, 0);
    send_message(application, MSG_HIDE, 0, 0);
  }
};

class EditFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_init(headless_backend({80, 25})));
    KitHooks hooks;
    hooks.calculator_key = stand_in_calculator_key;
    kit_set_hooks(hooks);
    passed_keys().clear();
    caret_moves() = 0;
    parent = create_window(NORMAL, "parent", {0, 0}, {80, 25}, nullptr, nullptr, parent_proc, 0);
    // 8 text rows of 38 columns inside the frame.
    box = create_window(EDITBOX, "edit", {1, 1}, {40, 10}, nullptr, parent, counting_edit_proc,
                        HASBORDER | MULTILINE | VSCROLLBAR | HSCROLLBAR);
    ASSERT_NE(box, nullptr);
    send_message(box, MSG_SETFOCUS, 1);
    kit_run_until_idle();
  }
  void TearDown() override { kit_shutdown(); }

  void set_text(const char* text) {
    send_message(box, MSG_SETTEXT, reinterpret_cast<Param>(text));
    kit_run_until_idle();
  }
  void key(int k, int modifiers = 0) {
    headless_post_key(k, modifiers);
    kit_run_until_idle();
  }
  void type(const char* text) {
    headless_post_text(text);
    kit_run_until_idle();
  }
  void command(int id) {
    send_message(box, MSG_COMMAND, id, 0);
    kit_run_until_idle();
  }
  void cursor_at(int line, int col) { set_edit_cursor(box, line, col); }
  std::pair<int, int> cursor() const { return {edit_cursor_line(box), edit_cursor_column(box)}; }
  // The box's marked text ("" when none); the clipboard keeps what it held.
  std::string marked() {
    std::string saved = clipboard();
    copy_marked_to_clipboard(box);
    std::string block = text_marked(box) ? clipboard() : std::string();
    clipboard_set(saved.data(), static_cast<int>(saved.size()));
    return block;
  }
  // Screen codes of the box's text area row (frame excluded).
  std::string text_row(int row) const { return screen_codes(2 + row, 2, 38); }
  std::uint8_t attr_at(Point cell) const {
    return screen_cells()[static_cast<std::size_t>(cell.row * screen_cols() + cell.col)].attr;
  }
  static std::string screen_codes(int row, int col, int length) {
    std::string out;
    for (int c = col; c < col + length; ++c)
      out +=
          static_cast<char>(screen_cells()[static_cast<std::size_t>(row * screen_cols() + c)].code);
    return out;
  }

  Window parent = nullptr;
  Window box = nullptr;
};
