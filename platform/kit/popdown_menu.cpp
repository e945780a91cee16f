// POPDOWNMENU: a pull-down menu, a cascaded submenu or a window's system
// menu. Pop-downs are parentless windows so that they lie above every window
// of the application; menu_owner links a pop-down to the bar or pop-down that
// opened it, menu_target a system menu to its window.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

PopDownMenu make_system_menu() {
  PopDownMenu menu;
  menu.items = {menu_item("~Restore", ID_SYSRESTORE),   menu_item("~Move", ID_SYSMOVE),
                menu_item("~Size", ID_SYSSIZE),         menu_item("Mi~nimize", ID_SYSMINIMIZE),
                menu_item("Ma~ximize", ID_SYSMAXIMIZE), menu_item("\xC4", -1),
                menu_item("~Close", ID_SYSCLOSE, SYSTEM_CLOSE_KEY)};
  return menu;
}

// One shared table: its inactive flags describe the window it was last prepared for, so
// prepare_system_menu has to run before each opening.
PopDownMenu g_system_menu = make_system_menu();
Window g_system_popdown = nullptr;  // the open system menu's top pop-down

// The menu_target test also recognises submenus, because open_cascade passes the target down, and
// a top pop-down whose global pointer has already been cleared during closing.
bool is_system_menu(Window w) { return w->menu_target != nullptr || w == g_system_popdown; }

// Returns a reference into the menu the window was opened on, not a copy, so flag changes such as
// a toggled check mark outlast the pop-down. A window without items gets a shared empty vector,
// which callers must leave empty.
std::vector<MenuItem>& items_of(Window w) {
  static std::vector<MenuItem> none;
  return w->popdown_items ? w->popdown_items->items : none;
}

int item_count(Window w) { return static_cast<int>(items_of(w).size()); }

void set_inactive(MenuItem& item, bool inactive) {
  if (inactive) item.attributes |= ITEM_INACTIVE;
  else item.attributes &= ~ITEM_INACTIVE;
}

// Greys the items that make no sense for the target's present state. A maximized window with every
// attribute set, for instance, gets Move, Size and Maximize inactive but Restore and Minimize
// active. Close is left as it is.
void prepare_system_menu(Window target) {
  const WindowCondition c = target->condition;
  const std::uint32_t a = target->attributes;
  for (MenuItem& item : g_system_menu.items) {
    switch (item.command) {
      case ID_SYSRESTORE: set_inactive(item, c == WindowCondition::Normal); break;
      case ID_SYSMOVE: set_inactive(item, !(a & MOVEABLE) || c != WindowCondition::Normal); break;
      case ID_SYSSIZE: set_inactive(item, !(a & SIZEABLE) || c != WindowCondition::Normal); break;
      case ID_SYSMINIMIZE:
        set_inactive(item, !(a & MINMAXBOX) || c == WindowCondition::Minimized);
        break;
      case ID_SYSMAXIMIZE:
        set_inactive(item, !(a & MINMAXBOX) || c == WindowCondition::Maximized);
        break;
      default: break;
    }
  }
}

// Gives the initial selection, or -1 for a menu that is empty or has only separators. Inactive
// items count, since they can be selected though not chosen.
int first_item(Window w) {
  for (int i = 0; i < item_count(w); ++i) {
    if (!is_separator(items_of(w)[i])) return i;
  }
  return -1;
}

// Moves from an index to the next non-separator in the given direction, wrapping at the ends. With
// 7 items, stepping down from 6 gives (6 + 1 + 7) % 7 = 0. Callers pass -1 with step 1 to reach
// the first item, and 0 with step -1 to reach the last.
int step_selection(Window w, int from, int step) {
  const int n = item_count(w);
  if (n == 0) return -1;
  int i = from;
  // Trying each item at most once ends the loop even when the menu holds nothing but separators;
  // the selection then stays where it was.
  for (int tries = 0; tries < n; ++tries) {
    i = (i + step + n) % n;
    if (!is_separator(items_of(w)[i])) return i;
  }
  return from;
}

