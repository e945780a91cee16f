// The editor with the function-menu dialogs: find a menu's dialog, read its
// lists and name field, click and double-click its items.
#pragma once

#include <string>
#include <vector>

#include "app/program_classes.h"
#include "commands/commands.h"
#include "menus/command_tables.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

class MenuTest : public EditorTest {
 protected:
  // The open dialog of a menu's window class (a child of the application).
  Window dialog_of_class(int window_class) {
    for (Window w = first_child(application_window()); w; w = next_sibling(w)) {
      if (::window_class(w) == window_class) return w;
    }
    return nullptr;
  }
  int dialogs_of_class(int window_class) {
    int count = 0;
    for (Window w = first_child(application_window()); w; w = next_sibling(w)) {
      if (::window_class(w) == window_class) ++count;
    }
    return count;
  }

  // Runs the menu command and returns the dialog it opened.
  Window open_menu_dialog(int command_id, int window_class) {
    command(command_id);
    Window dialog = dialog_of_class(window_class);
    EXPECT_NE(dialog, nullptr) << "no dialog of class " << window_class;
    return dialog;
  }

  // A program window with this text, the cursor at its end, holding the focus.
  Window program_window_with(const char* text) {
    command(ID_NEW);
    Window w = program_windows().back();
    type(text);
    return w;
  }

  static std::string name_field(Window dialog) { return control_text(dialog, ID_STRINGNAME); }

  static Window list_of(Window dialog, int list) {
    return control_window(dialog, list, LISTBOX);
  }

  static std::vector<std::string> lines(Window dialog, int list) {
    std::vector<std::string> out;
    Window w = list_of(dialog, list);
    if (!w) return out;
    int count = send_message(w, MSG_LIST_COUNT);
    for (int i = 0; i < count; ++i) out.push_back(list_item_text(dialog, list, i));
    return out;
  }

  static std::string current_line(Window dialog, int list) {
    return list_item_text(dialog, list, selected_list_item(dialog, list));
  }

  static std::vector<std::string> entries(std::initializer_list<int> positions) {
    std::vector<std::string> out;
    for (int p : positions) out.push_back(command_entry(p) ? command_entry(p) : "<missing>");
    return out;
  }
  static std::vector<std::string> entry_range(int first, int last) {
    std::vector<std::string> out;
    for (int p = first; p <= last; ++p) out.push_back(command_entry(p) ? command_entry(p) : "<missing>");
    return out;
  }

  // The screen cell of a list's item, which must be on view and not covered.
  static bool item_cell(Window dialog, int list, int index, int* row, int* col) {
    Window w = list_of(dialog, list);
    if (!w) return false;
    Rect client = client_rect(w);
    *row = client.top + index - first_shown_line(w);
    *col = client.left + 1;
    return *row >= client.top && *row <= client.bottom;
  }

  void double_click(Window dialog, int list, int index) {
    int row = 0, col = 0;
    ASSERT_TRUE(item_cell(dialog, list, index, &row, &col)) << "item " << index << " not on view";
    // Clicking where another window covers the list would test something else.
    headless_advance_clock(1000);
    headless_post_mouse(MouseAction::DoubleClick, {col, row});
    headless_post_mouse(MouseAction::Release, {col, row});
    kit_run_until_idle();
  }

  void click(Window dialog, int list, int index) {
    int row = 0, col = 0;
    ASSERT_TRUE(item_cell(dialog, list, index, &row, &col)) << "item " << index << " not on view";
    headless_advance_clock(1000);
    headless_post_mouse(MouseAction::Press, {col, row});
    headless_post_mouse(MouseAction::Release, {col, row});
    kit_run_until_idle();
  }

  // Screen codes of `width` cells of a window's row, counted from its corner.
  static std::string cells(Window w, int row, int col, int width) {
    const Rect r = window_rect(w);
    const std::vector<Cell>& grid = screen_cells();
    std::string out;
    for (int c = r.left + col; c < r.left + col + width; ++c) {
      out.push_back(static_cast<char>(grid[static_cast<std::size_t>((r.top + row) * screen_cols() + c)].code));
    }
    return out;
  }

  // Presses a dialog button by a mouse click on it.
  void click_button(Window dialog, int id) {
    Window button = control_window(dialog, id, BUTTON);
    ASSERT_NE(button, nullptr);
    Rect r = window_rect(button);
    headless_advance_clock(1000);
    headless_post_mouse(MouseAction::Press, {r.left + 2, r.top});
    headless_post_mouse(MouseAction::Release, {r.left + 2, r.top});
    kit_run_until_idle();
  }
};
