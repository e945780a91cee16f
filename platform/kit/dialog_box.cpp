// Running dialogs from templates: creation, the modal loop, ending, the tab
// order and shortcut letters of their controls.
#include <algorithm>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// Centred, or where the template says; a dialog larger than the screen keeps
// its size (its controls stand where the template puts them) and starts at
// the screen's corner, moving as the focus goes to controls beyond the edge.
Rect dialog_rect(const DialogTemplate& t) {
  const int rows = screen_rows();
  const int cols = screen_cols();
  const int height = std::max(t.size.rows, 3);
  const int width = std::max(t.size.cols, 3);
  int left = t.at.col;
  int top = t.at.row;
  if (left < 0) left = std::max(0, (cols - width) / 2);
  if (top < 0) top = std::max(0, (rows - height) / 2);
  return make_rect(left, top, left + width - 1, top + height - 1);
}

// One axis of a dialog's placement: a span of cells and the screen's last
// cell along it.
struct Span {
  int first, last;
};

bool cut_by_edge(Span s, int shift, int limit) {
  const int first = s.first + shift, last = s.last + shift;
  return (first < 0 && last >= 0) || (first <= limit && last > limit);
}

// The shift nearest to want, from lo to hi, at which the screen's edges cut
// none of the buttons (a button half shown reads as another word: "Cance");
// want itself where every shift cuts one.
int shift_keeping_buttons_whole(const std::vector<Span>& buttons, int want, int lo, int hi,
                                int limit) {
  auto whole = [&](int shift) {
    return std::none_of(buttons.begin(), buttons.end(),
                        [&](Span b) { return cut_by_edge(b, shift, limit); });
  };
  for (int step = 0; want - step >= lo || want + step <= hi; ++step) {
    if (want - step >= lo && want - step <= hi && whole(want - step)) return want - step;
    if (want + step <= hi && want + step >= lo && whole(want + step)) return want + step;
  }
  return want;
}

// The shift along one axis that shows the control whole (its start, when it
// is longer than the screen), as small as it can be; a dialog longer than
// the screen moves on, within that, until no button is cut.
int shift_into_view(Window dialog, Span control, Span dialog_span, int limit, bool horizontal) {
  int lo = -control.first, hi = limit - control.last;
  if (lo > hi) hi = lo;  // longer than the screen: its start shows
  const int want = std::clamp(0, lo, hi);
  if (dialog_span.last - dialog_span.first <= limit) return want;
  std::vector<Span> buttons;
  for (Window child : dialog->children) {
    if (!child->visible || !is_derived_from(child, BUTTON)) continue;
    const Rect& r = child->rect;
    buttons.push_back(horizontal ? Span{r.left, r.right} : Span{r.top, r.bottom});
  }
  return shift_keeping_buttons_whole(buttons, want, lo, hi, limit);
}

// Moves the dialog just far enough that the control can be seen whole, as
// far as it fits on the screen.
void bring_into_view(Window dialog, Window control) {
  if (!window_exists(dialog) || !window_exists(control)) return;
  const Rect c = control->rect;
  const Rect d = dialog->rect;
  const int dx = shift_into_view(dialog, {c.left, c.right}, {d.left, d.right}, screen_cols() - 1, true);
  const int dy = shift_into_view(dialog, {c.top, c.bottom}, {d.top, d.bottom}, screen_rows() - 1, false);
  if (dx == 0 && dy == 0) return;
  const Point at{dialog->rect.left + dx, dialog->rect.top + dy};
  send_message(dialog, MSG_MOVE, reinterpret_cast<Param>(&at));
}

}  // namespace

DialogTemplate*& pending_dialog_template() {
  static DialogTemplate* pending = nullptr;
  return pending;
}

namespace {

bool is_dialog(Window window) { return window_exists(window) && is_derived_from(window, DIALOG); }

}  // namespace

Window dialog_of(Window control) {
  if (!window_exists(control) || !control->control) return nullptr;
  Window parent = control->parent;
  return is_dialog(parent) ? parent : nullptr;
}

