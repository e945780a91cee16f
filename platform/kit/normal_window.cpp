// NORMAL: the behaviour every class builds on. Frame, title, control box,
// minimise/maximise buttons and scroll bars; moving and sizing by mouse and
// keyboard; focus; keys a window does not use go to its parent.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// The DRAG_ modes follow the mouse and end when the button is released; the KEY_ modes follow the
// arrow keys and end with Enter or Esc. The value lives in drag_mode, and DRAG_NONE must stay 0:
// the message loop takes any other value as a drag in progress, hands the captured keys straight
// to this class and does not deliver typed runs as text.
enum DragMode { DRAG_NONE = 0, DRAG_MOVE, DRAG_SIZE, KEY_MOVE, KEY_SIZE };

constexpr int kIconHeight = 3;
constexpr int kIconWidth = 16;
constexpr int kMinHeight = 3;
constexpr int kMinWidth = 10;
constexpr int kTitleBarRow = 40;  // the colour-table row of title bars

bool has_border(Window w) { return (w->attributes & HASBORDER) != 0; }
bool has_title_line(Window w) { return has_border(w) || (w->attributes & HASTITLEBAR); }
bool active(Window w) { return is_ancestor(w, in_focus()); }

int control_box_col(Window w) { return w->rect.left + (has_border(w) ? 1 : 0); }
// Drawing and click tests both use these column functions, so a box is hit exactly where it is
// shown. With a border and a right edge at 79, the maximize box is at 78 and the minimize box at
// 77.
int maximize_col(Window w) { return w->rect.right - (has_border(w) ? 1 : 0); }
int minimize_col(Window w) { return maximize_col(w) - 1; }

// Rectangles here include their right and bottom cells, hence the -1 on the screen's size.
Rect parent_area(Window w) {
  if (w->parent && window_exists(w->parent)) return client_rect(w->parent);
  return make_rect(0, 0, kit().cols - 1, kit().rows - 1);
}

// --- scroll bars

int text_lines(Window w) {
  // A count of zero or more set by the window itself replaces counting; a negative one means the
  // text is counted.
  if (w->scroll_lines >= 0) return w->scroll_lines;
  if (w->text.empty()) return 0;
  int lines = 1 + static_cast<int>(std::count(w->text.begin(), w->text.end(), '\n'));
  // A final line end closes the last line rather than starting another: "a\nb\n" counts 1 + 2 and
  // is then brought back to 2.
  if (w->text.back() == '\n') --lines;
  return lines;
}

int text_columns(Window w) {
  if (w->scroll_columns >= 0) return w->scroll_columns;
  int longest = 0, current = 0;
  for (char c : w->text) {
    if (c == '\n') {
      longest = std::max(longest, current);
      current = 0;
    } else {
      ++current;
    }
  }
  // The last line may have no line end after it, so its length is compared here, after the loop.
  return std::max(longest, current);
}

// The cells of a scroll bar: first and last are the arrows.
struct ScrollBar {
  bool vertical = true;
  int fixed = 0;          // the column (vertical) or row (horizontal)
  // With last below first the bar starts out empty.
  int first = 0, last = -1;
  int thumb = -1;         // position of the thumb, -1 when the track is too short
};

// Maps the scroll position onto the cells between the arrows. With first 0, last 11, 100 lines and
// 20 visible, the track has 10 cells and the range is 80: position 40 gives index 40 * 9 / 80 = 4,
// cell 5, and position 80 gives cell 10, next to the lower arrow.
int thumb_position(int first, int last, int position, int total, int visible) {
  const int track = last - first - 1;  // cells between the arrows
  if (track < 1) return -1;
  // Text that fits keeps the thumb at the start; this return also guarantees that range below is
  // above zero before it divides.
  if (total <= visible || position <= 0) return first + 1;
  const int range = total - visible;
  // The minimum holds the thumb inside the track when position is beyond the range.
  const int index = std::min(track - 1, static_cast<int>(static_cast<long>(position) * (track - 1) / range));
  return first + 1 + index;
}

