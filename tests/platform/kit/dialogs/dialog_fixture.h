// Headless set-up for dialog tests. Modal dialogs run their own loop, so a
// test queues steps: each runs when a modal loop has nothing left to do
// (the screen is drawn by then) and usually looks at the screen and posts the
// next input. A modal loop that waits with no step left fails the test and is
// cancelled, so a wrong expectation never hangs the run.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

class DialogTest : public ::testing::Test {
 protected:
  using Step = std::function<void(Window dialog)>;

  void SetUp() override {
    ASSERT_TRUE(kit_init(headless_backend({80, 25})));
    steps().clear();
    kit_set_modal_idle_hook(&DialogTest::on_modal_idle);
  }

  void TearDown() override {
    kit_set_modal_idle_hook(nullptr);
    EXPECT_TRUE(steps().empty()) << steps().size() << " step(s) never ran";
    steps().clear();
    kit_shutdown();
  }

  static std::deque<Step>& steps() {
    static std::deque<Step> queue;
    return queue;
  }
  static void then(Step step) { steps().push_back(std::move(step)); }
  // A step that only posts keys.
  static void then_keys(std::vector<std::pair<int, int>> keys) {
    then([keys](Window) {
      for (auto [key, modifiers] : keys) headless_post_key(key, modifiers);
    });
  }

  static void on_modal_idle(Window dialog) {
    if (steps().empty()) {
      ADD_FAILURE() << "a modal dialog waits for input and the test has none";
      end_dialog(dialog, false);
      return;
    }
    Step step = std::move(steps().front());
    steps().pop_front();
    step(dialog);
  }

  static bool on_screen(const std::string& text) {
    return screen_text().find(text) != std::string::npos;
  }
  static int row_of(const std::string& text) {
    for (int row = 0; row < screen_rows(); ++row) {
      if (screen_row_text(row).find(text) != std::string::npos) return row;
    }
    return -1;
  }
  // Screen column (in cells) of text on a row, or -1. Rows are UTF-8, so the
  // byte offset is turned into a cell count.
  static int col_of(int row, const std::string& text) {
    const std::string line = screen_row_text(row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) return -1;
    int cells = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++cells;
    }
    return cells;
  }
  static std::uint8_t attr_at(Point cell) {
    return screen_cells()[static_cast<std::size_t>(cell.row * screen_cols() + cell.col)].attr;
  }
  static void click(Window w, int dcol = 0, int drow = 0, bool twice = false) {
    const Rect r = client_rect(w);
    headless_post_mouse(twice ? MouseAction::DoubleClick : MouseAction::Press, {r.left + dcol, r.top + drow});
    headless_post_mouse(MouseAction::Release, {r.left + dcol, r.top + drow});
    kit_run_until_idle();
  }
  static void key(int k, int modifiers = 0) {
    headless_post_key(k, modifiers);
    kit_run_until_idle();
  }
};

// One control slot of a test template.
inline ControlTemplate ctl(int window_class, const char* text, int command, Point at, Size size,
                           bool on = false) {
  ControlTemplate c = control_slot(window_class, text, command, at, size);
  if (window_class != BUTTON) c.initially_on = on;
  return c;
}

// What a dialog procedure saw: MSG_CREATE, MSG_INIT_DIALOG and commands.
struct Seen {
  int message;
  int p1;
  int p2;
  bool operator==(const Seen&) const = default;
};

inline std::vector<Seen>& seen() {
  static std::vector<Seen> log;
  return log;
}

inline int recording_proc(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_CREATE || message == MSG_INIT_DIALOG || message == MSG_COMMAND) {
    seen().push_back({message, static_cast<int>(p1), static_cast<int>(p2)});
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

inline std::vector<Seen> commands_seen() {
  std::vector<Seen> out;
  for (const Seen& s : seen()) {
    if (s.message == MSG_COMMAND) out.push_back(s);
  }
  return out;
}

inline std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.message << "," << s.p1 << "," << s.p2 << "}";
}