bool is_dialog_control(Window window) {
  return window_exists(window) && window->control;
}

const char* dialog_name(Window dialog) {
  return window_exists(dialog) && dialog->dialog ? dialog->dialog->name : nullptr;
}

void set_window_modal(Window dialog, bool modal) {
  if (window_exists(dialog)) dialog->modal = modal;
}

int control_id(Window control) {
  return window_exists(control) && control->control ? control->control->command : 0;
}

void notify_dialog(Window control, int code) {
  Window dialog = dialog_of(control);
  if (dialog) send_message(dialog, MSG_COMMAND, control_id(control), code);
}

void press_button(Window button) {
  if (!window_exists(button) || !button->enabled) return;
  Window dialog = dialog_of(button);
  const int id = control_id(button);
  // The command may close the dialog and this button with it.
  if (dialog) send_message(dialog, MSG_COMMAND, id, 0);
}

int dialog_control_proc(Window control, int message, Param p1, Param p2) {
  if (message != MSG_SETFOCUS) return default_window_proc(control, message, p1, p2);
  Window dialog = dialog_of(control);
  const int id = control_id(control);
  if (p1) {
    const bool had = in_focus() == control;
    const int result = default_window_proc(control, message, p1, p2);
    if (!had && in_focus() == control && window_exists(dialog)) {
      dialog->focus_control = control;
      bring_into_view(dialog, control);
      send_message(dialog, MSG_COMMAND, id, MSG_CONTROL_FOCUS);
    }
    return result;
  }
  const int result = default_window_proc(control, message, p1, p2);
  if (window_exists(dialog)) send_message(dialog, MSG_COMMAND, id, MSG_CONTROL_FOCUS_LOST);
  return result;
}

// --- tab order and shortcuts

bool control_takes_focus(Window control) {
  if (!window_exists(control) || !control->control || !control->visible) return false;
  const int c = control->window_class;
  if (is_derived_from(control, TEXT) || is_derived_from(control, BOX)) return false;
  if (c == NORMAL) return false;
  return control->enabled;
}

Window first_tab_control(Window dialog) {
  if (!window_exists(dialog)) return nullptr;
  for (Window child : dialog->children) {
    if (control_takes_focus(child)) return child;
  }
  return nullptr;
}

Window next_tab_control(Window dialog, Window from, bool forward) {
  if (!window_exists(dialog)) return nullptr;
  std::vector<Window> order;
  for (Window child : dialog->children) {
    if (control_takes_focus(child) || child == from) order.push_back(child);
  }
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), from);
  const int n = static_cast<int>(order.size());
  int index = it == order.end() ? (forward ? -1 : 0) : static_cast<int>(it - order.begin());
  for (int step = 0; step < n; ++step) {
    index = (index + (forward ? 1 : -1) + n) % n;
    if (control_takes_focus(order[index])) return order[index];
  }
  return nullptr;
}

int key_letter(int key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  return 0;
}

bool is_plain_letter_key(int key, int modifiers) {
  return (modifiers & (MOD_ALT | MOD_CTRL)) == 0 && key_letter(key) != 0;
}

Window shortcut_control(Window dialog, int letter) {
  if (!window_exists(dialog) || letter == 0) return nullptr;
  for (Window child : dialog->children) {
    if (!child->control || !child->visible) continue;
    const char* text = child->control->text;
    if (is_derived_from(child, TEXT)) {
      // The label's own text may have been replaced at run time.
      if (shortcut_letter(child->text.c_str()) != letter) continue;
      const int id = child->control->command;
      if (id == 0) continue;
      for (Window target : dialog->children) {
        if (target != child && target->control && target->control->command == id &&
            control_takes_focus(target)) {
          return target;
        }
      }
      continue;
    }
    if (!control_takes_focus(child)) continue;
    if (shortcut_letter(child->text.c_str()) == letter ||
        (text && child->text.empty() && shortcut_letter(text) == letter)) {
      return child;
    }
  }
  return nullptr;
}