bool vertical_bar(Window w, ScrollBar* bar) {
  if (!(w->attributes & VSCROLLBAR) || w->condition == WindowCondition::Minimized) return false;
  const Rect c = client_rect(w);
  bar->vertical = true;
  // On a bordered window the bar lies on the right frame line; without a border it takes the
  // column just past the client area.
  bar->fixed = has_border(w) ? w->rect.right : c.right + 1;
  bar->first = c.top;
  bar->last = c.bottom;
  bar->thumb = thumb_position(bar->first, bar->last, w->top_line, text_lines(w), rect_height(c));
  // A client area with no rows gives no bar. Callers use the fields only when the result is true.
  return bar->last >= bar->first;
}

bool horizontal_bar(Window w, ScrollBar* bar) {
  if (!(w->attributes & HSCROLLBAR) || w->condition == WindowCondition::Minimized) return false;
  const Rect c = client_rect(w);
  bar->vertical = false;
  bar->fixed = has_border(w) ? w->rect.bottom : c.bottom + 1;
  bar->first = c.left;
  bar->last = c.right;
  bar->thumb = thumb_position(bar->first, bar->last, w->left_col, text_columns(w), rect_width(c));
  return bar->last >= bar->first;
}

void draw_scroll_bar(const ScrollBar& bar, std::uint8_t attr) {
  const Rect clip = paint_clip();
  // Only the part of the bar inside the current clip is drawn, but the glyphs are still chosen by
  // position in the whole bar, so a partial repaint matches a full one.
  const int from = std::max(bar.first, bar.vertical ? clip.top : clip.left);
  const int to = std::min(bar.last, bar.vertical ? clip.bottom : clip.right);
  for (int i = from; i <= to; ++i) {
    std::uint8_t code = GLYPH_LIGHT_SHADE;
    if (i == bar.first) code = bar.vertical ? GLYPH_ARROW_UP : GLYPH_TRIANGLE_LEFT;
    else if (i == bar.last) code = bar.vertical ? GLYPH_ARROW_DOWN : GLYPH_TRIANGLE_RIGHT;
    else if (i == bar.thumb) code = GLYPH_FULL_BLOCK;
    if (bar.vertical) put_char({bar.fixed, i}, code, attr);
    else put_char({i, bar.fixed}, code, attr);
  }
}

// --- frame

void draw_icon(Window w) {
  const std::uint8_t attr = window_color(w, active(w) ? SELECT_COLOR : FRAME_COLOR);
  fill_rect(w->rect, ' ', attr);
  draw_frame(w->rect, attr, active(w));
  const int room = rect_width(w->rect) - 2;
  const int length = std::min<int>(static_cast<int>(w->title.size()), room);
  const int row = w->rect.top + rect_height(w->rect) / 2;
  // The title is cut to the room inside the frame and centred: in a 16-column icon the room is 14,
  // so a 5-letter title starts 1 + 4 columns from the left edge.
  write_text({w->rect.left + 1 + (room - length) / 2, row}, w->title.c_str(), attr, length);
}

