// MENUBAR: the titles of the application's pull-down menus. While a menu is
// selected the bar holds the mouse, so that a click anywhere either works the
// menu or closes it.
#include <algorithm>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

MenuBar* bar_template(Window bar) { return static_cast<MenuBar*>(bar->extension); }

// A bar without a template counts as having no menus, so the index checks built on this count also
// keep the code from using a null template.
int menu_count(Window bar) {
  MenuBar* t = bar_template(bar);
  return t ? static_cast<int>(t->menus.size()) : 0;
}

// Column of the space before title i on an unlimited bar; each title is
// shown as " title ".
int unshifted_title_col(Window bar, int index) {
  // With left at 0 and titles 4 wide, the titles start at columns 1, 7 and 13: each takes its
  // width plus the two spaces around it.
  int col = bar->rect.left + 1;
  MenuBar* t = bar_template(bar);
  for (int i = 0; i < index && t && i < static_cast<int>(t->menus.size()); ++i) {
    col += shortcut_text_width(t->menus[i].title) + 2;
  }
  return col;
}

// Column of the space after title i on an unlimited bar.
int unshifted_title_end(Window bar, int index) {
  // The index must be valid here, since the template and its menus are used without a check;
  // callers compare with menu_count first.
  return unshifted_title_col(bar, index) + shortcut_text_width(bar_template(bar)->menus[index].title) + 1;
}

// A bar too narrow for its titles moves them left while a title beyond its
// end is selected.
int bar_shift(Window bar) {
  // With the bar's right edge at column 79 and the selected title ending at 85, the shift is 6 and
  // the title's last space lands on 79. The shift follows from the selection alone, so painting,
  // mouse hits and pop-down positions agree as long as all go through title_col.
  const int selected = bar->menu_selected;
  if (selected < 0 || selected >= menu_count(bar)) return 0;
  return std::max(0, unshifted_title_end(bar, selected) - bar->rect.right);
}

int title_col(Window bar, int index) { return unshifted_title_col(bar, index) - bar_shift(bar); }

// The spaces around a title belong to it, so neighbouring titles touch and leave no dead cell
// between them. A column outside all titles gives -1.
int title_at(Window bar, int col) {
  for (int i = 0; i < menu_count(bar); ++i) {
    const int start = title_col(bar, i);
    const int width = shortcut_text_width(bar_template(bar)->menus[i].title) + 2;
    if (col >= start && col < start + width) return i;
  }
  return -1;
}

// The key is upper-cased before the comparison, so 'f' and 'F' open the same menu. If two titles
// share a letter, the first one is taken.
int menu_with_letter(Window bar, int key) {
  const int letter = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
  for (int i = 0; i < menu_count(bar); ++i) {
    if (shortcut_letter(bar_template(bar)->menus[i].title) == letter) return i;
  }
  return -1;
}

// Cascades hang from their parent's menu_popdown, and the recursion destroys the innermost first.
// The existence test ends the chain and also copes with a pop-down that has already gone.
void destroy_popdown_chain(Window popdown) {
  if (!window_exists(popdown)) return;
  destroy_popdown_chain(popdown->menu_popdown);
  popdown->menu_popdown = nullptr;
  destroy_window(popdown);
}

// Must run before menu_selected is set, because that field tells whether the menu was already
// active. Moving from one menu to the next then keeps the window that had the focus at the start
// instead of recording a pop-down.
void remember_focus(Window bar) {
  if (bar->menu_selected >= 0) return;  // already in the menu
  Window focus = in_focus();
  bar->menu_return_focus = focus;
  kit().mouse_capture = bar;
}

void open_menu(Window bar, int index) {
  MenuBar* t = bar_template(bar);
  if (!t || index < 0 || index >= menu_count(bar)) return;
  remember_focus(bar);
  Window old = bar->menu_popdown;
  bar->menu_popdown = nullptr;
  bar->menu_selected = index;
  Menu* menu = &t->menus[index];
  run_menu_preparation(menu);
  Window popdown =
      open_popdown(&menu->popdown, Point{title_col(bar, index), bar->rect.top + 1}, bar, nullptr);
  if (popdown) {
    popdown->menu = menu;
    bar->menu_popdown = popdown;
    send_message(popdown, MSG_SETFOCUS, 1, 0);
  }
  // The new pop-down takes the focus before the old one goes, so the focus
  // never drops back to the document in between.
  destroy_popdown_chain(old);
  invalidate_window(bar);
  if (Window app = application_window()) invalidate_window(app);
}

