// The message loop: input from the backend becomes queued messages, queued
// messages are delivered one at a time, then the screen is composed and shown.
//
// dispatch_messages() may be called from inside a message (a modal dialog runs
// its own loop); every queued message is taken off the queue before it is
// delivered, so nested loops simply share the queue.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kDoubleClickMs = 300;
constexpr int kMaxEventsPerCall = 256;
constexpr std::size_t kMaxTypedPerCall = 65536;  // keys of typed runs gathered per call

struct DepthGuard {
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  int& depth_;
};

void post_input(int message, Param p1, Param p2, Route route, Point cell = {}) {
  QueuedMessage m;
  m.message = message;
  m.p1 = p1;
  m.p2 = p2;
  m.route = route;
  m.cell = cell;
  kit().queue.push_back(m);
}

void post_mouse(int message, const InputEvent& ev) {
  post_input(message, ev.cell.col, ev.cell.row, Route::Mouse, ev.cell);
}

std::int64_t now_ms() {
  const KitState& k = kit();
  return k.backend.now_ms ? k.backend.now_ms(k.backend.context) : 0;
}

void convert_mouse(const InputEvent& ev) {
  KitState& k = kit();
  switch (ev.action) {
    case MouseAction::Press:
      if (ev.button == 3 || ev.button == 4) {  // wheel: a line up or down
        post_input(MSG_SCROLL, ev.button == 4 ? 1 : 0, 0, Route::Mouse, ev.cell);
        return;
      }
      if (ev.button == 2) {
        post_mouse(MSG_RIGHT_BUTTON, ev);
        return;
      }
      post_mouse(MSG_LEFT_BUTTON, ev);
      {
        const std::int64_t now = now_ms();
        if (now - k.last_press_ms <= kDoubleClickMs && k.last_press_cell == ev.cell) {
          post_mouse(MSG_DOUBLE_CLICK, ev);
          k.last_press_ms = -1000000;
        } else {
          k.last_press_ms = now;
          k.last_press_cell = ev.cell;
        }
      }
      return;
    case MouseAction::DoubleClick:
      post_mouse(MSG_LEFT_BUTTON, ev);
      post_mouse(MSG_DOUBLE_CLICK, ev);
      k.last_press_ms = -1000000;
      return;
    case MouseAction::Release:
      post_mouse(MSG_BUTTON_RELEASED, ev);
      return;
    case MouseAction::Move:
      post_mouse(MSG_MOUSE_MOVED, ev);
      return;
  }
}

// A key after Esc-as-Alt, as a terminal with Meta would have sent it:
// letters upper case (Shift for a capital), the modifier added.
void add_alt(Param* key, Param* modifiers) {
  if (*key >= 'a' && *key <= 'z') {
    *key -= 'a' - 'A';
  } else if (*key >= 'A' && *key <= 'Z') {
    *modifiers |= MOD_SHIFT;
  }
  *modifiers |= MOD_ALT;
}

// A key that types itself in an edit box: a character, or Enter (a line end).
char typed_code(const InputEvent& ev) {
  if (ev.type != InputType::Key || ev.modifiers != 0) return 0;
  if (ev.key == VK_ENTER) return '\n';
  return ev.key >= 0x20 && ev.key <= 0xFF ? static_cast<char>(ev.key) : 0;
}

// The key a typed code came as (typed_code's inverse).
Param key_of_typed(char code) {
  return code == '\n' ? Param{VK_ENTER} : Param{static_cast<unsigned char>(code)};
}

// Keys typed one after another, with nothing else between them, queue as one
// run: an edit box types the run as one edit (a paste the terminal sends as
// keys costs one change, not one per key). A key on its own stays a key.
// queued_run: whether the back of the queue is a key or run this call queued.
void post_typed(char code, bool queued_run) {
  KitState& k = kit();
  if (!queued_run) {
    post_input(MSG_KEYBOARD, key_of_typed(code), 0, Route::Focus);
    k.queue.back().typed.assign(1, code);
    return;
  }
  QueuedMessage& run = k.queue.back();
  run.message = MSG_TYPED_TEXT;
  run.p1 = run.p2 = 0;
  run.typed += code;
}

