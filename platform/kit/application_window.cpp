// APPLICATION: the full-screen window with the menu bar and the status bar,
// the desktop behind the document windows, menu-bar keys and accelerators,
// and the commands every application gets without writing them.
#include <algorithm>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

Rect bar_row(Window app, bool bottom) {
  const Rect& r = app->rect;
  const int inset = (app->attributes & HASBORDER) ? 1 : 0;
  // The title sits in the top border, or on a line of its own without one.
  const int row = bottom ? r.bottom - inset
                         : r.top + ((app->attributes & (HASTITLEBAR | HASBORDER)) ? 1 : 0);
  return make_rect(r.left + inset, row, r.right - inset, row);
}

void place_bar(Window bar, const Rect& row) {
  const Point at{row.left, row.top};
  const Size size = rect_size(row);
  send_message(bar, MSG_MOVE, reinterpret_cast<Param>(&at));
  send_message(bar, MSG_SIZE, reinterpret_cast<Param>(&size));
}

void lay_out_bars(Window app) {
  if (Window bar = child_of_class(app, MENUBAR)) {
    place_bar(bar, bar_row(app, false));
  }
  if (Window status = child_of_class(app, STATUSBAR)) {
    place_bar(status, bar_row(app, true));
  }
}

void create_bars(Window app) {
  if ((app->attributes & HASMENUBAR) && app->menu_bar) {
    const Rect r = bar_row(app, false);
    create_window(MENUBAR, nullptr, Point{r.left, r.top}, rect_size(r), app->menu_bar, app, nullptr,
                  0);
  }
  if (app->attributes & HASSTATUSBAR) {
    const Rect r = bar_row(app, true);
    create_window(STATUSBAR, nullptr, Point{r.left, r.top}, rect_size(r), nullptr, app, nullptr, 0);
  }
}

void give_focus(Window w) {
  if (!window_exists(w)) return;
  send_message(w, MSG_SETFOCUS, 1, 0);
  if (window_exists(w) && w->condition == WindowCondition::Minimized) {
    send_message(w, MSG_RESTORE_SIZE, 0, 0);
  }
}

// Every document is asked before any closes, so a cancel at the last
// question leaves them all open. False when one refused (its user
// cancelled).
bool close_documents() {
  const std::vector<Window> documents = document_windows();
  for (Window w : documents) {
    if (window_exists(w) && !send_message(w, MSG_QUERY_CLOSE, 0, 0)) return false;
  }
  for (Window w : documents) {
    if (!window_exists(w)) continue;
    send_message(w, MSG_CLOSE, CLOSE_ASKED, 0);
    if (window_exists(w) && w->condition != WindowCondition::Closing) return false;
  }
  return true;
}

bool menu_key(Window app, int key, int modifiers) {
  Window bar = child_of_class(app, MENUBAR);
  if (!bar || !app->menu_bar) return false;
  if (key == VK_F10 && modifiers == 0) {
    send_message(bar, MSG_MENU_SELECT, 0, 0);
    return true;
  }
  if (modifiers == MOD_ALT && key > ' ' && key < 0x100) {
    const int letter = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
    for (int i = 0; i < static_cast<int>(app->menu_bar->menus.size()); ++i) {
      if (shortcut_letter(app->menu_bar->menus[i].title) == letter) {
        send_message(bar, MSG_MENU_OPEN, i, 1);
        return true;
      }
    }
  }
  return false;
}

bool accelerator_key(Window app, int key, int modifiers) {
  Menu* menu = nullptr;
  if (!find_accelerator(app->menu_bar, key, modifiers, &menu)) return false;
  // The item's state is what the menu would show if it were opened now. The
  // preparation may rebuild the items (the Window menu's list): look again.
  run_menu_preparation(menu);
  MenuItem* item = find_accelerator(app->menu_bar, key, modifiers, &menu);
  if (!item || (item->attributes & ITEM_INACTIVE)) {
    kit_beep();
    return true;
  }
  if (item->attributes & ITEM_TOGGLE) {
    item->attributes ^= ITEM_CHECKED;
    // The front document takes up the new state when it gains the focus.
    if (Window front = front_document_window()) send_message(front, MSG_SETFOCUS, 1, 0);
  }
  post_message(app, MSG_COMMAND, item->command, 0);
  return true;
}