// Follows menu_owner upwards and stops below the menu bar, whose class is not POPDOWNMENU. The
// result may be the window itself.
Window top_popdown(Window w) {
  Window p = w;
  while (window_exists(p->menu_owner) && p->menu_owner->window_class == POPDOWNMENU) {
    p = p->menu_owner;
  }
  return p;
}

// Destroys the submenus before the pop-down that owns them. The link in this pop-down's own owner
// is not cleared here, so callers that keep the owner open reset its menu_popdown themselves.
void destroy_chain(Window popdown) {
  if (!window_exists(popdown)) return;
  destroy_chain(popdown->menu_popdown);
  popdown->menu_popdown = nullptr;
  destroy_window(popdown);
}

void close_system_menu(bool restore_focus) {
  Window top = g_system_popdown;
  // Cleared before anything is sent or destroyed, so messages handled during the closing no longer
  // find a system menu open and cannot start a second close.
  g_system_popdown = nullptr;
  if (!window_exists(top)) return;
  if (kit().mouse_capture == top) kit().mouse_capture = nullptr;
  if (restore_focus) {
    // The return window is read, and the focus moved, while the pop-down still exists. If the
    // remembered window is gone or is itself a pop-down, the focus goes to the menu's target
    // instead.
    Window back = top->menu_return_focus;
    if (!window_exists(back) || back->window_class == POPDOWNMENU) back = top->menu_target;
    if (window_exists(back)) send_message(back, MSG_SETFOCUS, 1, 0);
  }
  destroy_chain(top);
}

// Closes the whole menu this pop-down belongs to, giving the focus back.
void close_all(Window w) {
  if (is_system_menu(top_popdown(w))) close_system_menu(true);
  else send_message(menu_bar_window(), MSG_CLOSE_POPDOWN, 1, 0);
}

// Closes one level only and hands the focus to the pop-down above. It does nothing for a top
// pop-down, whose owner is the bar or null.
void close_submenu(Window w) {
  Window owner = w->menu_owner;
  if (window_exists(owner) && owner->window_class == POPDOWNMENU) {
    send_message(owner, MSG_SETFOCUS, 1, 0);
    owner->menu_popdown = nullptr;
    destroy_chain(w);
  }
}

void open_cascade(Window w, int index) {
  MenuItem& item = items_of(w)[index];
  if (!item.cascade) return;
  destroy_chain(w->menu_popdown);
  w->menu_popdown = nullptr;
  Window sub = open_popdown(
      item.cascade, Point{w->rect.right, w->rect.top + 1 + index - w->top_line}, w, w->menu_target);
  if (!sub) return;
  sub->menu = w->menu;
  w->menu_popdown = sub;
  send_message(sub, MSG_SETFOCUS, 1, 0);
}

// Carries out an item for Enter, a letter, the mouse and MSG_MENU_CHOOSE alike. An index out of
// range, such as -1 for no selection, is ignored; an inactive item beeps and leaves the menu open.
void choose(Window w, int index) {
  if (index < 0 || index >= item_count(w)) return;
  MenuItem& item = items_of(w)[index];
  if (is_separator(item)) return;
  if (item.attributes & ITEM_INACTIVE) {
    kit_beep();
    return;
  }
  if ((item.attributes & ITEM_CASCADED) && item.cascade) {
    open_cascade(w, index);
    return;
  }
  // The mark flips before the command is posted, so the command's handler already sees the new
  // state.
  if (item.attributes & ITEM_TOGGLE) item.attributes ^= ITEM_CHECKED;
  const int command = item.command;
  if (command == ID_WINDOW) {
    int entry = 0;
    // Counts the ID_WINDOW items up to and including the chosen one, giving a position that starts
    // at 1. If items 3, 4 and 5 carry ID_WINDOW, choosing item 5 stores 3.
    for (int i = 0; i <= index; ++i) entry += items_of(w)[i].command == ID_WINDOW ? 1 : 0;
    kit().window_menu_choice = entry;
  }
  Window top = top_popdown(w);
  // Has to be read before the menu is closed below, because closing a system menu destroys top
  // along with its menu_target.
  Window target = is_system_menu(top) ? top->menu_target : application_window();
  if (top != w && !is_system_menu(top)) {
    // From a submenu: back to the pull-down it came from, which stays open
    // and shows what the command changes in it (the Tabs item's digit).
    close_submenu(w);
  } else {
    close_all(w);
  }
  // Posted rather than sent, so the command is handled from the message queue, after the menu has
  // closed and the focus has moved.
  if (window_exists(target)) post_message(target, MSG_COMMAND, command, 0);
}

