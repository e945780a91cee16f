// A document window's system menu: every item by keyboard and by mouse,
// moving and sizing with the arrows, and the items that do not apply dimmed.
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/core/kit_fixture.h"
#include "tests/support/screen_expectation.h"

namespace {

using SystemMenuTest = KitTest;

bool same_rect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rows of the items when the menu opens under the control box at row `top`.
enum ItemRow { RESTORE = 1, MOVE, SIZE, MINIMIZE, MAXIMIZE, CLOSE = 7 };

TEST_F(SystemMenuTest, EveryItemByKeyboard) {
  Window app = make_application();
  Window doc = make_document("Doc", {2, 2}, {40, 10});
  const Rect normal = window_rect(doc);

  press('-', MOD_ALT);
  press('S');
  for (int key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}) press(key);
  press(VK_ENTER);
  Rect r = window_rect(doc);
  EXPECT_EQ(r.left, normal.left);
  EXPECT_EQ(r.top, normal.top);
  EXPECT_EQ(r.right, normal.right + 3);
  EXPECT_EQ(r.bottom, normal.bottom + 2);
  // The frame follows the new size.
  EXPECT_EQ(cells(r.bottom, r.right, 1), "╝");

  press('-', MOD_ALT);
  press('S');
  press(VK_LEFT);
  press(VK_UP);
  press(VK_ESC);  // the size it had when sizing began
  EXPECT_EQ(window_rect(doc).right, normal.right + 3);
  EXPECT_EQ(window_rect(doc).bottom, normal.bottom + 2);
  const Rect sized = window_rect(doc);

  press('-', MOD_ALT);
  press('X');
  EXPECT_TRUE(same_rect(window_rect(doc), client_rect(app)));

  // Maximised: Restore is active, Move and Size are not.
  press('-', MOD_ALT);
  const int top = window_rect(doc).top + 1;
  const int col = window_rect(doc).left + 3;
  {
    // Move and Size are dimmed; Minimize (not the selected Restore) is not.
    const Window menu = in_focus();
    const std::uint8_t plain = window_color(menu, STD_COLOR);
    const ScreenExpectation legend{{{1, plain}, {2, dimmed_color(menu, plain)}}};
    EXPECT_TRUE(screen_shows({col, top + MOVE}, R"(
{2:Move}|
{2:Size}|
{1:Mi}n{1:imize}|
)",
                             legend));
  }
  const int beeps = headless_beep_count();
  press('M');  // dimmed: only a beep, the menu stays
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  press('R');
  EXPECT_TRUE(same_rect(window_rect(doc), sized));

  press('-', MOD_ALT);
  press('N');
  EXPECT_EQ(rect_height(window_rect(doc)), 3);
  EXPECT_EQ(in_focus(), doc);
  press('-', MOD_ALT);  // a minimised window still has its menu
  press('R');
  EXPECT_TRUE(same_rect(window_rect(doc), sized));

  press('-', MOD_ALT);
  press('C');
  EXPECT_FALSE(window_exists(doc));
  EXPECT_EQ(in_focus(), app);
}

TEST_F(SystemMenuTest, EveryItemByMouse) {
  Window app = make_application();
  Window doc = make_document("Doc", {2, 2}, {40, 10});
  const Rect normal = window_rect(doc);
  // The control box is the frame's second cell; the menu opens below it.
  auto choose = [&](int item) {
    const Rect r = window_rect(doc);
    click({r.left + 1, r.top});
    ASSERT_EQ(window_class(in_focus()), POPDOWNMENU);
    click({r.left + 4, r.top + 1 + item});
  };

  choose(MAXIMIZE);
  EXPECT_TRUE(same_rect(window_rect(doc), client_rect(app)));
  choose(MOVE);  // dimmed while maximised: nothing happens
  EXPECT_TRUE(same_rect(window_rect(doc), client_rect(app)));
  press(VK_ESC);
  choose(RESTORE);
  EXPECT_TRUE(same_rect(window_rect(doc), normal));

  choose(MOVE);
  press(VK_DOWN);
  press(VK_RIGHT);
  press(VK_ENTER);
  EXPECT_EQ(window_rect(doc).left, normal.left + 1);
  EXPECT_EQ(window_rect(doc).top, normal.top + 1);

  choose(SIZE);
  press(VK_LEFT);
  press(VK_ENTER);
  EXPECT_EQ(window_rect(doc).right, normal.right);

  choose(MINIMIZE);
  EXPECT_EQ(rect_height(window_rect(doc)), 3);
  // A double click on the icon gives it back its size.
  const Rect icon = window_rect(doc);
  headless_post_mouse(MouseAction::DoubleClick, {icon.left + 2, icon.top + 1});
  headless_post_mouse(MouseAction::Release, {icon.left + 2, icon.top + 1});
  kit_run_until_idle();
  EXPECT_EQ(rect_height(window_rect(doc)), rect_height(normal));

  choose(CLOSE);
  EXPECT_FALSE(window_exists(doc));
}

TEST_F(SystemMenuTest, MovingAndSizingStayOnTheDesktop) {
  Window app = make_application();
  Window doc = make_document("Doc", {2, 3}, {40, 10});
  const Rect desktop = client_rect(app);
  press('-', MOD_ALT);
  press('M');
  for (int i = 0; i < 5; ++i) press(VK_UP);
  press(VK_ENTER);
  // The title line stays below the menu bar, where a click can grab it.
  EXPECT_EQ(window_rect(doc).top, desktop.top);
  EXPECT_NE(row(desktop.top).find("Doc"), std::string::npos);

  // Dragged onto the menu bar, it stops at the desktop's top row.
  headless_post_mouse(MouseAction::Press, {10, desktop.top});
  headless_post_mouse(MouseAction::Move, {12, 0});
  headless_post_mouse(MouseAction::Release, {12, 0});
  kit_run_until_idle();
  EXPECT_EQ(window_rect(doc).top, desktop.top);
  EXPECT_EQ(window_rect(doc).left, 4);
  headless_advance_clock(1000);

  // Far off to the left, one cell of the title line stays.
  press('-', MOD_ALT);
  press('M');
  for (int i = 0; i < 60; ++i) press(VK_LEFT);
  press(VK_ENTER);
  EXPECT_EQ(window_rect(doc).right, desktop.left);

  const Point back{30, 10};
  send_message(doc, MSG_MOVE, reinterpret_cast<Param>(&back));
  press('-', MOD_ALT);
  press('S');
  for (int i = 0; i < 20; ++i) press(VK_DOWN);
  press(VK_ENTER);
  EXPECT_EQ(window_rect(doc).bottom, desktop.bottom);
  EXPECT_EQ(window_rect(doc).right, 30 + 40 - 1);
}

TEST_F(SystemMenuTest, AMinimisedWindowTakesTheFirstFreePlaceForItsIcon) {
  make_application();
  Window a = make_document("A", {2, 2});
  Window b = make_document("B", {4, 3});
  Window c = make_document("C", {6, 4});
  send_message(a, MSG_MINIMIZE);
  send_message(b, MSG_MINIMIZE);
  send_message(a, MSG_RESTORE_SIZE);
  send_message(c, MSG_MINIMIZE);
  kit_run_until_idle();
  // A's place was free again: C does not cover B's icon.
  EXPECT_EQ(window_rect(c).left, 0);
  EXPECT_EQ(window_rect(b).left, 16);
  EXPECT_EQ(window_rect(c).top, window_rect(b).top);
  EXPECT_NE(cells(22, 0, 16).find("C"), std::string::npos);
  EXPECT_NE(cells(22, 16, 16).find("B"), std::string::npos);
}

}  // namespace