void focus_control(Window control) {
  if (!window_exists(control)) return;
  if (in_focus() != control) send_message(control, MSG_SETFOCUS, 1, 0);
}

void activate_shortcut(Window control) {
  if (!window_exists(control)) return;
  focus_control(control);
  if (!window_exists(control)) return;
  if (is_derived_from(control, BUTTON)) {
    press_button(control);
  } else if (is_derived_from(control, CHECKBOX)) {
    send_message(control, MSG_SETCHECK, !control->checked, 0);
  } else if (is_derived_from(control, RADIOBUTTON)) {
    send_message(control, MSG_SETCHECK, 1, 0);  // on, and the rest of its group off
  }
}

// --- creating and running

DialogRun run_dialog(Window parent, DialogTemplate* dialog, bool modal, WindowProc proc,
                     int window_class, std::shared_ptr<DialogTemplate> own, bool take_focus) {
  DialogRun run;
  if (!dialog) return run;
  if (window_class < 0 || window_class >= CLASS_TABLE_SIZE || !kit_class_name(window_class)) {
    window_class = DIALOG;
  }
  if (parent && !window_exists(parent)) parent = nullptr;
  const Rect r = dialog_rect(*dialog);
  // The dialog's class behaviour builds the controls on MSG_CREATE from the
  // template it finds here.
  pending_dialog_template() = dialog;
  Window w = create_window(window_class, dialog->title, Point{r.left, r.top}, rect_size(r), dialog,
                           parent, proc, 0);
  pending_dialog_template() = nullptr;
  if (!w) return run;
  w->owned_dialog = std::move(own);
  set_window_modal(w, modal);
  w->no_focus = !take_focus;
  if (!w->dialog) w->dialog = dialog;
  run.dialog = w;
  post_message(w, MSG_INIT_DIALOG, 0, 0);
  if (take_focus) {
    Window first = first_tab_control(w);
    send_message(first ? first : w, MSG_SETFOCUS, 1, 0);
  } else {
    bring_to_front(w);
  }
  invalidate_window(w);
  if (!modal) return run;

  int outcome = -1;  // outlives the window: a closed dialog's record may be freed
  w->modal_outcome = &outcome;
  while (window_exists(w) && !w->dialog_ended) {
    if (!dispatch_messages()) break;
    const KitState& k = kit();
    if (k.seams.modal_idle && window_exists(w) && !w->dialog_ended && k.queue.empty()) {
      k.seams.modal_idle(w);
    }
  }
  if (window_exists(w)) {
    // Ended by end_dialog while the loop ran: the window goes now.
    w->modal_outcome = nullptr;
    send_message(w, MSG_CLOSE, 0, 0);
    if (window_exists(w)) destroy_window(w);
  }
  run.ok = outcome == 1;
  // The caller may work a while before the loop draws again (a save after
  // its dialog): take the dialog off the screen now.
  update_screen();
  return run;
}

bool dialog_box(Window parent, DialogTemplate* dialog, bool modal, WindowProc proc,
                int window_class, Window* created) {
  DialogRun run = run_dialog(parent, dialog, modal, proc, window_class, nullptr, true);
  if (created) *created = run.dialog;
  return modal ? run.ok : run.dialog != nullptr;
}

void end_dialog(Window dialog, bool ok) {
  if (!window_exists(dialog)) return;
  dialog->dialog_result = ok;
  if (dialog->dialog_ended) return;
  dialog->dialog_ended = true;
  if (dialog->modal_outcome) *dialog->modal_outcome = ok ? 1 : 0;
  if (!dialog->modal) {
    send_message(dialog, MSG_CLOSE, 0, 0);
  } else {
    // Wake the loop even when nothing else is queued.
    post_message(dialog, MSG_END_DIALOG, ok, 0);
  }
}

int default_dialog_proc(Window dialog, int message, Param p1, Param p2) {
  return default_window_proc(dialog, message, p1, p2);
}