// F6 and Ctrl+F6 step to the next document window in the Window menu's order,
// with Shift to the one before; Alt+1 to Alt+9 pick one by its number there.
bool window_key(int key_code, int modifiers) {
  const std::vector<Window> documents = document_windows();
  if (key_code == VK_F6 && (modifiers & MOD_ALT) == 0) {
    if (documents.empty()) return true;
    const int count = static_cast<int>(documents.size());
    const auto at = std::find(documents.begin(), documents.end(), front_document_window());
    int index = at == documents.end() ? -1 : static_cast<int>(at - documents.begin());
    if (index < 0) {
      index = 0;  // no document in front yet: the first one
    } else {
      index = (index + ((modifiers & MOD_SHIFT) ? count - 1 : 1)) % count;
    }
    give_focus(documents[static_cast<std::size_t>(index)]);
    return true;
  }
  if (modifiers == MOD_ALT && key_code >= '1' && key_code <= '9') {
    const std::size_t number = static_cast<std::size_t>(key_code - '0');
    if (number <= documents.size()) {
      give_focus(documents[number - 1]);
    } else {
      kit_beep();
    }
    return true;
  }
  return false;
}

bool key(Window app, int key_code, int modifiers) {
  // Keys a modal dialog passes up do not reach the menus behind it.
  if (visible_root_modal()) return false;
  if (menu_key(app, key_code, modifiers)) return true;
  if (key_code == ' ' && modifiers == MOD_ALT && (app->attributes & CONTROLBOX)) {
    open_system_menu(app, {app->rect.left, app->rect.top + 1});
    return true;
  }
  if (key_code == VK_ESC && modifiers == 0 && kit().hooks.esc_as_alt) {
    // Nothing to cancel here: for terminals that send no Meta, Esc then a
    // key is Alt with that key.
    kit().esc_means_alt = true;
    status_note("Esc: the next key counts as Alt+key");
    return true;
  }
  if (system_close_key(key_code, modifiers)) {
    Window front = front_document_window();
    if (front && front != app) post_message(front, MSG_CLOSE, 0, 0);
    return true;
  }
  if (window_key(key_code, modifiers)) return true;
  return accelerator_key(app, key_code, modifiers);
}

// Commands nobody here handles go on to the window that has the focus.
bool pass_on(Window app, Param p1, Param p2) {
  KitState& k = kit();
  Window focus = in_focus();
  // A pull-down still open after a submenu choice stands in for the document.
  if (focus && focus->window_class == POPDOWNMENU) focus = front_document_window();
  if (!focus || focus == app || focus->window_class == MENUBAR) return false;
  if (k.delivering_forwarded) return false;  // it came back: nobody takes it
  QueuedMessage m;
  m.window = focus;
  m.message = MSG_COMMAND;
  m.p1 = p1;
  m.p2 = p2;
  m.forwarded = true;
  k.queue.push_back(m);
  return true;
}

bool command(Window app, Param p1, Param p2) {
  KitState& k = kit();
  const int id = static_cast<int>(p1);
  switch (id) {
    case ID_SHELL:
      run_shell_command();
      return true;
    case ID_EXIT:
    case ID_SYSCLOSE:
      post_message(app, MSG_CLOSE, 0, 0);
      return true;
    case ID_CLOSEALL:
      close_documents();
      return true;
    case ID_WINDOW: {
      const std::vector<Window> documents = document_windows();
      const int entry = k.window_menu_choice;
      if (entry >= 1 && entry <= static_cast<int>(documents.size())) give_focus(documents[entry - 1]);
      return true;
    }
    case ID_MOREWINDOWS:
      give_focus(more_windows_dialog());
      return true;
    case ID_PULLDOWNS:
      show_help(app, kit_command_name(id));
      return true;
    case ID_HELP:
      show_help(app, k.application_name.c_str());
      return true;
    case ID_SYSRESTORE:
    case ID_SYSMOVE:
    case ID_SYSSIZE:
    case ID_SYSMINIMIZE:
    case ID_SYSMAXIMIZE:
      return base_window_proc(APPLICATION, app, MSG_COMMAND, p1, p2);
    default:
      return pass_on(app, p1, p2);
  }
}