// Returns false when no item has the letter, which lets key() try the bar's titles next. Alt is
// not refused here, so Alt with a letter found in this menu acts on this menu first.
bool letter_key(Window w, int key, int modifiers) {
  if (modifiers & MOD_CTRL) return false;
  if (key >= 0x100 || key <= ' ') return false;
  const int letter = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
  std::vector<int> matches;
  for (int i = 0; i < item_count(w); ++i) {
    const MenuItem& item = items_of(w)[i];
    if (!is_separator(item) && shortcut_letter(item_text(item)) == letter) matches.push_back(i);
  }
  if (matches.empty()) return false;
  if (matches.size() == 1) {
    w->menu_selection = matches[0];
    invalidate_window(w);
    choose(w, matches[0]);
    return true;
  }
  // Items sharing a letter (C~PLX and ~PRGM): each press moves to the next
  // of them, and Enter chooses.
  int next = matches[0];
  // Picks the first match below the selection, or the topmost one if there is none. With matches 1
  // and 4, presses go from 1 to 4 and then back to 1.
  for (int i : matches) {
    if (i > w->menu_selection) {
      next = i;
      break;
    }
  }
  w->menu_selection = next;
  invalidate_window(w);
  return true;
}

// Left/Right at a pull-down of the bar go to the neighbouring menu.
void neighbour_menu(int step) {
  Window bar = menu_bar_window();
  MenuBar* t = application_menu_bar();
  if (!bar || !t || t->menus.empty()) return;
  const int count = static_cast<int>(t->menus.size());
  // Adding count keeps the remainder from going negative: with 5 menus, going left from 0 gives (0
  // - 1 + 5) % 5 = 4.
  send_message(bar, MSG_MENU_OPEN, (bar->menu_selected + step + count) % count, 1);
}

// Reports every key as handled, so none reaches base_window_proc; one that fits nothing only
// beeps. Escape and Left in a submenu go back one level, while F10 closes the whole menu.
bool key(Window w, int key_code, int modifiers) {
  const bool submenu = window_exists(w->menu_owner) && w->menu_owner->window_class == POPDOWNMENU;
  const bool bar_menu = !is_system_menu(top_popdown(w));
  switch (key_code) {
    case VK_UP:
      w->menu_selection = step_selection(w, w->menu_selection, -1);
      invalidate_window(w);
      return true;
    case VK_DOWN:
      w->menu_selection = step_selection(w, w->menu_selection < 0 ? -1 : w->menu_selection, 1);
      invalidate_window(w);
      return true;
    case VK_HOME:
      w->menu_selection = step_selection(w, -1, 1);
      invalidate_window(w);
      return true;
    case VK_END:
      w->menu_selection = step_selection(w, 0, -1);
      invalidate_window(w);
      return true;
    case VK_ENTER:
      choose(w, w->menu_selection);
      return true;
    case VK_ESC:
      if (submenu) close_submenu(w);
      else close_all(w);
      return true;
    case VK_LEFT:
      if (submenu) close_submenu(w);
      else if (bar_menu) neighbour_menu(-1);
      return true;
    case VK_RIGHT:
      if (w->menu_selection >= 0 && w->menu_selection < item_count(w) &&
          (items_of(w)[w->menu_selection].attributes & ITEM_CASCADED) &&
          !(items_of(w)[w->menu_selection].attributes & ITEM_INACTIVE)) {
        // Right opens a submenu only on an active cascaded item. Elsewhere it moves along the bar,
        // even from inside a submenu, and in a system menu it does nothing.
        open_cascade(w, w->menu_selection);
      } else if (bar_menu) {
        neighbour_menu(1);
      }
      return true;
    case VK_F10:
      close_all(w);
      return true;
    case VK_F1:
      if (w->menu_selection >= 0 && w->menu_selection < item_count(w)) {
        const MenuItem& item = items_of(w)[w->menu_selection];
        // The item's own topic takes precedence over the one looked up from its command; with
        // neither, F1 has no effect.
        const char* topic = item.help ? item.help : command_topic(item.command);
        if (topic) show_help(w, topic);
      }
      return true;
    default:
      break;
  }
  if (letter_key(w, key_code, modifiers)) return true;
  if (bar_menu && modifiers == MOD_ALT) {
    // Alt with another menu's letter goes to that menu.
    if (Window bar = menu_bar_window()) {
      MenuBar* t = application_menu_bar();
      const int letter = (key_code >= 'a' && key_code <= 'z') ? key_code - 'a' + 'A' : key_code;
      for (int i = 0; t && i < static_cast<int>(t->menus.size()); ++i) {
        if (shortcut_letter(t->menus[i].title) == letter) {
          send_message(bar, MSG_MENU_OPEN, i, 1);
          return true;
        }
      }
    }
  }
  kit_beep();
  return true;
}

