// The input focus and the stacking order of windows.
#include <algorithm>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

constexpr std::size_t kFocusHistoryLimit = 64;

// A window inside a closing one counts as closing too, so the walk covers the window itself and
// its whole parent chain.
bool closing(Window window) {
  for (Window w = window; w; w = w->parent) {
    if (w->condition == WindowCondition::Closing) return true;
  }
  return false;
}

// Visibility is checked up the parent chain because a window whose own flag is set is still off
// screen when an ancestor is hidden.
bool can_take_focus(Window window) {
  if (!window_exists(window) || closing(window)) return false;
  for (Window w = window; w; w = w->parent) {
    if (!w->visible) return false;
  }
  return true;
}

// Children are tried before the window's own rectangle is tested, because a NOCLIP child is cut
// only by the screen and may be hit outside its parent. Other children are cut to the parent's
// client area: with client columns 10 to 30, a child spanning 25 to 40 is not hit at column 35. A
// minimized window answers for itself alone.
Window hit(Window window, const Rect& clip, int col, int row) {
  if (!window->visible) return nullptr;
  const Rect screen = make_rect(0, 0, kit().cols - 1, kit().rows - 1);
  const Rect visible = intersect_rects(window->rect, (window->attributes & NOCLIP) ? screen : clip);
  if (window->condition != WindowCondition::Minimized) {
    const Rect inner = intersect_rects(client_rect(window), visible);
    for (auto it = window->z_order.rbegin(); it != window->z_order.rend(); ++it) {
      if (Window found = hit(*it, inner, col, row)) return found;
    }
  }
  return rect_contains(visible, {col, row}) ? window : nullptr;
}

void collect_modal(Window window, Window* found) {
  const DialogState* dialog = find_class_state<DialogState>(window);
  if (dialog && dialog->modal && !dialog->ended && window->visible) *found = window;
  for (Window child : window->z_order) collect_modal(child, found);
}

}  // namespace

void bring_to_front(Window window) {
  for (Window w = window; window_exists(w); w = w->parent) {
    // The application is the desktop: parentless windows always lie above it.
    if (w == kit().application) break;
    std::vector<Window>& list = sibling_list(w);
    auto it = std::find(list.begin(), list.end(), w);
    if (it != list.end() && it + 1 != list.end()) {
      list.erase(it);
      list.push_back(w);
      invalidate_window(w);
    }
  }
}

void change_focus(Window window) {
  KitState& k = kit();
  if (!window_exists(window) || closing(window)) return;
  bring_to_front(window);
  // The raise comes before this test, so a window that already has the focus still comes to the
  // front.
  if (window == k.focus) return;
  Window old = in_focus();
  // Set before the old window is told of its loss, so k.focus already names the new window while
  // that message is handled.
  k.focus = window;
  auto& history = k.focus_history;
  history.erase(std::remove(history.begin(), history.end(), window), history.end());
  if (old) {
    history.erase(std::remove(history.begin(), history.end(), old), history.end());
    history.push_back(old);
    if (history.size() > kFocusHistoryLimit) history.erase(history.begin());
  }
  // Each ancestor remembers which of its children holds the focus; the menu
  // bar and status bar never count as a document of the application.
  for (Window c = window; c->parent; c = c->parent) {
    if (c->window_class == MENUBAR || c->window_class == STATUSBAR) continue;
    c->parent->last_focus_child = c;
  }
  invalidate_window(window);
  // A window's frame shows whether the focus is inside it: redraw the
  // ancestors that the focus entered or left, not only the two windows (with
  // no old focus, a focused window has just closed).
  for (Window a = window->parent; a; a = a->parent) {
    if (!old || !is_ancestor(a, old)) invalidate_window(a);
  }
  if (old) {
    invalidate_window(old);
    for (Window a = old->parent; a; a = a->parent) {
      if (!is_ancestor(a, window)) invalidate_window(a);
    }
    send_message(old, MSG_SETFOCUS, 0, 0);
  }
}

void forget_focus(Window window) {
  KitState& k = kit();
  auto& history = k.focus_history;
  history.erase(std::remove(history.begin(), history.end(), window), history.end());
  if (!k.focus || !is_ancestor(window, k.focus)) return;
  // Cleared first so that the window losing the focus here is not put back into the history as the
  // old focus.
  k.focus = nullptr;
  Window next = nullptr;
  // Candidates are taken newest first, and rejected ones are dropped for good. With A, B, C in the
  // history and C hidden, C is discarded, B is chosen and A stays for later.
  while (!history.empty()) {
    Window candidate = history.back();
    history.pop_back();
    if (can_take_focus(candidate) && !is_ancestor(window, candidate)) {
      next = candidate;
      break;
    }
  }
  if (!next) {
    for (Window p = window->parent; p; p = p->parent) {
      if (can_take_focus(p)) {
        next = p;
        break;
      }
    }
  }
  if (!next && can_take_focus(k.application) && k.application != window) next = k.application;
  if (next) send_message(next, MSG_SETFOCUS, 1, 0);
}

Window window_at(Point cell) {
  const int col = cell.col, row = cell.row;
  const KitState& k = kit();
  const Rect screen = make_rect(0, 0, k.cols - 1, k.rows - 1);
  // The end of the list is the top of the stack, so the search runs backwards and the first hit is
  // the uppermost window.
  for (auto it = k.top_level.rbegin(); it != k.top_level.rend(); ++it) {
    if (Window found = hit(*it, screen, col, row)) return found;
  }
  return nullptr;
}

Window visible_root_modal() {
  Window found = nullptr;
  for (Window w : kit().top_level) collect_modal(w, &found);
  return found;
}