// Highlights a title without opening its menu. The bar itself takes the focus, before the old
// pop-downs are destroyed, for the same reason as in open_menu.
void select_title(Window bar, int index) {
  if (index < 0 || index >= menu_count(bar)) return;
  remember_focus(bar);
  Window old = bar->menu_popdown;
  bar->menu_popdown = nullptr;
  bar->menu_selected = index;
  send_message(bar, MSG_SETFOCUS, 1, 0);
  destroy_popdown_chain(old);
  invalidate_window(bar);
  if (Window app = application_window()) invalidate_window(app);
}

// The innermost open pop-down under the cell, or nullptr.
Window popdown_at(Window bar, int col, int row) {
  // Walks from the pull-down menu to its deepest cascade and keeps the last hit, so a cascade
  // lying over its parent gets the mouse.
  Window found = nullptr;
  for (Window p = bar->menu_popdown; window_exists(p); p = p->menu_popdown) {
    if (rect_contains(p->rect, {col, row})) found = p;
  }
  return found;
}

void paint(Window bar) {
  MenuBar* t = bar_template(bar);
  const std::uint8_t normal = window_color(bar, STD_COLOR);
  const std::uint8_t selected = window_color(bar, SELECT_COLOR);
  fill_rect(bar->rect, ' ', normal);
  if (!t) return;
  for (int i = 0; i < menu_count(bar); ++i) {
    const std::uint8_t attr = i == bar->menu_selected ? selected : normal;
    const int col = title_col(bar, i);
    const int width = shortcut_text_width(t->menus[i].title);
    // Covers the title and both its spaces, width + 2 cells, which is the same range title_at
    // accepts.
    fill_rect(make_rect(col, bar->rect.top, col + width + 1, bar->rect.top), ' ', attr);
    write_shortcut_text({col + 1, bar->rect.top}, t->menus[i].title, attr, shortcut_color(bar, attr));
  }
  // Titles cut off at either end: Left, Right and their letters reach them.
  const int count = menu_count(bar);
  if (count > 0) {
    const int end = unshifted_title_end(bar, count - 1) - bar_shift(bar);
    if (end > bar->rect.right) put_char({bar->rect.right, bar->rect.top}, GLYPH_RIGHT_GUILLEMET, normal);
    if (bar_shift(bar) > 0) put_char({bar->rect.left, bar->rect.top}, GLYPH_LEFT_GUILLEMET, normal);
  }
}

// Returns false only for a bar without menus. Otherwise the key is used up here, with a beep if it
// means nothing.
bool bar_key(Window bar, int key, int modifiers) {
  const int count = menu_count(bar);
  if (count == 0) return false;
  switch (key) {
    case VK_LEFT:
      // Adding count - 1 steps back without a negative remainder: with three menus, 0 goes to 2.
      // With nothing selected, Left goes to the last title, while Right turns -1 into 0, the
      // first.
      select_title(bar, (std::max(bar->menu_selected, 0) + count - 1) % count);
      return true;
    case VK_RIGHT:
      select_title(bar, (bar->menu_selected + 1) % count);
      return true;
    case VK_ENTER:
    case VK_DOWN:
      open_menu(bar, std::max(bar->menu_selected, 0));
      return true;
    case VK_ESC:
    case VK_F10:
      close_menus(true);
      return true;
    case VK_F1:
      show_help(bar, kit_command_name(ID_PULLDOWNS));
      return true;
    default:
      break;
  }
  // Ctrl, or two modifiers together, opens no menu by letter and ends in the beep.
  if ((modifiers == 0 || modifiers == MOD_ALT || modifiers == MOD_SHIFT) && key < 0x100) {
    const int index = menu_with_letter(bar, key);
    if (index >= 0) {
      open_menu(bar, index);
      return true;
    }
  }
  kit_beep();
  return true;
}