// Turns a screen cell into an item index, or -1 for the frame, a separator or a cell outside. In a
// menu scrolled to top_line 3 whose client area starts at row 2, row 7 is item 7 - 2 + 3 = 8.
int item_at(Window w, int col, int row) {
  const Rect c = client_rect(w);
  if (!rect_contains(c, {col, row})) return -1;
  const int index = row - c.top + w->top_line;
  if (index < 0 || index >= item_count(w) || is_separator(items_of(w)[index])) return -1;
  return index;
}

// The innermost pop-down of this chain under the cell.
Window chain_at(Window top, int col, int row) {
  Window found = nullptr;
  for (Window p = top; window_exists(p); p = p->menu_popdown) {
    if (rect_contains(p->rect, {col, row})) found = p;
  }
  return found;
}

bool mouse(Window w, int message, int col, int row) {
  // A system menu holds the mouse itself; clicks outside close it.
  if (w == g_system_popdown) {
    Window inner = chain_at(w, col, row);
    if (!inner) {
      if (message == MSG_LEFT_BUTTON) close_system_menu(true);
      return true;
    }
    // The submenu's own call to mouse() skips this block, since it is not g_system_popdown, so the
    // message is passed on only once.
    if (inner != w) return send_message(inner, message, col, row);
  }
  const int index = item_at(w, col, row);
  switch (message) {
    case MSG_LEFT_BUTTON:
      w->menu_dragging = true;
      if (index >= 0) {
        w->menu_selection = index;
        invalidate_window(w);
        const MenuItem& item = items_of(w)[index];
        if ((item.attributes & ITEM_CASCADED) && !(item.attributes & ITEM_INACTIVE)) {
          open_cascade(w, index);
        } else if (w->menu_popdown) {
          // Pressing on an item that opens no submenu closes the one left open by another item,
          // then takes the focus back from it.
          destroy_chain(w->menu_popdown);
          w->menu_popdown = nullptr;
          send_message(w, MSG_SETFOCUS, 1, 0);
        }
      }
      return true;
    case MSG_MOUSE_MOVED:
      if (index >= 0 && index != w->menu_selection) {
        w->menu_selection = index;
        invalidate_window(w);
      }
      return true;
    case MSG_BUTTON_RELEASED:
      w->menu_dragging = false;
      // Items are chosen on release, not on press, so the button can be held and dragged to
      // another item. Cascaded items are left out because the press has already opened them.
      if (index >= 0 && !(items_of(w)[index].attributes & ITEM_CASCADED)) choose(w, index);
      return true;
    default:
      return true;
  }
}

struct Layout {
  int text = 0;         // widest item text
  int accelerator = 0;  // widest key name
  int second_key = 0;   // widest second key's name
};

Layout measure(PopDownMenu* items) {
  Layout l;
  for (const MenuItem& item : items->items) {
    if (is_separator(item)) continue;
    l.text = std::max(l.text, shortcut_text_width(item_text(item)));
    l.accelerator = std::max(l.accelerator, static_cast<int>(key_name(item.accelerator).size()));
    l.second_key = std::max(l.second_key, static_cast<int>(key_name(item.second_key).size()));
  }
  return l;
}

