// Nothing waits: poll_event returns at once and time moves only when a test
// advances it.
#include "platform/headless/headless_backend.h"
#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/testing/kit_testing.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

struct Headless {
  Size size{80, 25};
  std::vector<Cell> shown;
  Size shown_size;
  std::deque<InputEvent> input;
  std::int64_t clock_ms = 0;
  int beeps = 0;
  Point cursor;
  bool cursor_visible = false;
  long empty_polls = 0;  // polls in a row that found nothing, since the last run began
  std::string system_clipboard;
  bool system_clipboard_refused = false;
  int screens_forgotten = 0;
};

// A loop that polls this often with nothing scripted is waiting for input the
// test never gives (a modal dialog without its keys): fail loudly, not hang.
constexpr long kHopelessPolls = 2000000;

// The one virtual screen the scripting functions below feed; the backend's
// callbacks reach it only through their context.
Headless& headless() {
  static Headless state;
  return state;
}

// Valid only for the context that headless_backend puts into the Backend.
Headless& of(void* context) { return *static_cast<Headless*>(context); }

Size size_of(void* context) {
  return of(context).size;
}

void flush(void* context, const std::vector<Cell>& cells, Size size) {
  Headless& h = of(context);
  h.shown = cells;
  h.shown_size = size;
}

void set_cursor(void* context, Point at, bool visible, bool) {
  Headless& h = of(context);
  h.cursor = at;
  h.cursor_visible = visible;
}

bool poll_event(void* context, InputEvent* event, int) {
  Headless& h = of(context);
  if (h.input.empty()) {
    if (++h.empty_polls > kHopelessPolls) {
      std::fprintf(stderr,
                   "headless backend: a message loop keeps waiting for input that was never "
                   "posted (a modal dialog without its keys?)\n");
      std::abort();
    }
    return false;
  }
  h.empty_polls = 0;
  *event = h.input.front();
  h.input.pop_front();
  if (event->type == InputType::Resize) h.size = event->size;
  return true;
}

void beep(void* context) { ++of(context).beeps; }
void suspend(void*) {}
void resume(void*) {}
std::int64_t now_ms(void* context) { return of(context).clock_ms; }
bool input_pending(void* context) { return !of(context).input.empty(); }
void run_begins(void* context) { of(context).empty_polls = 0; }

}  // namespace

Backend headless_backend(Size size) {
  Headless& h = headless();
  h = Headless{};
  h.size = size;
  Backend b;
  b.context = &h;
  b.size = size_of;
  b.flush = flush;
  b.set_cursor = set_cursor;
  b.poll_event = poll_event;
  b.beep = beep;
  b.suspend = suspend;
  b.resume = resume;
  b.forget_screen = [](void* context) { ++of(context).screens_forgotten; };
  b.now_ms = now_ms;
  b.set_system_clipboard = [](void*, const std::string& utf8) { headless().system_clipboard = utf8; };
  b.system_clipboard_refused = [](void* context) { return of(context).system_clipboard_refused; };
  kit_set_scripted_input({&h, input_pending, run_begins});
  return b;
}

void headless_post_key(int key, int modifiers) { headless_post_key_bytes(key, modifiers, {}); }

void headless_post_text(const char* screen_codes) {
  // A null pointer posts nothing. The cast below keeps codes above 127 positive: byte FD becomes
  // key 253, not a negative number.
  for (const char* p = screen_codes; p && *p; ++p) {
    headless_post_key(static_cast<unsigned char>(*p), 0);
  }
}

void headless_post_key_bytes(int key, int modifiers, const std::string& bytes) {
  InputEvent e;
  e.type = InputType::Key;
  e.key = key;
  e.modifiers = modifiers;
  e.bytes = bytes;
  headless().input.push_back(e);
}

// The whole text arrives as a single event, not as separate keys.
void headless_post_paste(const std::string& utf8) {
  InputEvent e;
  e.type = InputType::Paste;
  e.text = utf8;
  headless().input.push_back(e);
}

void headless_post_mouse(MouseAction action, Point cell, int button) {
  InputEvent e;
  e.type = InputType::Mouse;
  e.action = action;
  e.cell = cell;
  e.button = button;
  headless().input.push_back(e);
}

void headless_post_resize(Size size) {
  InputEvent e;
  e.type = InputType::Resize;
  e.size = size;
  headless().input.push_back(e);
}

// Adds to the current time, so two calls with 100 and 50 move the clock by 150 ms.
void headless_advance_clock(std::int64_t ms) { headless().clock_ms += ms; }

int headless_screens_forgotten() {
  return headless().screens_forgotten;
}

int headless_beep_count() { return headless().beeps; }
const std::string& headless_system_clipboard() { return headless().system_clipboard; }
void headless_set_system_clipboard_refused(bool refused) { headless().system_clipboard_refused = refused; }

std::string headless_shown_text() {
  const Headless& h = headless();
  std::string text;
  for (int r = 0; r < h.shown_size.rows; ++r) {
    for (int c = 0; c < h.shown_size.cols; ++c) {
      text.push_back(
          static_cast<char>(h.shown[static_cast<std::size_t>(r) * h.shown_size.cols + c].code));
    }
    text.push_back('\n');
  }
  return text;
}