void collect_input(int wait_ms) {
  KitState& k = kit();
  InputEvent ev;
  std::size_t typed = 0;
  bool in_run = false;  // the last thing queued is a typed key or run
  for (int count = 0; count < kMaxEventsPerCall;) {
    ev = InputEvent{};
    const bool first = count == 0 && typed == 0;
    if (!k.backend.poll_event(k.backend.context, &ev, first ? wait_ms : 0)) break;
    // Too small, nothing can be seen: keys, clicks and pastes would act blindly.
    if (k.too_small && ev.type != InputType::Resize) {
      ++count;
      continue;
    }
    // A window that captures the keyboard (a keyboard test, moving a window)
    // takes every key as it came.
    const bool runs = typed < kMaxTypedPerCall && !window_exists(k.keyboard_capture);
    if (char code = typed_code(ev); code != 0 && runs) {
      if (!in_run) class_hooks_input_arrived();
      post_typed(code, in_run);
      if (!in_run) k.queue.back().key_bytes = std::move(ev.bytes);
      in_run = true;
      ++typed;
      continue;
    }
    in_run = false;
    ++count;
    switch (ev.type) {
      case InputType::Key:
        class_hooks_input_arrived();
        post_input(MSG_KEYBOARD, ev.key, ev.modifiers, Route::Focus);
        k.queue.back().key_bytes = std::move(ev.bytes);
        break;
      case InputType::Mouse:
        if (ev.action == MouseAction::Press) class_hooks_input_arrived();
        convert_mouse(ev);
        break;
      case InputType::Resize:
        relayout_screen(k.backend.size(k.backend.context));
        break;
      case InputType::Paste: {
        auto pasted = std::make_shared<const PastedText>(PastedText{std::move(ev.text), ev.cut_short});
        post_input(MSG_PASTE_TEXT, reinterpret_cast<Param>(pasted.get()), 0, Route::Focus);
        k.queue.back().pasted = std::move(pasted);
        break;
      }
      case InputType::None:
        break;
    }
  }
}

void fire_timers() {
  KitState& k = kit();
  const std::int64_t now = now_ms();
  for (Window w : k.live) {
    if (w->timer_period_ms > 0 && now >= w->timer_next_ms) {
      w->timer_next_ms = now + w->timer_period_ms;
      post_message(w, MSG_TIMER, 0, 0);
    }
  }
}

// How long the idle loop may wait for input: until the next timer is due, or
// without end (-1) when no window has a timer, so an idle editor costs no
// wake-ups.
int idle_wait_ms() {
  const KitState& k = kit();
  const std::int64_t now = now_ms();
  std::int64_t wait = -1;
  for (Window w : k.live) {
    if (w->timer_period_ms <= 0) continue;
    const std::int64_t due = std::max<std::int64_t>(w->timer_next_ms - now, 0);
    if (wait < 0 || due < wait) wait = due;
  }
  return static_cast<int>(std::min<std::int64_t>(wait, 1 << 30));
}

// Popup menus opened from inside a modal dialog (its system menu) belong to it.
bool belongs_to_modal(Window modal, Window window) {
  for (Window w = window; w; w = w->menu_owner ? w->menu_owner : w->menu_target) {
    if (is_ancestor(modal, w)) return true;
    if (!w->menu_owner && !w->menu_target) break;
  }
  return false;
}

Window mouse_target(const QueuedMessage& m) {
  KitState& k = kit();
  Window modal = visible_root_modal();
  // A capture from behind a modal window (an open menu that asked for help)
  // does not take the modal window's clicks.
  if (window_exists(k.mouse_capture) && (!modal || belongs_to_modal(modal, k.mouse_capture))) {
    return k.mouse_capture;
  }
  switch (m.message) {
    case MSG_LEFT_BUTTON:
    case MSG_RIGHT_BUTTON:
    case MSG_DOUBLE_CLICK:
    case MSG_SCROLL: {
      Window w = window_at(m.cell);
      if (w && modal && !belongs_to_modal(modal, w)) {
        if (m.message == MSG_LEFT_BUTTON) kit_beep();
        return nullptr;
      }
      if (m.message == MSG_LEFT_BUTTON || m.message == MSG_RIGHT_BUTTON) k.mouse_target = w;
      return w;
    }
    default:
      return window_exists(k.mouse_target) ? k.mouse_target : nullptr;
  }
}

