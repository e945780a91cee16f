// Windows, messages, focus and stacking, the loop.
#include <new>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/core/kit_fixture.h"

namespace {

using WindowTest = KitTest;

std::vector<int> user_messages() {
  std::vector<int> out;
  for (const LoggedMessage& m : message_log()) {
    if (m.message > MSG_USER) out.push_back(m.message - MSG_USER);
  }
  return out;
}

TEST_F(WindowTest, SendDeliversAtOncePostWaitsForTheLoopInOrder) {
  Window w = create_window(NORMAL, "w", {0, 0}, {10, 5}, nullptr, nullptr, logging_proc, 0);
  post_message(w, MSG_USER + 1);
  post_message(w, MSG_USER + 2);
  send_message(w, MSG_USER + 3);
  EXPECT_EQ(user_messages(), (std::vector<int>{3}));
  kit_run_until_idle();
  EXPECT_EQ(user_messages(), (std::vector<int>{3, 1, 2}));
}

TEST_F(WindowTest, MessagesToAClosedWindowAreDroppedAndItsHandleGoesStale) {
  Window w = create_window(NORMAL, "w", {0, 0}, {10, 5}, nullptr, nullptr, logging_proc, 0);
  post_message(w, MSG_USER + 1);
  send_message(w, MSG_CLOSE);
  EXPECT_FALSE(window_exists(w));
  EXPECT_EQ(send_message(w, MSG_USER + 2), 0);
  EXPECT_EQ(window_title(w), std::string());
  kit_run_until_idle();
  EXPECT_TRUE(user_messages().empty());
}

TEST_F(WindowTest, ClosingDestroysChildrenFirstAndTellsEachParent) {
  Window parent = create_window(NORMAL, "P", {0, 0}, {60, 20}, nullptr, nullptr, logging_proc, 0);
  Window child = create_window(NORMAL, "C", {1, 1}, {30, 10}, nullptr, parent, logging_proc, 0);
  Window grandchild = create_window(NORMAL, "G", {2, 2}, {10, 5}, nullptr, child, logging_proc, 0);
  message_log().clear();
  send_message(parent, MSG_CLOSE);
  EXPECT_EQ(log_of(MSG_CLOSE), (std::vector<std::string>{"P:0", "C:1", "G:1"}));
  std::vector<std::string> told;
  for (const LoggedMessage& m : message_log()) {
    if (m.message == MSG_CHILD_CLOSING) told.push_back(m.window);
  }
  EXPECT_EQ(told, (std::vector<std::string>{"C", "P"}));
  EXPECT_FALSE(window_exists(parent));
  EXPECT_FALSE(window_exists(child));
  EXPECT_FALSE(window_exists(grandchild));
}

TEST_F(WindowTest, FocusGoesToTheGainerThenTheLoserIsTold) {
  Window app = make_application();
  Window a = make_document("A", {2, 2});
  message_log().clear();
  Window focus_seen_by_loser = nullptr;
  struct Probe {
    static int proc(Window w, int m, Param p1, Param p2) {
      if (m == MSG_SETFOCUS && p1 == 0) *seen() = in_focus();
      return logging_proc(w, m, p1, p2);
    }
    static Window* seen() {
      static Window s = nullptr;
      return &s;
    }
  };
  Window b =
      create_window(NORMAL, "B", {6, 4}, {40, 10}, nullptr, app, Probe::proc, kDocumentAttributes);
  send_message(b, MSG_SETFOCUS, 1);
  send_message(a, MSG_SETFOCUS, 1);
  focus_seen_by_loser = *Probe::seen();
  EXPECT_EQ(in_focus(), a);
  EXPECT_EQ(focus_seen_by_loser, a);
  EXPECT_EQ(log_of(MSG_SETFOCUS), (std::vector<std::string>{"B:1", "A:0", "A:1", "B:0"}));
}

TEST_F(WindowTest, ClickingABackWindowBringsItToFrontAndFocusesIt) {
  make_application();
  Window a = make_document("A", {2, 2}, {20, 6});
  Window b = make_document("B", {6, 4}, {20, 6});
  kit_run_until_idle();
  // B lies over A where they overlap, with the double frame of the focus.
  EXPECT_EQ(cells(4, 2, 26), "│   ╔≡══════ B ══════▼▲╗░░");
  click({10, 3});  // inside A, outside B
  EXPECT_EQ(in_focus(), a);
  EXPECT_EQ(cells(2, 2, 20), "╔≡══════ A ══════▼▲╗");
  EXPECT_EQ(cells(4, 2, 26), "║                  ║─▼▲┐░░");
  EXPECT_EQ(front_document_window(), a);
  (void)b;
}

TEST_F(WindowTest, FrontDocumentIsTheLastFocusedChildAndFocusReturnsWhenItCloses) {
  Window app = make_application();
  EXPECT_EQ(front_document_window(), app);
  Window a = make_document("A", {2, 2});
  Window b = make_document("B", {4, 3});
  EXPECT_EQ(front_document_window(), b);
  press('F', MOD_ALT);  // a pull-down takes the focus, not the document role
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  EXPECT_EQ(front_document_window(), b);
  press(VK_ESC);
  EXPECT_EQ(in_focus(), b);
  send_message(b, MSG_CLOSE);
  EXPECT_EQ(in_focus(), a);
  EXPECT_EQ(front_document_window(), a);
  send_message(a, MSG_CLOSE);
  EXPECT_EQ(in_focus(), app);
  EXPECT_EQ(front_document_window(), app);
}

TEST_F(WindowTest, UnusedKeysGoToTheParentAndF1AsksTheWindowForHelp) {
  make_application();
  make_document("Doc", {2, 2});
  message_log().clear();
  press('Q', MOD_CTRL);
  EXPECT_EQ(log_of(MSG_KEYBOARD), (std::vector<std::string>{"Doc:81", "Test App:81"}));
  message_log().clear();
  press(VK_F1);
  // The document has no topic of its own, so it asks its parent.
  const std::string help = std::to_string(ID_HELP);
  EXPECT_EQ(log_of(MSG_COMMAND), (std::vector<std::string>{"Doc:" + help, "Test App:" + help}));
}

struct Nesting {
  static std::vector<int>& order() {
    static std::vector<int> o;
    return o;
  }
  static bool& done() {
    static bool d = false;
    return d;
  }
  static int proc(Window w, int m, Param p1, Param p2) {
    switch (m) {
      case MSG_USER + 1:
        order().push_back(1);
        post_message(w, MSG_USER + 2);
        while (!done() && dispatch_messages()) {
        }
        order().push_back(3);
        return true;
      case MSG_USER + 2:
        order().push_back(2);
        done() = true;
        return true;
      case MSG_USER + 4:
        order().push_back(4);
        return true;
      default:
        return default_window_proc(w, m, p1, p2);
    }
  }
};

TEST_F(WindowTest, ANestedLoopSharesTheQueueAndReturnsToTheOuterOne) {
  Nesting::order().clear();
  Nesting::done() = false;
  Window w = create_window(NORMAL, "w", {0, 0}, {10, 5}, nullptr, nullptr, Nesting::proc, 0);
  post_message(w, MSG_USER + 1);
  post_message(w, MSG_USER + 4);
  kit_run_until_idle();
  EXPECT_EQ(Nesting::order(), (std::vector<int>{1, 4, 2, 3}));
}

TEST_F(WindowTest, StopEndsTheLoopForGoodAndNestedLoopsUnwind) {
  Nesting::order().clear();
  Nesting::done() = false;
  Window w = create_window(NORMAL, "w", {0, 0}, {10, 5}, nullptr, nullptr, Nesting::proc, 0);
  post_message(w, MSG_USER + 1);
  post_message(nullptr, MSG_STOP);
  EXPECT_FALSE(dispatch_messages());
  // The inner loop saw the stop before its own message came.
  EXPECT_EQ(Nesting::order(), (std::vector<int>{1, 3}));
  EXPECT_FALSE(dispatch_messages());
}

TEST_F(WindowTest, ClosingTheApplicationClosesDocumentsAndEndsTheLoop) {
  Window app = make_application();
  make_document("A", {2, 2});
  make_document("B", {4, 3});
  message_log().clear();
  post_message(app, MSG_CLOSE);
  bool more = true;
  for (int i = 0; i < 10 && more; ++i) more = dispatch_messages();
  EXPECT_FALSE(more);
  // Each document is asked first, then closed without a second question.
  EXPECT_EQ(log_of(MSG_QUERY_CLOSE), (std::vector<std::string>{"A:0", "B:0"}));
  EXPECT_EQ(log_of(MSG_CLOSE), (std::vector<std::string>{"Test App:0", "A:2", "B:2"}));
  EXPECT_EQ(application_window(), nullptr);
}

int refusing_proc(Window w, int m, Param p1, Param p2) {
  if (m == MSG_QUERY_CLOSE) {
    logging_proc(w, m, p1, p2);
    return false;
  }
  return logging_proc(w, m, p1, p2);
}

// A document that refuses to close (its user cancelled a question) keeps
// every document open, also those asked before it; Close all the same.
TEST_F(WindowTest, ADocumentThatRefusesToCloseKeepsEveryDocumentOpen) {
  Window app = make_application();
  Window a = make_document("A", {2, 2});
  Window b = create_window(NORMAL, "B", {4, 3}, {40, 10}, nullptr, app, refusing_proc,
                           kDocumentAttributes);
  Window c = make_document("C", {6, 4});
  for (const int how : {0, 1}) {
    message_log().clear();
    if (how == 0) {
      post_message(app, MSG_CLOSE);
    } else {
      post_message(app, MSG_COMMAND, ID_CLOSEALL, 0);
    }
    kit_run_until_idle();
    EXPECT_EQ(log_of(MSG_QUERY_CLOSE), (std::vector<std::string>{"A:0", "B:0"}));
    EXPECT_EQ(log_of(MSG_CLOSE), how == 0 ? std::vector<std::string>{"Test App:0"}
                                          : std::vector<std::string>{});
    EXPECT_TRUE(window_exists(a) && window_exists(b) && window_exists(c));
    EXPECT_EQ(application_window(), app);
  }
}

int throwing_proc(Window w, int m, Param p1, Param p2) {
  if (m == MSG_USER + 9) throw std::bad_alloc();
  return logging_proc(w, m, p1, p2);
}

TEST_F(WindowTest, RunningOutOfMemoryClosesTheApplicationAndEndsTheLoop) {
  Window app = make_application();
  Window doc = create_window(NORMAL, "Doc", {2, 2}, {40, 10}, nullptr, app, throwing_proc,
                             kDocumentAttributes);
  post_message(doc, MSG_USER + 9);
  // The "Out of Memory!" box waits for a key.
  kit_set_modal_idle_hook([](Window) { headless_post_key(VK_ENTER); });
  bool more = true;
  for (int i = 0; i < 10 && more; ++i) more = dispatch_messages();
  kit_set_modal_idle_hook(nullptr);
  EXPECT_FALSE(more);
  EXPECT_EQ(application_window(), nullptr);
  EXPECT_FALSE(window_exists(doc));
  EXPECT_FALSE(dispatch_messages());
}

TEST_F(WindowTest, ClassTableWalksToTheBaseAndKeepsTheKitRows) {
  kit_register_class(21, "CONV", DIALOG, nullptr, HASBORDER);
  kit_register_class(MENUBAR, "MINE", NORMAL, nullptr, 0);  // refused: a kit row
  kit_register_class(22, "BAD", 30, nullptr, 0);            // refused: base not defined
  EXPECT_EQ(kit_base_class(21), DIALOG);
  EXPECT_STREQ(kit_class_name(21), "CONV");
  EXPECT_STREQ(kit_class_name(MENUBAR), "MENUBAR");
  EXPECT_EQ(kit_class_name(22), nullptr);
  Window w = create_window(21, "conv", {0, 0}, {20, 5}, nullptr, nullptr, nullptr, SHADOW);
  EXPECT_TRUE(is_derived_from(w, DIALOG));
  EXPECT_TRUE(is_derived_from(w, NORMAL));
  EXPECT_FALSE(is_derived_from(w, TEXTBOX));
  // The row's own attributes and the creation's add up; the base's are not inherited.
  EXPECT_EQ(window_attributes(w) & (HASBORDER | NOCLIP | SHADOW), HASBORDER | SHADOW);
}

TEST_F(WindowTest, ColoursComeFromTheClassRowOrTheParentWhenTheRowSaysSo) {
  std::uint8_t table[COLOR_ROWS][8] = {};
  for (auto& r : table) {
    for (int i = 0; i < 8; ++i) r[i] = 1;
  }
  const std::uint8_t dialog_row[8] = {14, 4, 15, 1, 2, 3, 8, 4};
  std::copy(dialog_row, dialog_row + 8, table[DIALOG]);
  table[TEXT][0] = 0xFF;
  KitHooks hooks = kit_hooks();
  hooks.color_table = table;
  kit_set_hooks(hooks);
  Window dialog = create_window(DIALOG, "d", {0, 0}, {30, 10}, nullptr, nullptr, nullptr, 0);
  Window label = create_window(TEXT, "t", {1, 1}, {5, 1}, nullptr, dialog, nullptr, 0);
  EXPECT_EQ(window_color(dialog, STD_COLOR), pc_attribute(14, 4));
  EXPECT_EQ(window_color(dialog, SELECT_COLOR), pc_attribute(15, 1));
  EXPECT_EQ(window_color(label, STD_COLOR), pc_attribute(14, 4));
  EXPECT_EQ(window_color(label, HILITE_COLOR), pc_attribute(8, 4));
  // A new table (another colour scheme) recolours the windows already open.
  table[DIALOG][0] = 0;
  table[DIALOG][1] = 7;
  hooks.color_table = table;
  kit_set_hooks(hooks);
  EXPECT_EQ(window_color(dialog, STD_COLOR), pc_attribute(0, 7));
  EXPECT_EQ(window_color(label, STD_COLOR), pc_attribute(0, 7));
}

// A hook changed through a copy of kit_hooks() leaves the others as they
// were, and the tables the kit was given may go once they are set.
TEST_F(WindowTest, HooksChangedThroughACopyKeepTheRestAndTheirTables) {
  {
    std::uint8_t reverse[COLOR_ROWS][8];
    copy_color_scheme(2, reverse);
    char32_t map[256];
    for (int code = 0; code < 256; ++code) map[code] = U'A' + code % 26;
    KitHooks hooks = kit_hooks();
    hooks.color_table = reverse;
    hooks.display_map = map;
    hooks.tab_width = 6;
    kit_set_hooks(hooks);
  }
  KitHooks hooks = kit_hooks();
  hooks.tab_width = 17;  // beyond the widths there are: the last one stays
  hooks.textured_desktop = false;
  kit_set_hooks(hooks);
  EXPECT_EQ(kit_hooks().tab_width, 6);
  EXPECT_FALSE(kit_hooks().textured_desktop);
  EXPECT_EQ(kit_hooks().command_name, hooks.command_name);
  EXPECT_EQ(kit_hooks().display_map[1], U'B');
  std::uint8_t reverse[COLOR_ROWS][8];
  copy_color_scheme(2, reverse);
  Window dialog = create_window(DIALOG, "d", {0, 0}, {30, 10}, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(window_color(dialog, STD_COLOR), pc_attribute(reverse[DIALOG][0], reverse[DIALOG][1]));
}

int timer_logger(Window w, int m, Param p1, Param p2) { return logging_proc(w, m, p1, p2); }

// The longest wait the loop asked the backend for since the last look.
struct WaitRecord {
  bool (*poll)(void*, InputEvent*, int) = nullptr;
  std::vector<int> waits;
};
WaitRecord& wait_record() {
  static WaitRecord record;
  return record;
}

TEST_F(WindowTest, IdleLoopWaitsForInputOrTheNextTimerOnly) {
  kit_shutdown();
  Backend backend = headless_backend({80, 25});
  wait_record() = WaitRecord{backend.poll_event, {}};
  backend.poll_event = [](void* context, InputEvent* event, int timeout_ms) {
    if (timeout_ms != 0) wait_record().waits.push_back(timeout_ms);
    return wait_record().poll(context, event, timeout_ms);
  };
  ASSERT_TRUE(kit_init(backend));
  Window w = create_window(NORMAL, "t", {0, 0}, {10, 5}, nullptr, nullptr, timer_logger, 0);
  kit_run_until_idle();
  wait_record().waits.clear();
  dispatch_messages();  // idle, no timer: block until input
  ASSERT_FALSE(wait_record().waits.empty());
  EXPECT_EQ(wait_record().waits.back(), -1);

  set_window_timer(w, 2);  // 110 ms
  headless_advance_clock(40);
  dispatch_messages();
  ASSERT_FALSE(wait_record().waits.empty());
  EXPECT_EQ(wait_record().waits.back(), 70);  // until the timer is due
  set_window_timer(w, 0);
  dispatch_messages();
  EXPECT_EQ(wait_record().waits.back(), -1);
}

TEST_F(WindowTest, TimerTicksOnlyWhenTheClockPasses) {
  Window w = create_window(NORMAL, "t", {0, 0}, {10, 5}, nullptr, nullptr, timer_logger, 0);
  set_window_timer(w, 2);  // two ticks: 110 ms
  headless_advance_clock(109);
  kit_run_until_idle();
  EXPECT_TRUE(log_of(MSG_TIMER).empty());
  headless_advance_clock(1);
  kit_run_until_idle();
  EXPECT_EQ(log_of(MSG_TIMER).size(), 1u);
  set_window_timer(w, 0);
  headless_advance_clock(1000);
  kit_run_until_idle();
  EXPECT_EQ(log_of(MSG_TIMER).size(), 1u);
}

int click_logger(Window w, int m, Param p1, Param p2) {
  if (m == MSG_DOUBLE_CLICK) message_log().push_back({window_title(w), m, p1});
  return default_window_proc(w, m, p1, p2);
}

TEST_F(WindowTest, TwoPressesOnOneCellWithin300MsMakeADoubleClick) {
  create_window(NORMAL, "w", {0, 0}, {10, 5}, nullptr, nullptr, click_logger, 0);
  headless_post_mouse(MouseAction::Press, {3, 2});
  headless_post_mouse(MouseAction::Release, {3, 2});
  kit_run_until_idle();
  headless_advance_clock(400);
  headless_post_mouse(MouseAction::Press, {3, 2});  // too late
  kit_run_until_idle();
  EXPECT_TRUE(log_of(MSG_DOUBLE_CLICK).empty());
  headless_advance_clock(300);
  headless_post_mouse(MouseAction::Press, {3, 2});
  kit_run_until_idle();
  EXPECT_EQ(log_of(MSG_DOUBLE_CLICK), (std::vector<std::string>{"w:3"}));
  headless_advance_clock(1000);
  headless_post_mouse(MouseAction::DoubleClick, {4, 2});  // reported by the terminal
  kit_run_until_idle();
  EXPECT_EQ(log_of(MSG_DOUBLE_CLICK).size(), 2u);
}

TEST_F(WindowTest, AModalWindowRefusesClicksOutsideIt) {
  make_application();
  Window doc = make_document("Doc", {2, 2});
  Window modal = create_window(DIALOG, "Modal", {40, 5}, {30, 8}, nullptr, nullptr, nullptr, 0);
  set_window_modal(modal, true);
  send_message(modal, MSG_SETFOCUS, 1);
  const int beeps = headless_beep_count();
  click({5, 4});  // on the document
  EXPECT_EQ(in_focus(), modal);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  end_dialog(modal, false);
  click({5, 4});
  EXPECT_EQ(in_focus(), doc);
}

}  // namespace

namespace {

TEST_F(WindowTest, ParentlessWindowsStayAboveTheApplication) {
  make_application();
  Window doc = make_document("Doc", {2, 2}, {20, 6});
  Window note =
      create_window(NORMAL, "Note", {30, 10}, {20, 5}, nullptr, nullptr, nullptr, HASBORDER);
  send_message(note, MSG_SETFOCUS, 1);
  send_message(doc, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  EXPECT_EQ(cells(10, 30, 20), "┌────── Note ──────┐");
}

}  // namespace