// The second keys' column, left-aligned at the right end, with two spaces
// before it.
int second_key_room(const Layout& l) { return l.second_key ? 2 + l.second_key : 0; }

// Row: check mark, text, two spaces, key name (right-aligned), the second
// keys' column, a space, cascade arrow.
int inner_width(const Layout& l) {
  return 1 + l.text + (l.accelerator ? 2 + l.accelerator : 0) + second_key_room(l) + 2;
}

// A pull-down taller than the screen shows a run of its items that holds the
// selection (top_line is the first one shown).
int shown_items(Window w) { return std::max(1, rect_height(client_rect(w))); }

// Scrolls as little as needed. With 30 items, 10 rows and top_line 0, selecting item 14 sets
// top_line to 14 - 10 + 1 = 5, showing items 5 to 14. The clamp stops at 20, so no blank rows
// follow the last item.
void keep_selection_in_view(Window w) {
  const int shown = shown_items(w);
  const int last_top = std::max(0, item_count(w) - shown);
  if (w->menu_selection >= 0 && w->menu_selection < w->top_line) w->top_line = w->menu_selection;
  if (w->menu_selection >= w->top_line + shown) w->top_line = w->menu_selection - shown + 1;
  w->top_line = std::clamp(w->top_line, 0, last_top);
}

void paint(Window w) {
  keep_selection_in_view(w);
  const Rect c = client_rect(w);
  const Layout l = measure(w->popdown_items ? w->popdown_items : &g_system_menu);
  const std::uint8_t normal = window_color(w, STD_COLOR);
  const std::uint8_t selected = window_color(w, SELECT_COLOR);
  fill_rect(c, ' ', normal);
  const int last = std::min(item_count(w), w->top_line + shown_items(w));
  for (int i = w->top_line; i < last; ++i) {
    const int row = c.top + i - w->top_line;
    const MenuItem& item = items_of(w)[i];
    if (is_separator(item)) {
      fill_rect(make_rect(c.left, row, c.right, row), GLYPH_SINGLE_HORIZONTAL, window_color(w, FRAME_COLOR));
      continue;
    }
    const bool inactive = (item.attributes & ITEM_INACTIVE) != 0;
    const std::uint8_t base = i == w->menu_selection ? selected : normal;
    const std::uint8_t attr = inactive ? dimmed_color(w, base) : base;
    fill_rect(make_rect(c.left, row, c.right, row), ' ', base);
    if (item.attributes & ITEM_CHECKED) put_char({c.left, row}, check_mark_code(), attr);
    write_shortcut_text({c.left + 1, row}, item_text(item), attr,
                        inactive ? attr : shortcut_color(w, base), l.text);
    const int keys_end = c.right - 1 - second_key_room(l);
    const std::string name = key_name(item.accelerator);
    if (!name.empty()) {
      write_text({keys_end - static_cast<int>(name.size()), row}, name.c_str(), attr);
    }
    const std::string second = key_name(item.second_key);
    if (!second.empty()) write_text({c.right - 1 - l.second_key, row}, second.c_str(), attr);
    if (item.attributes & ITEM_CASCADED) put_char({c.right, row}, GLYPH_TRIANGLE_RIGHT, attr);
  }
}

void border(Window w) {
  // Repeated from paint() so that the tees and scroll arrows match the rows shown, whichever of
  // the two messages comes first.
  keep_selection_in_view(w);
  const std::uint8_t attr = window_color(w, FRAME_COLOR);
  const std::string title = w->title.empty() ? std::string() : " " + w->title + " ";
  draw_frame(w->rect, attr, false, title.c_str());
  const Rect c = client_rect(w);
  const int last = std::min(item_count(w), w->top_line + shown_items(w));
  for (int i = w->top_line; i < last; ++i) {
    if (!is_separator(items_of(w)[i])) continue;
    put_char({w->rect.left, c.top + i - w->top_line}, GLYPH_SINGLE_LEFT_TEE, attr);
    put_char({w->rect.right, c.top + i - w->top_line}, GLYPH_SINGLE_RIGHT_TEE, attr);
  }
  // More items above or below than the screen holds.
  const int middle = (w->rect.left + w->rect.right) / 2;
  if (w->top_line > 0) put_char({middle, w->rect.top}, GLYPH_TRIANGLE_UP, attr);
  if (last < item_count(w)) put_char({middle, w->rect.bottom}, GLYPH_TRIANGLE_DOWN, attr);
}

}  // namespace