void draw_title_line(Window w) {
  const Rect& r = w->rect;
  const bool border = has_border(w);
  std::uint8_t attr = window_color(w, FRAME_COLOR);
  std::uint8_t title_attr = window_color(w, active(w) ? SELECT_COLOR : FRAME_COLOR);
  if (!border) {
    // A title bar of its own takes the colours of the title-bar row.
    const std::uint8_t* row = kit().colors[kTitleBarRow];
    // Here the highlight needs the focus on this very window, whereas the bordered title also
    // lights up when is_ancestor finds the focus beneath it. Each slot is a pair of neighbouring
    // entries in the row.
    const int slot = in_focus() == w ? HILITE_COLOR : STD_COLOR;
    attr = title_attr = pc_attribute(row[slot * 2], row[slot * 2 + 1]);
    fill_rect(make_rect(r.left, r.top, r.right, r.top), ' ', attr);
  }
  // From here left and right bound the cells the title may use; each box that is drawn moves its
  // bound inward.
  int left = r.left + (border ? 1 : 0);
  int right = r.right - (border ? 1 : 0);
  if (w->attributes & CONTROLBOX) {
    put_char({control_box_col(w), r.top}, GLYPH_CONTROL_BOX, attr);
    left = control_box_col(w) + 1;
  }
  if (w->attributes & MINMAXBOX) {
    put_char({minimize_col(w), r.top}, GLYPH_TRIANGLE_DOWN, attr);
    put_char({maximize_col(w), r.top},
             w->condition == WindowCondition::Maximized ? GLYPH_RESTORE : GLYPH_TRIANGLE_UP, attr);
    right = minimize_col(w) - 1;
  }
  if (w->title.empty()) return;
  const int room = right - left + 1;
  if (room <= 0) return;
  std::string text = w->title;
  // A document whose text changed since it was read or saved says so.
  if ((w->attributes & MULTILINE) && w->text_changed) text = "* " + text;
  // The blanks around the title are added only when both fit, so they never cost a letter of the
  // title.
  if (static_cast<int>(text.size()) + 2 <= room) text = " " + text + " ";
  const int length = std::min<int>(static_cast<int>(text.size()), room);
  // Centred on the whole line, kept clear of the boxes.
  const int whole = rect_width(r) - (border ? 2 : 0);
  int col = r.left + (border ? 1 : 0) + (whole - length) / 2;
  // Centring can run into the boxes. On a bordered window from column 0 to 29 with only the
  // minimize and maximize boxes, left is 1 and right 26; a 26-cell text would centre at 2 and is
  // pulled back to 1. As length is at most room, the upper bound is not below left.
  col = std::clamp(col, left, right - length + 1);
  write_text({col, r.top}, text.c_str(), title_attr, length);
}

void draw_border(Window w) {
  if (w->condition == WindowCondition::Minimized) {
    draw_icon(w);
    return;
  }
  const std::uint8_t attr = window_color(w, FRAME_COLOR);
  // The frame goes first because the title line and the scroll bars are drawn over its cells.
  if (has_border(w)) draw_frame(w->rect, attr, active(w));
  if (has_title_line(w)) draw_title_line(w);
  ScrollBar bar;
  if (vertical_bar(w, &bar)) draw_scroll_bar(bar, attr);
  if (horizontal_bar(w, &bar)) draw_scroll_bar(bar, attr);
}

// --- size and place

void maximize(Window w) {
  if (w->condition == WindowCondition::Maximized) return;
  if (w->condition == WindowCondition::Normal) w->restored_rect = w->rect;
  const Rect area = parent_area(w);
  w->condition = WindowCondition::Maximized;
  move_window(w, Point{area.left, area.top});
  resize_window(w, rect_size(area));
}

void minimize(Window w) {
  if (w->condition == WindowCondition::Minimized) return;
  if (w->condition == WindowCondition::Normal) w->restored_rect = w->rect;
  const Rect area = parent_area(w);
  const int per_row = std::max(1, rect_width(area) / kIconWidth);
  auto slot_left = [&](int index) { return area.left + (index % per_row) * kIconWidth; };
  auto slot_top = [&](int index) {
    return area.bottom - kIconHeight + 1 - (index / per_row) * kIconHeight;
  };
  auto taken = [&](int index) {
    for (Window s : w->parent->children) {
      if (s != w && s->condition == WindowCondition::Minimized && s->rect.left == slot_left(index) &&
          s->rect.top == slot_top(index)) {
        return true;
      }
    }
    return false;
  };
  // The first place no other icon holds: icons restored meanwhile leave gaps.
  int index = 0;
  if (w->parent) {
    while (taken(index)) ++index;
  }
  const int left = slot_left(index);
  const int top = slot_top(index);
  invalidate_window(w);
  w->condition = WindowCondition::Minimized;
  move_window(w, Point{left, top});
  resize_window(w, Size{kIconWidth, kIconHeight});
}

