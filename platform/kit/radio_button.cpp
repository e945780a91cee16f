// The RADIOBUTTON class: "(*)" when on. Pushing one turns the others of its
// group off. A group is the radio buttons inside the same BOX frame or,
// outside any frame, a run of radio buttons in template order (their labels
// may stand between them).
#include <algorithm>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

// Edges count as inside, so a rect that shares a border with the outer one, or equals it, passes.
bool inside(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Looks only at siblings, and the first BOX in child order that holds the whole rect wins,
// whatever its size. With no parent or no such BOX the result is null, which radio_group takes as
// outside any frame.
Window enclosing_box(Window radio) {
  if (!radio->parent) return nullptr;
  for (Window sibling : radio->parent->children) {
    if (sibling != radio && is_derived_from(sibling, BOX) && inside(sibling->rect, radio->rect)) {
      return sibling;
    }
  }
  return nullptr;
}

std::vector<Window> radio_group(Window radio) {
  std::vector<Window> group;
  // The existence test must come first, because the parent is read through the window. A window
  // that is gone or has no parent forms a group of one.
  if (!window_exists(radio) || !radio->parent) return {radio};
  Window box = enclosing_box(radio);
  if (box) {
    for (Window sibling : radio->parent->children) {
      if (is_derived_from(sibling, RADIOBUTTON) && enclosing_box(sibling) == box) {
        group.push_back(sibling);
      }
    }
    return group;
  }
  // With children A, label, B, button, C (A, B and C unframed radio buttons), asking for C gathers
  // A and B, drops them at the button and returns C alone; asking for A stops at the button with A
  // and B.
  std::vector<Window> run;
  bool found = false;
  for (Window sibling : radio->parent->children) {
    // A framed radio button is not free and is no label either, so it splits a run just as another
    // control would.
    const bool free_radio = is_derived_from(sibling, RADIOBUTTON) && !enclosing_box(sibling);
    if (free_radio) {
      run.push_back(sibling);
      if (sibling == radio) found = true;
    } else if (!is_derived_from(sibling, TEXT)) {
      if (found) break;
      run.clear();
    }
  }
  return run;
}

}  // namespace

// Only members whose state changes are repainted, so pushing the button that is already on, with
// the others off, redraws nothing.
void push_radio(Window radio) {
  if (!window_exists(radio)) return;
  for (Window member : radio_group(radio)) {
    const bool on = member == radio;
    if (member->checked != on) {
      member->checked = on;
      invalidate_window(member);
    }
  }
}

int radiobutton_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT: {
      const Rect client = client_rect(window);
      const std::uint8_t attr = window_color(window, in_focus() == window ? SELECT_COLOR : STD_COLOR);
      fill_rect(client, ' ', attr);
      write_text({client.left, client.top}, window->checked ? "(*)" : "( )", attr, rect_width(client));
      return true;
    }
    case MSG_SETCHECK:
      // Setting goes through the group, while clearing touches this button alone and can leave the
      // group with none on.
      if (p1) {
        push_radio(window);
      } else {
        window->checked = false;
        invalidate_window(window);
      }
      return true;
    case MSG_GETCHECK:
      return window->checked;
    case MSG_KEYBOARD:
      if (p1 == ' ' && p2 == 0) {
        push_radio(window);
        return true;
      }
      if ((p1 == VK_UP || p1 == VK_DOWN || p1 == VK_LEFT || p1 == VK_RIGHT) && p2 == 0) {
        // The arrows move to the neighbour in the group and push it.
        const std::vector<Window> group = radio_group(window);
        const auto it = std::find(group.begin(), group.end(), window);
        // With no neighbour to move to, the key is still used up.
        if (it == group.end() || group.size() < 2) return true;
        const std::size_t at = static_cast<std::size_t>(it - group.begin());
        const bool forward = p1 == VK_DOWN || p1 == VK_RIGHT;
        // Stepping back adds size - 1 because the index is unsigned and must not drop below zero:
        // in a group of three, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 =
        // 0.
        Window next = group[(at + (forward ? 1 : group.size() - 1)) % group.size()];
        focus_control(next);
        push_radio(next);
        return true;
      }
      break;
    case MSG_LEFT_BUTTON:
      focus_control(window);
      push_radio(window);
      return true;
    case MSG_DOUBLE_CLICK:
      return true;
    default:
      break;
  }
  return base_window_proc(RADIOBUTTON, window, message, p1, p2);
}
