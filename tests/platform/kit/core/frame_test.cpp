// What the screen shows: the application window, frames, shadows, clipping,
// scroll bars; minimise, maximise, move and size; a resized terminal.
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/core/kit_fixture.h"
#include "tests/support/screen_expectation.h"

namespace {

using FrameTest = KitTest;

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(FrameTest, ApplicationShowsTitleMenuBarDesktopAndStatusText) {
  Window app = make_application();
  send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>("Ready"));
  kit_run_until_idle();
  EXPECT_TRUE(screen_shows({0, 0}, R"(
≡                                   Test App                                    |
  File  Edit  Options  Window  Help                                             |
)"));
  for (int r = 2; r <= 23; ++r) EXPECT_EQ(row(r), repeat("░", 80)) << "row " << r;
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Ready                                                                          |
)"));
  EXPECT_EQ(client_rect(app).top, 2);
  EXPECT_EQ(client_rect(app).bottom, 23);
}

TEST_F(FrameTest, PlainDesktopWhenTextureIsOff) {
  make_application();
  KitHooks hooks = kit_hooks();
  hooks.textured_desktop = false;
  kit_set_hooks(hooks);
  kit_run_until_idle();
  EXPECT_EQ(row(10), std::string(80, ' '));
}

TEST_F(FrameTest, FocusedFrameIsDoubleWithTitleBoxesAndShadow) {
  Window app = make_application();
  make_document("Doc", {2, 2}, {20, 5});
  kit_run_until_idle();
  EXPECT_TRUE(screen_shows({2, 2}, R"(
╔≡═════ Doc ═════▼▲╗|
║                  ║|
║                  ║|
║                  ║|
╚══════════════════╝|
)"));
  // The shadow keeps the desktop's character and darkens it, one column to
  // the right and one row below, starting a cell in.
  const std::uint8_t desktop = attr_at({40, 10});
  EXPECT_EQ(cells(3, 22, 1), "░");
  EXPECT_NE(attr_at({22, 3}), desktop);
  EXPECT_EQ(attr_at({22, 2}), desktop);
  EXPECT_EQ(attr_at({2, 7}), desktop);
  EXPECT_NE(attr_at({3, 7}), desktop);
  EXPECT_NE(attr_at({22, 7}), desktop);
  send_message(app, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  EXPECT_EQ(cells(2, 2, 20), "┌≡───── Doc ─────▼▲┐");
}

TEST_F(FrameTest, ChildrenAreClippedToTheClientAreaUnlessNotClipped) {
  Window app = make_application();
  send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>("Status"));
  make_document("Low", {2, 20}, {20, 10});
  kit_run_until_idle();
  EXPECT_TRUE(screen_shows({2, 23}, R"(
║                  ║|
)"));
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Status                                                                         |
)"));
  Window dialog = create_window(DIALOG, "Free", {40, 20}, {20, 8}, nullptr, app, nullptr, 0);
  send_message(dialog, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  EXPECT_TRUE(screen_shows({38, 24}, R"(
  ║                  ║  |
)"));
}

TEST_F(FrameTest, ScrollBarThumbFollowsTheFirstShownLine) {
  Window w = create_window(NORMAL, "List", {0, 0}, {20, 7}, nullptr, nullptr, nullptr,
                           HASBORDER | VSCROLLBAR);
  std::string text;
  for (int i = 0; i < 50; ++i) text += "line\n";
  send_message(w, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
  auto bar = [] {
    std::string s;
    for (int r = 1; r <= 5; ++r) s += cells(r, 19, 1);
    return s;
  };
  struct Case {
    int top_line;
    const char* bar;
  };
  // Five rows shown of fifty: the thumb runs over three track cells.
  for (const Case& c : {Case{0, "↑█░░↓"}, Case{23, "↑░█░↓"}, Case{45, "↑░░█↓"}}) {
    show_from_line(w, c.top_line);
    kit_run_until_idle();
    EXPECT_EQ(bar(), c.bar) << "top line " << c.top_line;
  }
}

TEST_F(FrameTest, ClickingTheScrollBarSendsScrollMessages) {
  struct Scrolls {
    static std::vector<std::string>& log() {
      static std::vector<std::string> l;
      return l;
    }
    static int proc(Window w, int m, Param p1, Param p2) {
      if (m == MSG_SCROLL) log().push_back("line " + std::to_string(p1));
      if (m == MSG_SCROLLPAGE) log().push_back("page " + std::to_string(p1));
      return default_window_proc(w, m, p1, p2);
    }
  };
  Scrolls::log().clear();
  Window w = create_window(NORMAL, "List", {0, 0}, {20, 7}, nullptr, nullptr, Scrolls::proc,
                           HASBORDER | VSCROLLBAR);
  set_scroll_extent(w, 50);
  show_from_line(w, 23);  // thumb on row 3
  send_message(w, MSG_SETFOCUS, 1);
  click({19, 1});
  click({19, 5});
  click({19, 2});
  click({19, 4});
  EXPECT_EQ(Scrolls::log(), (std::vector<std::string>{"line 0", "line 1", "page 0", "page 1"}));
}

TEST_F(FrameTest, MaximiseMinimiseAndRestore) {
  Window app = make_application();
  Window doc = make_document("Doc", {2, 2}, {40, 10});
  const Rect normal = window_rect(doc);
  click({40, 2});  // the maximise button
  Rect r = window_rect(doc);
  const Rect client = client_rect(app);
  EXPECT_EQ(r.left, client.left);
  EXPECT_EQ(r.top, client.top);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.bottom, client.bottom);
  EXPECT_EQ(cells(2, 77, 3), "▼↕╗");
  click({78, 2});  // now the restore button
  r = window_rect(doc);
  EXPECT_EQ(r.left, normal.left);
  EXPECT_EQ(r.bottom, normal.bottom);
  send_message(doc, MSG_MINIMIZE);
  kit_run_until_idle();
  r = window_rect(doc);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 21);
  EXPECT_EQ(rect_height(r), 3);
  EXPECT_NE(cells(22, 0, 16).find("Doc"), std::string::npos);
  send_message(doc, MSG_RESTORE_SIZE);
  kit_run_until_idle();
  r = window_rect(doc);
  EXPECT_EQ(r.top, normal.top);
  EXPECT_EQ(r.right, normal.right);
}

TEST_F(FrameTest, SystemMenuMovesTheWindowByKeyboard) {
  make_application();
  Window doc = make_document("Doc", {2, 2}, {40, 10});
  press('-', MOD_ALT);
  EXPECT_TRUE(screen_shows({3, 3}, R"(
┌─── System Menu ────┐|
│ Restore            │|
│ Move               │|
│ Size               │|
│ Minimize           │|
│ Maximize           │|
├────────────────────┤|
│ Close     Ctrl+F4  │|
)"));
  // Restore is dimmed: the window has its normal size.
  Window menu = in_focus();
  const std::uint8_t normal = window_color(menu, STD_COLOR);
  const ScreenExpectation colours{{{1, dimmed_color(menu, window_color(menu, SELECT_COLOR))},
                                   {2, normal},
                                   {3, shortcut_color(menu, normal)}}};
  EXPECT_TRUE(screen_shows({4, 4}, R"(
 {1:Restore}|
 {3:M}{2:ove}|
)",
                           colours));
  press('M');
  EXPECT_EQ(in_focus(), doc);
  press(VK_RIGHT);
  press(VK_RIGHT);
  press(VK_DOWN);
  press(VK_ENTER);
  EXPECT_EQ(window_rect(doc).left, 4);
  EXPECT_EQ(window_rect(doc).top, 3);
  press('-', MOD_ALT);
  press('M');
  press(VK_LEFT);
  press(VK_ESC);  // back to where the move began
  EXPECT_EQ(window_rect(doc).left, 4);
  EXPECT_EQ(window_rect(doc).top, 3);
}

TEST_F(FrameTest, DraggingTheTitleMovesAndTheCornerSizes) {
  make_application();
  Window doc = make_document("Doc", {2, 2}, {40, 10});
  headless_post_mouse(MouseAction::Press, {10, 2});
  headless_post_mouse(MouseAction::Move, {20, 5});
  headless_post_mouse(MouseAction::Release, {20, 5});
  kit_run_until_idle();
  EXPECT_EQ(window_rect(doc).left, 12);
  EXPECT_EQ(window_rect(doc).top, 5);
  headless_advance_clock(1000);
  const Rect r = window_rect(doc);
  headless_post_mouse(MouseAction::Press, {r.right, r.bottom});
  headless_post_mouse(MouseAction::Move, {r.right - 5, r.bottom + 2});
  headless_post_mouse(MouseAction::Release, {r.right - 5, r.bottom + 2});
  kit_run_until_idle();
  EXPECT_EQ(window_rect(doc).right, r.right - 5);
  EXPECT_EQ(window_rect(doc).bottom, r.bottom + 2);
  EXPECT_EQ(window_rect(doc).left, r.left);
}

TEST_F(FrameTest, ResizedTerminalRelaysTheApplication) {
  Window app = make_application();
  send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>("Ready"));
  Window doc = make_document("Doc", {2, 2}, {40, 10});
  send_message(doc, MSG_MAXIMIZE);
  headless_post_resize({100, 30});
  kit_run_until_idle();
  EXPECT_EQ(screen_rows(), 30);
  EXPECT_EQ(screen_cols(), 100);
  const Rect r = window_rect(app);
  EXPECT_EQ(r.right, 99);
  EXPECT_EQ(r.bottom, 29);
  EXPECT_TRUE(screen_shows({0, 29}, R"(
 Ready                                                                                              |
)"));
  EXPECT_EQ(row(1).substr(0, 8), "  File  ");
  EXPECT_EQ(window_rect(doc).right, 99);
  EXPECT_EQ(window_rect(doc).bottom, 28);
  EXPECT_EQ(cells(28, 0, 1), "╚");
  headless_post_resize({80, 25});
  kit_run_until_idle();
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Ready                                                                          |
)"));
}

}  // namespace