void restore(Window w) {
  if (w->condition == WindowCondition::Normal) return;
  invalidate_window(w);
  w->condition = WindowCondition::Normal;
  const Rect target = w->restored_rect;
  move_window(w, Point{target.left, target.top});
  resize_window(w, rect_size(target));
}

// Where the window can be seen: its parent's client area, or the screen for
// top-level windows and those not clipped to their parent.
Rect shown_area(Window w) {
  if (w->attributes & NOCLIP) return make_rect(0, 0, kit().cols - 1, kit().rows - 1);
  return parent_area(w);
}

// Keep at least a corner of the title line where it can be seen and grabbed.
void move_within_screen(Window w, Point top_left) {
  const Rect area = shown_area(w);
  const Point at{std::clamp(top_left.col, area.left + 1 - rect_width(w->rect),
                            std::max(area.left, area.right)),
                 std::clamp(top_left.row, area.top, std::max(area.top, area.bottom))};
  send_message(w, MSG_MOVE, reinterpret_cast<Param>(&at));
}

// Sizing does not grow the window beyond where it can be seen.
void size_to(Window w, Point bottom_right) {
  const Rect area = shown_area(w);
  int right = std::max(bottom_right.col, w->rect.left + kMinWidth - 1);
  int bottom = std::max(bottom_right.row, w->rect.top + kMinHeight - 1);
  right = std::min(right, std::max(area.right, w->rect.right));
  bottom = std::min(bottom, std::max(area.bottom, w->rect.bottom));
  const Size size{right - w->rect.left + 1, bottom - w->rect.top + 1};
  send_message(w, MSG_SIZE, reinterpret_cast<Param>(&size));
}

// Releases only captures this window holds, so ending its drag cannot take the mouse or keyboard
// from another window.
void end_drag(Window w) {
  KitState& k = kit();
  w->drag_mode = DRAG_NONE;
  if (k.mouse_capture == w) k.mouse_capture = nullptr;
  if (k.keyboard_capture == w) k.keyboard_capture = nullptr;
}

// Does nothing unless the window is in its normal state and has the attribute for the mode.
// Otherwise it takes the keyboard, and the following keys reach keyboard_drag_key through key().
void start_keyboard_drag(Window w, int mode) {
  if (w->condition != WindowCondition::Normal) return;
  if (mode == KEY_MOVE && !(w->attributes & MOVEABLE)) return;
  if (mode == KEY_SIZE && !(w->attributes & SIZEABLE)) return;
  w->drag_mode = mode;
  // Kept so that Esc can put the window back where the drag began.
  w->drag_rect = w->rect;
  kit().keyboard_capture = w;
}

bool keyboard_drag_key(Window w, int key) {
  const Rect& r = w->rect;
  const bool moving = w->drag_mode == KEY_MOVE;
  switch (key) {
    case VK_UP:
      moving ? move_within_screen(w, {r.left, r.top - 1}) : size_to(w, {r.right, r.bottom - 1});
      return true;
    case VK_DOWN:
      moving ? move_within_screen(w, {r.left, r.top + 1}) : size_to(w, {r.right, r.bottom + 1});
      return true;
    case VK_LEFT:
      moving ? move_within_screen(w, {r.left - 1, r.top}) : size_to(w, {r.right - 1, r.bottom});
      return true;
    case VK_RIGHT:
      moving ? move_within_screen(w, {r.left + 1, r.top}) : size_to(w, {r.right + 1, r.bottom});
      return true;
    case VK_ENTER:
      end_drag(w);
      return true;
    case VK_ESC: {
      const Rect back = w->drag_rect;
      end_drag(w);
      const Point at{back.left, back.top};
      const Size size = rect_size(back);
      send_message(w, MSG_MOVE, reinterpret_cast<Param>(&at));
      send_message(w, MSG_SIZE, reinterpret_cast<Param>(&size));
      return true;
    }
    default:
      kit_beep();
      return true;
  }
}

