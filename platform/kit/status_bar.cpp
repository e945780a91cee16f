// STATUSBAR: a text at the left; while a pull-down menu is selected, the
// menu's own status text instead.
#include "platform/kit/class_procs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/window_manager.h"

namespace {

const char* shown_text(Window bar) {
  Window menus = menu_bar_window();
  MenuBar* t = application_menu_bar();
  if (menus && t && menus->menu_selected >= 0 &&
      menus->menu_selected < static_cast<int>(t->menus.size())) {
    const char* text = t->menus[menus->menu_selected].status_text;
    return text ? text : "";
  }
  return bar->status_text.c_str();
}

}  // namespace

int statusbar_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_STATUSTEXT:
      window->status_text = p1 ? reinterpret_cast<const char*>(p1) : "";
      invalidate_window(window);
      return true;
    case MSG_PAINT: {
      const std::uint8_t attr = window_color(window, STD_COLOR);
      const Rect& r = window->rect;
      fill_rect(r, ' ', attr);
      write_text(r.left + 1, r.top, shown_text(window), attr, rect_width(r) - 2);
      return true;
    }
    case MSG_BORDER:
      return true;
    case MSG_LEFT_BUTTON:
    case MSG_DOUBLE_CLICK:
      return true;
    case MSG_KEYBOARD:
      break;
    default:
      break;
  }
  return base_window_proc(STATUSBAR, window, message, p1, p2);
}