// While a menu is active the bar has the mouse capture, so clicks meant for a pop-down arrive here
// and are passed on. menu_dragging is set by a press and cleared by the release; in between,
// moving onto another title opens its menu.
bool bar_mouse(Window bar, int message, int col, int row) {
  const bool on_bar = rect_contains(bar->rect, {col, row});
  Window popdown = popdown_at(bar, col, row);
  switch (message) {
    case MSG_LEFT_BUTTON:
      bar->menu_dragging = true;
      if (on_bar) {
        // A click on the title of the open menu closes it. A title that is only selected has no
        // pop-down yet, so the click opens it.
        const int index = title_at(bar, col);
        if (index < 0) {
          if (menu_active()) close_menus(true);
        } else if (index == bar->menu_selected && bar->menu_popdown) {
          close_menus(true);
        } else {
          open_menu(bar, index);
        }
      } else if (popdown) {
        send_message(popdown, MSG_LEFT_BUTTON, col, row);
      } else {
        bar->menu_dragging = false;
        close_menus(true);
      }
      return true;
    case MSG_MOUSE_MOVED:
      if (!bar->menu_dragging) return true;
      if (on_bar) {
        const int index = title_at(bar, col);
        if (index >= 0 && index != bar->menu_selected) open_menu(bar, index);
      } else if (popdown) {
        send_message(popdown, MSG_MOUSE_MOVED, col, row);
      }
      return true;
    case MSG_BUTTON_RELEASED:
      bar->menu_dragging = false;
      if (popdown) send_message(popdown, MSG_BUTTON_RELEASED, col, row);
      return true;
    default:
      return true;
  }
}

}  // namespace

// The bar's state is copied and cleared before any message goes out. A nested call made while the
// focus moves or the pop-downs close then finds an inactive bar and does not restore the focus
// again.
void close_menus(bool restore_focus) {
  Window bar = menu_bar_window();
  if (!bar) return;
  Window popdown = bar->menu_popdown;
  Window back = bar->menu_return_focus;
  const bool was_active = bar->menu_selected >= 0;
  bar->menu_popdown = nullptr;
  bar->menu_selected = -1;
  bar->menu_return_focus = nullptr;
  bar->menu_dragging = false;
  if (kit().mouse_capture == bar) kit().mouse_capture = nullptr;
  if (restore_focus && was_active) {
    // The remembered window may have been destroyed since, or may belong to the menu itself; the
    // front document window then gets the focus.
    if (!window_exists(back) || back == bar || back->window_class == POPDOWNMENU) {
      back = front_document_window();
    }
    if (back) send_message(back, MSG_SETFOCUS, 1, 0);
  }
  // Comes after the focus has moved, so no pop-down is destroyed while it still holds the focus to
  // be restored.
  destroy_popdown_chain(popdown);
  invalidate_window(bar);
  if (Window app = application_window()) invalidate_window(app);
}

void run_menu_preparation(Menu* menu) {
  if (!menu) return;
  if (menu->window_list) fill_window_menu(menu);
  if (menu->prepare) menu->prepare(front_document_window(), menu);
}

int menubar_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT:
      paint(window);
      return true;
    case MSG_BORDER:
      return true;
    case MSG_KEYBOARD:
      return bar_key(window, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_LEFT_BUTTON:
    case MSG_MOUSE_MOVED:
    case MSG_BUTTON_RELEASED:
      return bar_mouse(window, message, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_DOUBLE_CLICK:
    case MSG_RIGHT_BUTTON:
      return true;
    case MSG_MENU_OPEN:
      open_menu(window, static_cast<int>(p1));
      return true;
    case MSG_MENU_SELECT:
      select_title(window, static_cast<int>(p1));
      return true;
    case MSG_BUILD_MENU:
      // Repainting is enough, since paint reads the titles from the template each time.
      invalidate_window(window);
      return true;
    case MSG_CLOSE_POPDOWN:
      close_menus(p1 != 0);
      return true;
    case MSG_CLOSE:
      // The bar is going away, so its pop-downs and mouse capture are released without moving the
      // focus; the base class then handles the close.
      if (window->menu_selected >= 0) close_menus(false);
      break;
    default:
      break;
  }
  return base_window_proc(MENUBAR, window, message, p1, p2);
}