// --- mouse

bool scroll_bar_click(Window w, int col, int row) {
  ScrollBar bar;
  if (vertical_bar(w, &bar) && col == bar.fixed && row >= bar.first && row <= bar.last) {
    if (row == bar.first) send_message(w, MSG_SCROLL, 0, 0);
    else if (row == bar.last) send_message(w, MSG_SCROLL, 1, 0);
    else if (bar.thumb >= 0 && row < bar.thumb) send_message(w, MSG_SCROLLPAGE, 0, 0);
    else if (bar.thumb >= 0 && row > bar.thumb) send_message(w, MSG_SCROLLPAGE, 1, 0);
    invalidate_window(w);
    return true;
  }
  if (horizontal_bar(w, &bar) && row == bar.fixed && col >= bar.first && col <= bar.last) {
    // p2 1: a page (the track) rather than a column (an arrow).
    if (col == bar.first) send_message(w, MSG_HORIZSCROLL, 0, 0);
    else if (col == bar.last) send_message(w, MSG_HORIZSCROLL, 1, 0);
    else if (bar.thumb >= 0 && col < bar.thumb) send_message(w, MSG_HORIZSCROLL, 0, 1);
    else if (bar.thumb >= 0 && col > bar.thumb) send_message(w, MSG_HORIZSCROLL, 1, 1);
    invalidate_window(w);
    return true;
  }
  return false;
}

// Handles a press in a fixed order: focus, title line boxes, start of a move, sizing corner,
// scroll bars. Every path returns true, so a press is used up even when it hits nothing.
bool left_button(Window w, int col, int row) {
  KitState& k = kit();
  // A disabled window swallows the press without taking the focus.
  if (!w->enabled) return true;
  if (!is_ancestor(w, in_focus())) {
    send_message(w, MSG_SETFOCUS, 1, 0);
    // Handlers run by the focus change may destroy the window, so it is checked again before its
    // fields are read.
    if (!window_exists(w)) return true;
  } else {
    bring_to_front(w);
  }
  const Rect& r = w->rect;
  // A single press on an icon only focuses it or brings it forward; double_click restores it.
  if (w->condition == WindowCondition::Minimized) return true;
  if (row == r.top && has_title_line(w)) {
    if ((w->attributes & CONTROLBOX) && col == control_box_col(w)) {
      open_system_menu(w, {control_box_col(w), r.top + 1});
      return true;
    }
    if (w->attributes & MINMAXBOX) {
      if (col == minimize_col(w)) {
        send_message(w, MSG_MINIMIZE, 0, 0);
        return true;
      }
      if (col == maximize_col(w)) {
        send_message(w, w->condition == WindowCondition::Maximized ? MSG_RESTORE_SIZE : MSG_MAXIMIZE,
                     0, 0);
        return true;
      }
    }
    if ((w->attributes & MOVEABLE) && w->condition == WindowCondition::Normal) {
      w->drag_mode = DRAG_MOVE;
      // The grabbed cell's offset is kept so the window does not jump under the mouse: taken at
      // column 14 with left 10 the offset is 4, and a mouse at column 20 puts left at 16.
      w->drag_col = col - r.left;
      w->drag_row = row - r.top;
      // With the mouse captured, moves and the release arrive here even when the pointer has left
      // the window.
      k.mouse_capture = w;
      return true;
    }
  }
  if ((w->attributes & SIZEABLE) && w->condition == WindowCondition::Normal && col == r.right &&
      row == r.bottom) {
    w->drag_mode = DRAG_SIZE;
    k.mouse_capture = w;
    return true;
  }
  scroll_bar_click(w, col, row);
  return true;
}

