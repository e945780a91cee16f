// The test backend: a virtual screen, scripted input and a virtual clock.
// Nothing waits: poll_event returns at once and time moves only when a test
// advances it.
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/kit/kit.h"
#include "platform/kit/window_manager.h"

namespace {

struct Headless {
  bool active = false;
  int rows = 25, cols = 80;
  std::vector<Cell> shown;
  std::deque<InputEvent> input;
  std::int64_t clock_ms = 0;
  int beeps = 0;
  int cursor_row = 0, cursor_col = 0;
  bool cursor_visible = false;
  long empty_polls = 0;  // polls in a row that found nothing, since the last run began
};

// A loop that polls this often with nothing scripted is waiting for input the
// test never gives (a modal dialog without its keys): fail loudly, not hang.
constexpr long kHopelessPolls = 2000000;

Headless& headless() {
  static Headless state;
  return state;
}

int rows_of(void*) { return headless().rows; }
int cols_of(void*) { return headless().cols; }

void flush(void*, const std::vector<Cell>& cells, int, int) { headless().shown = cells; }

void set_cursor(void*, int row, int col, bool visible, bool) {
  Headless& h = headless();
  h.cursor_row = row;
  h.cursor_col = col;
  h.cursor_visible = visible;
}

bool poll_event(void*, InputEvent* event, int) {
  Headless& h = headless();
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
  if (event->type == InputType::Resize) {
    h.rows = event->row;
    h.cols = event->col;
  }
  return true;
}

void beep(void*) { ++headless().beeps; }
void suspend(void*) {}
void resume(void*) {}
std::int64_t now_ms(void*) { return headless().clock_ms; }

}  // namespace

Backend headless_backend(int rows, int cols) {
  Headless& h = headless();
  h = Headless{};
  h.active = true;
  h.rows = rows;
  h.cols = cols;
  Backend b;
  b.context = &h;
  b.rows = rows_of;
  b.cols = cols_of;
  b.flush = flush;
  b.set_cursor = set_cursor;
  b.poll_event = poll_event;
  b.beep = beep;
  b.suspend = suspend;
  b.resume = resume;
  b.now_ms = now_ms;
  return b;
}

void headless_post_key(int key, int modifiers) {
  InputEvent e;
  e.type = InputType::Key;
  e.key = key;
  e.modifiers = modifiers;
  headless().input.push_back(e);
}

void headless_post_text(const char* screen_codes) {
  for (const char* p = screen_codes; p && *p; ++p) {
    headless_post_key(static_cast<unsigned char>(*p), 0);
  }
}

void headless_post_mouse(MouseAction action, int row, int col, int button) {
  InputEvent e;
  e.type = InputType::Mouse;
  e.action = action;
  e.row = row;
  e.col = col;
  e.button = button;
  headless().input.push_back(e);
}

void headless_post_resize(int rows, int cols) {
  InputEvent e;
  e.type = InputType::Resize;
  e.row = rows;
  e.col = cols;
  headless().input.push_back(e);
}

void headless_advance_clock(std::int64_t ms) { headless().clock_ms += ms; }

int headless_beep_count() { return headless().beeps; }

void headless_run_begins() { headless().empty_polls = 0; }

bool headless_input_pending() {
  const Headless& h = headless();
  return h.active && kit().backend.context == &h && !h.input.empty();
}