// A window that opened while a modal dialog ran (a menu command typed ahead
// of the key that opened the dialog) may hold the focus; keys still go to the
// modal dialog, which gets the focus back, as its clicks do.
Window modal_key_target(Window target) {
  Window modal = visible_root_modal();
  if (!modal || belongs_to_modal(modal, target)) return target;
  Window inner = modal;
  while (window_exists(inner->last_focus_child) && inner->last_focus_child->visible) {
    inner = inner->last_focus_child;
  }
  send_message(inner, MSG_SETFOCUS, 1, 0);
  Window now = in_focus();
  return now && belongs_to_modal(modal, now) ? now : modal;
}

// A window behind a running modal dialog that holds the keyboard (a move or
// size begun from its system menu, a press never released) lets go: the
// dialog's keys are the dialog's. The window stays where the move left it.
void drop_capture_behind_modal() {
  KitState& k = kit();
  Window held = k.keyboard_capture;
  if (!window_exists(held)) return;
  Window modal = visible_root_modal();
  if (!modal || belongs_to_modal(modal, held)) return;
  held->drag_mode = 0;
  k.keyboard_capture = nullptr;
  if (k.mouse_capture == held) k.mouse_capture = nullptr;
  invalidate_window(held);
}

// One key of a typed run as the key message it came as; only the run's
// first key knows the bytes the terminal sent.
QueuedMessage typed_key(const QueuedMessage& run, char code, bool first) {
  QueuedMessage key = run;
  key.typed.clear();
  if (!first) key.key_bytes.clear();
  key.message = MSG_KEYBOARD;
  key.p1 = key_of_typed(code);
  key.p2 = 0;
  return key;
}

// Puts the run's key at index, then the keys after it as a run, at the front
// of the queue; returns how many messages it put there.
std::size_t put_back_from(const QueuedMessage& run, std::size_t index) {
  KitState& k = kit();
  QueuedMessage rest = run;
  rest.typed.erase(0, index + 1);
  rest.key_bytes.clear();
  std::size_t put_back = 0;
  if (!rest.typed.empty()) {
    k.queue.push_front(std::move(rest));
    ++put_back;
  }
  k.queue.push_front(typed_key(run, run.typed[index], index == 0));
  return put_back + 1;
}

// A typed run goes to an edit box as one text. Anywhere else (a list, a
// button, a menu) its keys go back to the front of the queue one by one, as
// they came. A one-line field takes the keys before the first Enter; the
// Enter and the rest of the run follow.
// Returns how many messages it put back at the front of the queue.
std::size_t deliver_typed(const QueuedMessage& m, Window target) {
  KitState& k = kit();
  const bool typing_box = target->window_class == EDITBOX && target->drag_mode == 0;
  if (!typing_box) {
    for (std::size_t i = m.typed.size(); i-- > 0;) k.queue.push_front(typed_key(m, m.typed[i], i == 0));
    return m.typed.size();
  }
  std::size_t taken = (target->attributes & MULTILINE) ? std::string::npos : m.typed.find('\n');
  if (taken == std::string::npos) taken = m.typed.size();
  const std::size_t put_back = taken < m.typed.size() ? put_back_from(m, taken) : 0;
  if (taken > 0) {
    send_message(target, MSG_TYPED_TEXT, reinterpret_cast<Param>(m.typed.data()),
                 static_cast<Param>(taken));
  }
  return put_back;
}