// The message loop posts a left press ahead of the double click, so only the change of size is
// left to do here.
bool double_click(Window w, int col, int row) {
  (void)col;
  if (w->condition == WindowCondition::Minimized) {
    send_message(w, MSG_RESTORE_SIZE, 0, 0);
    return true;
  }
  if (row == w->rect.top && has_title_line(w) && (w->attributes & MINMAXBOX)) {
    send_message(w, w->condition == WindowCondition::Maximized ? MSG_RESTORE_SIZE : MSG_MAXIMIZE, 0,
                 0);
  }
  return true;
}

bool mouse_moved(Window w, int col, int row) {
  if (w->drag_mode == DRAG_MOVE) {
    move_within_screen(w, {col - w->drag_col, row - w->drag_row});
  } else if (w->drag_mode == DRAG_SIZE) {
    size_to(w, {col, row});
  }
  return true;
}

// --- keyboard

bool key(Window w, int key_code, int modifiers) {
  // A keyboard drag comes before anything else, so F1 or Alt with minus cannot open help or a menu
  // in the middle of it.
  if (w->drag_mode == KEY_MOVE || w->drag_mode == KEY_SIZE) return keyboard_drag_key(w, key_code);
  if (key_code == VK_F1 && modifiers == 0) {
    send_message(w, MSG_COMMAND, ID_HELP, 0);
    return true;
  }
  // The application window is left out, so there this key goes the way of any unused key.
  if (key_code == '-' && modifiers == MOD_ALT && (w->attributes & CONTROLBOX) &&
      w->window_class != APPLICATION) {
    open_system_menu(w, {control_box_col(w), w->rect.top + 1});
    return true;
  }
  if (w->parent && window_exists(w->parent)) {
    // The parent's answer is passed back up. A false from the whole chain matters: after Esc used
    // as Alt, the message loop then sends the key again without Alt.
    return send_message(w->parent, MSG_KEYBOARD, key_code, modifiers);
  }
  return false;
}

// --- commands

}  // namespace

const char* window_help_name(Window window) {
  return window_exists(window) ? window->help_name : nullptr;
}

namespace {

// The window's own name comes before its dialog's; an empty name counts as none.
const char* help_topic(Window w) {
  if (w->help_name && *w->help_name) return w->help_name;
  if (w->dialog && w->dialog->name) return w->dialog->name;
  return nullptr;
}

bool command(Window w, int id, Param p2) {
  switch (id) {
    case ID_HELP:
      if (const char* topic = help_topic(w)) {
        show_help(w, topic);
        return true;
      }
      // Without a topic of its own the request climbs the parents until one has a topic, so help
      // asked on a plain control can show its dialog's page. It returns false when none has.
      if (w->parent && window_exists(w->parent)) {
        return send_message(w->parent, MSG_COMMAND, ID_HELP, p2);
      }
      return false;
    case ID_SYSRESTORE:
      send_message(w, MSG_RESTORE_SIZE, 0, 0);
      return true;
    case ID_SYSMOVE:
      start_keyboard_drag(w, KEY_MOVE);
      return true;
    case ID_SYSSIZE:
      start_keyboard_drag(w, KEY_SIZE);
      return true;
    case ID_SYSMINIMIZE:
      send_message(w, MSG_MINIMIZE, 0, 0);
      return true;
    case ID_SYSMAXIMIZE:
      send_message(w, MSG_MAXIMIZE, 0, 0);
      return true;
    case ID_SYSCLOSE:
      // Closing is posted, while the other system commands are sent, so the window is not
      // destroyed beneath the code still handling this command.
      post_message(w, MSG_CLOSE, 0, 0);
      return true;
    default:
      return false;
  }
}

void hide(Window w) {
  // Hiding a hidden window must not disturb the focus again.
  if (!w->visible) return;
  // The area is marked for repaint while the window still counts as visible; the focus is dropped
  // after it no longer does.
  invalidate_window(w);
  w->visible = false;
  forget_focus(w);
}

}  // namespace