void close_application(Window app) {
  close_menus(false);
  if (!close_documents()) return;  // the program goes on
  post_message(nullptr, MSG_STOP, 0, 0);
  destroy_window(app);
}

}  // namespace

Rect desktop_rect() {
  Window app = application_window();
  if (!app) return make_rect(0, 0, screen_cols() - 1, screen_rows() - 1);
  // The client area leaves out the rows lay_out_bars gives the bars.
  return client_rect(app);
}

namespace {

// After the screen changed size: a document window that now goes beyond the
// desktop moves in, and shrinks only where the desktop is smaller than it.
void refit_documents() {
  const Rect desk = desktop_rect();
  for (Window w : document_windows()) {
    if (w->condition != WindowCondition::Normal) continue;
    const Rect r = w->rect;
    const int width = std::min(rect_width(r), rect_width(desk));
    const int height = std::min(rect_height(r), rect_height(desk));
    const int left = std::clamp(r.left, desk.left, desk.right - width + 1);
    const int top = std::clamp(r.top, desk.top, desk.bottom - height + 1);
    if (left == r.left && top == r.top && width == rect_width(r) && height == rect_height(r)) continue;
    const Point at{left, top};
    const Size size{width, height};
    send_message(w, MSG_MOVE, reinterpret_cast<Param>(&at));
    send_message(w, MSG_SIZE, reinterpret_cast<Param>(&size));
  }
}

// An open pull-down is laid out again for the new size: grown, it need no
// longer be clipped. The selected item stays selected.
void reopen_bar_menu(Window app) {
  Window bar = child_of_class(app, MENUBAR);
  if (!bar || !window_exists(bar->menu_popdown)) return;
  const int selection = bar->menu_popdown->menu_selection;
  send_message(bar, MSG_MENU_OPEN, bar->menu_selected, 0);
  if (window_exists(bar->menu_popdown)) bar->menu_popdown->menu_selection = selection;
}

}  // namespace

int application_proc(Window window, int message, Param p1, Param p2) {
  Window app = window;
  switch (message) {
    case MSG_CREATE:
      create_bars(app);
      return true;
    case MSG_PAINT:
      fill_rect(client_rect(app), kit().hooks.textured_desktop ? std::uint8_t{GLYPH_LIGHT_SHADE} : std::uint8_t{' '},
                window_color(app, STD_COLOR));
      return true;
    case MSG_KEYBOARD:
      if (key(app, static_cast<int>(p1), static_cast<int>(p2))) return true;
      break;
    case MSG_COMMAND:
      return command(app, p1, p2);
    case MSG_STATUSTEXT:
      if (Window status = child_of_class(app, STATUSBAR)) {
        return send_message(status, MSG_STATUSTEXT, p1, p2);
      }
      return false;
    case MSG_CLOSE:
      close_application(app);
      return true;
    case MSG_SIZE: {
      const int result = base_window_proc(APPLICATION, app, message, p1, p2);
      lay_out_bars(app);
      refit_documents();
      reopen_bar_menu(app);
      return result;
    }
    case MSG_MOVE: {
      const int result = base_window_proc(APPLICATION, app, message, p1, p2);
      lay_out_bars(app);
      return result;
    }
    default:
      break;
  }
  return base_window_proc(APPLICATION, window, message, p1, p2);
}