const PopDownMenu* popdown_menu_items(Window popdown) {
  return window_exists(popdown) ? popdown->popdown_items : nullptr;
}

int popdown_menu_selection(Window popdown) {
  return window_exists(popdown) && popdown->popdown_items ? popdown->menu_selection : -1;
}

Window open_popdown(PopDownMenu* items, Point at, Window owner, Window target) {
  if (!items) return nullptr;
  const KitState& k = kit();
  const Layout l = measure(items);
  int width = inner_width(l) + 2;
  if (target) width = std::max(width, static_cast<int>(std::strlen("System Menu")) + 4);
  int height = static_cast<int>(items->items.size()) + 2;
  int left = at.col, top = at.row;
  width = std::min(width, k.cols);
  if (left + width > k.cols) left = k.cols - width;
  if (top + height > k.rows) {
    // Moved up where it then fits; taller than the screen it stays below the
    // bar and scrolls.
    if (height <= k.rows) {
      top = k.rows - height;
    } else {
      top = std::clamp(top, 0, k.rows - 3);
      height = k.rows - top;
    }
  }
  left = std::max(left, 0);
  Window w = create_window(POPDOWNMENU, target ? "System Menu" : "", Point{left, top},
                           Size{width, height}, nullptr, nullptr, nullptr, 0);
  if (!w) return nullptr;
  w->popdown_items = items;
  w->menu_owner = owner;
  w->menu_target = target;
  w->menu_selection = first_item(w);
  return w;
}

// Closes the system menu if it belongs to this window, without moving the focus, so that no menu
// goes on pointing at a window that is going away.
void forget_menu_target(Window window) {
  if (window_exists(g_system_popdown) && g_system_popdown->menu_target == window) {
    close_system_menu(false);
  }
}

bool system_close_key(int key, int modifiers) {
  for (const MenuItem& item : g_system_menu.items) {
    if (item.command == ID_SYSCLOSE) {
      return item.accelerator.key == key && item.accelerator.modifiers == modifiers;
    }
  }
  return false;
}

void open_system_menu(Window target, Point cell) {
  if (!window_exists(target)) return;
  if (menu_active()) send_message(menu_bar_window(), MSG_CLOSE_POPDOWN, 0, 0);
  Window back = in_focus();
  close_system_menu(false);
  prepare_system_menu(target);
  Window w = open_popdown(&g_system_menu, cell, nullptr, target);
  if (!w) return;
  g_system_popdown = w;
  w->menu_return_focus = back;
  kit().mouse_capture = w;
  send_message(w, MSG_SETFOCUS, 1, 0);
}

int popdown_proc(Window window, int message, Param p1, Param p2) {
  Window w = window;
  switch (message) {
    case MSG_PAINT:
      paint(w);
      return true;
    case MSG_BORDER:
      border(w);
      return true;
    case MSG_KEYBOARD:
      return key(w, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_LEFT_BUTTON:
    case MSG_MOUSE_MOVED:
    case MSG_BUTTON_RELEASED:
      return mouse(w, message, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_DOUBLE_CLICK:
    case MSG_RIGHT_BUTTON:
      return true;
    case MSG_MENU_CHOOSE:
      choose(w, static_cast<int>(p1));
      return true;
    case MSG_CLOSE_POPDOWN:
      close_all(w);
      return true;
    case MSG_CLOSE:
      // Submenus go first, since they are parentless windows that closing this one would not take
      // along. The message then continues to base_window_proc for the close itself.
      destroy_chain(w->menu_popdown);
      w->menu_popdown = nullptr;
      if (w == g_system_popdown) g_system_popdown = nullptr;
      break;
    default:
      break;
  }
  return base_window_proc(POPDOWNMENU, window, message, p1, p2);
}