int normal_proc(Window window, int message, Param p1, Param p2) {
  Window w = window;
  if (!window_exists(w)) return 0;
  KitState& k = kit();
  switch (message) {
    case MSG_CREATE:
      return true;
    case MSG_SHOW:
      w->visible = true;
      invalidate_window(w);
      return true;
    case MSG_HIDE:
      hide(w);
      return true;
    case MSG_PAINT:
      fill_rect(client_rect(w), ' ', window_color(w, STD_COLOR));
      return true;
    case MSG_BORDER:
      draw_border(w);
      return true;
    case MSG_TITLE:
      if (has_title_line(w)) draw_title_line(w);
      return true;
    case MSG_SETFOCUS:
      if (p1) {
        change_focus(w);
      } else {
        invalidate_window(w);
      }
      return true;
    case MSG_KEYBOARD:
      return key(w, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_LEFT_BUTTON:
      return left_button(w, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_DOUBLE_CLICK:
      return double_click(w, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_MOUSE_MOVED:
      return mouse_moved(w, static_cast<int>(p1), static_cast<int>(p2));
    case MSG_BUTTON_RELEASED:
      if (w->drag_mode == DRAG_MOVE || w->drag_mode == DRAG_SIZE) end_drag(w);
      return true;
    case MSG_MOVE:
      if (!p1) return false;
      move_window(w, *reinterpret_cast<const Point*>(p1));
      return true;
    case MSG_SIZE: {
      if (!p1) return false;
      resize_window(w, *reinterpret_cast<const Size*>(p1));
      // Maximised children follow their parent's new client area.
      const std::vector<Window> children = w->children;
      for (Window c : children) {
        if (window_exists(c) && c->condition == WindowCondition::Maximized) {
          c->condition = WindowCondition::Normal;
          const Rect saved = c->restored_rect;
          maximize(c);
          c->restored_rect = saved;
        }
      }
      return true;
    }
    case MSG_MAXIMIZE:
      maximize(w);
      return true;
    case MSG_MINIMIZE:
      minimize(w);
      return true;
    case MSG_RESTORE_SIZE:
      restore(w);
      return true;
    case MSG_REDRAW_FRAME:
      invalidate_window(w);
      return true;
    case MSG_SETTITLE:
      set_window_title(w, reinterpret_cast<const char*>(p1));
      return true;
    case MSG_CLOSE:
      destroy_window(w);
      return true;
    case MSG_QUERY_CLOSE:
      return true;  // nothing to ask
    case MSG_COMMAND:
      return command(w, static_cast<int>(p1), p2);
    case MSG_STATUSTEXT:
      if (w->parent && window_exists(w->parent)) {
        return send_message(w->parent, MSG_STATUSTEXT, p1, p2);
      }
      return false;
    case MSG_CAPTURE_MOUSE:
      if (p1) k.mouse_capture = w;
      else if (k.mouse_capture == w) k.mouse_capture = nullptr;
      return true;
    case MSG_CAPTURE_KEYBOARD:
      if (p1) k.keyboard_capture = w;
      else if (k.keyboard_capture == w) k.keyboard_capture = nullptr;
      return true;
    case MSG_SETTEXT:
      w->text = p1 ? reinterpret_cast<const char*>(p1) : "";
      invalidate_window(w);
      return true;
    case MSG_ENABLE:
      w->enabled = p1 != 0;
      invalidate_window(w);
      return true;
    case MSG_CURSOR_SHAPE:
      k.insert_cursor = p1 != 0;
      k.flush_needed = true;
      return true;
    case MSG_SYSTEM_MENU:
      if (w->attributes & CONTROLBOX) open_system_menu(w, {control_box_col(w), w->rect.top + 1});
      return true;
    default:
      return false;
  }
}