// Returns how many messages it put back at the front of the queue, to be
// delivered in the same turn.
std::size_t deliver(const QueuedMessage& m) {
  KitState& k = kit();
  if (m.message == MSG_STOP) {
    k.stopped = true;
    if (window_exists(m.window)) send_message(m.window, MSG_STOP, m.p1, m.p2);
    return 0;
  }
  if (m.message == MSG_TYPED_TEXT && (k.esc_means_alt || k.calculator_prefix)) {
    // The first key of the run completes Esc or the calculator prefix: it
    // goes as a key of its own, the rest as a run.
    return put_back_from(m, 0);
  }
  Window target = nullptr;
  Param p1 = m.p1, p2 = m.p2;
  bool alt_from_esc = false;
  if (m.route == Route::Focus && m.message == MSG_KEYBOARD && k.esc_means_alt) {
    k.esc_means_alt = false;
    class_hooks_input_arrived();
    if (p1 == VK_ESC && p2 == 0) return 0;  // Esc twice: nothing
    // A key that came with Alt (the terminal sends Meta after all) ends the
    // prefix and goes as it came: Esc, then Alt+X is Alt+X.
    if ((p2 & MOD_ALT) == 0) {
      add_alt(&p1, &p2);
      alt_from_esc = true;
    }
  }
  if (m.route == Route::Mouse && m.message == MSG_LEFT_BUTTON) k.esc_means_alt = false;
  switch (m.route) {
    case Route::Direct:
      target = m.window;
      break;
    case Route::Focus:
      drop_capture_behind_modal();
      target = window_exists(k.keyboard_capture) ? k.keyboard_capture : in_focus();
      if (!target) target = application_window();
      if (!window_exists(k.keyboard_capture)) target = modal_key_target(target);
      break;
    case Route::Mouse:
      target = mouse_target(m);
      break;
  }
  if (m.message == MSG_BUTTON_RELEASED && k.mouse_capture != target) k.mouse_target = nullptr;
  if (m.message == MSG_PASTE_TEXT) {
    if (!window_exists(target) || !m.pasted) return 0;
    // A window that takes no text says so.
    if (send_message(target, MSG_PASTE_TEXT, p1, 0) == 0) kit_beep();
    invalidate_window(target);
    invalidate_window(in_focus());
    return 0;
  }
  if (!window_exists(target)) return 0;
  std::size_t put_back = 0;
  const bool was_forwarded = k.delivering_forwarded;
  k.delivering_forwarded = m.forwarded;
  if (m.message == MSG_KEYBOARD && m.route == Route::Focus) k.key_bytes = m.key_bytes;
  if (m.message == MSG_TYPED_TEXT) {
    put_back = deliver_typed(m, target);
  } else if (m.route == Route::Focus && target == k.keyboard_capture && target->drag_mode != 0) {
    // Moving or sizing by keyboard: the arrows belong to the frame, not to
    // the window's own class.
    class_procedure(NORMAL)(target, m.message, p1, p2);
  } else if (send_message(target, m.message, p1, p2) == 0 && alt_from_esc && window_exists(target)) {
    // Alt with this key means nothing here: an Esc out of habit must not
    // swallow the key, so it goes as itself.
    send_message(target, m.message, m.p1, m.p2);
  }
  k.delivering_forwarded = was_forwarded;
  if (m.route != Route::Direct) {
    // Input changes what a window shows more often than not.
    invalidate_window(target);
    invalidate_window(in_focus());
  }
  return put_back;
}

void out_of_memory_shutdown() {
  KitState& k = kit();
  static bool in_progress = false;
  if (in_progress) return;
  in_progress = true;
  k.queue.clear();
  try {
    if (Window app = application_window()) send_message(app, MSG_CLOSE, 0, 0);
  } catch (const std::bad_alloc&) {
  }
  if (Window app = application_window()) {
    try {
      destroy_window(app);
    } catch (const std::bad_alloc&) {
    }
  }
  // The stop the closing posted would end the box's loop at once; the loop
  // ends once the box has been seen.
  k.queue.clear();
  try {
    if (k.report_out_of_memory) k.report_out_of_memory();
  } catch (const std::bad_alloc&) {
  }
  k.stopped = true;
  in_progress = false;
}

bool dispatch_once(bool may_wait) {
  KitState& k = kit();
  const bool idle = may_wait && k.queue.empty() && rect_empty(k.damage) && !k.flush_needed;
  collect_input(idle ? idle_wait_ms() : 0);
  fire_timers();
  std::size_t budget = k.queue.size();
  while (budget-- > 0 && !k.queue.empty()) {
    const QueuedMessage m = std::move(k.queue.front());
    k.queue.pop_front();
    budget += deliver(m);
    if (k.stopped) return false;
    if (m.message == MSG_END_DIALOG) break;  // let the dialog's own loop look
  }
  update_screen();
  return !k.stopped;
}

bool dispatch(bool may_wait) {
  KitState& k = kit();
  if (!k.initialised || k.stopped) return false;
  bool go_on = false;
  try {
    DepthGuard guard(k.call_depth);
    go_on = dispatch_once(may_wait);
  } catch (const std::bad_alloc&) {
    out_of_memory_shutdown();
    go_on = false;
  }
  if (k.call_depth == 0) collect_garbage();
  return go_on && !k.stopped;
}

}  // namespace

const std::string& kit_key_bytes() { return kit().key_bytes; }

bool dispatch_messages() { return dispatch(true); }

bool dispatch_messages_without_waiting() { return dispatch(false); }
