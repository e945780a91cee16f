// The editor on small terminals: new windows fit the desktop, every dialog's
// OK and Cancel can be reached by keys and then seen, and below the smallest
// usable size the screen says so and nothing is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

using SmallTerminal = EditorTest;

// The right and bottom edges of a Rect belong to it, so they must stay below the counts: on 40
// columns the last valid right edge is 39.
bool on_screen(const Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.right < screen_cols() && r.bottom < screen_rows();
}

// Both rectangles include their right and bottom edges, so equal edges still count as inside.
bool inside(const Rect& r, const Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

// Tabs through the dialog until the button has the focus; then it must be on
// the screen whole. False when Tab never reaches it.
bool reach_by_tab(Window dialog, int id, std::string* fault) {
  // A missing button is the one case that returns false. A button that Tab does not reach or that
  // is cut off adds a line to *fault and still returns true, so callers have to look at both.
  Window button = control_window(dialog, id, BUTTON);
  if (!button) return false;
  // The limit ends the loop when the focus goes round without meeting the button. The key is sent
  // and not posted, so the focus has moved before the next comparison.
  for (int tabs = 0; tabs < 40 && in_focus() != button; ++tabs) {
    send_message(in_focus(), MSG_KEYBOARD, VK_TAB, 0);
  }
  if (in_focus() != button) {
    *fault += "Tab does not reach button " + std::to_string(id) + "; ";
    return true;
  }
  if (!on_screen(window_rect(button))) *fault += "button " + std::to_string(id) + " off screen; ";
  return true;
}

struct DialogCase {
  const char* name;
  int command;
  bool needs_program_window;
  bool has_cancel;
  bool has_ok = true;  // the help window: Tab goes through its references
};

// GoogleTest finds this by its name and shows the case's name in failures instead of the bytes of
// the struct.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class EveryDialog : public EditorTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(EveryDialog, OkAndCancelAreReachedAndSeenAt40x12) {
  const DialogCase& c = GetParam();
  start({}, {40, 12});
  if (c.needs_program_window) command(ID_NEW);
  struct Seen {
    bool opened = false, ok = false, cancel = false;
    std::string fault;
  };
  auto seen = std::make_shared<Seen>();
  const bool has_cancel = c.has_cancel, has_ok = c.has_ok;
  script({[seen, has_cancel, has_ok](Window dialog) {
    seen->opened = true;
    seen->ok = !has_ok || reach_by_tab(dialog, ID_OK, &seen->fault);
    seen->cancel = !has_cancel || reach_by_tab(dialog, ID_CANCEL, &seen->fault);
    headless_post_key(VK_ESC);
  }});
  command(c.command);
  ASSERT_TRUE(seen->opened) << "no dialog";
  EXPECT_TRUE(seen->ok) << "no OK button";
  EXPECT_TRUE(seen->cancel) << "no Cancel button";
  EXPECT_EQ(seen->fault, "");
}

// Controls can have children of their own, so the search goes down through the whole tree below
// the parent.
bool covered_by_control(Window parent, Point cell) {
  for (Window c = first_child(parent); c; c = next_sibling(c)) {
    if (rect_contains(window_rect(c), cell) || covered_by_control(c, cell)) return true;
  }
  return false;
}

// The marks at the screen's edges that say a dialog goes on beyond them,
// each as "where: code"; those on a control's cell (hiding a letter of its
// text) go to *hiding.
int overflow_marks(Window dialog, std::string* hiding) {
  // The dialog's rectangle may reach beyond the screen. The loops therefore run over the screen's
  // cells and keep those on its border that lie within the dialog.
  const Rect r = window_rect(dialog);
  const int rows = screen_rows(), cols = screen_cols();
  int marks = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const bool edge = row == 0 || row == rows - 1 || col == 0 || col == cols - 1;
      const Point cell{col, row};
      if (!edge || !rect_contains(r, cell)) continue;
      // Cells are stored row by row: on 40 columns, column 5 of row 2 is cell 2 * 40 + 5 = 85.
      const std::uint8_t code = screen_cells()[static_cast<std::size_t>(row * cols + col)].code;
      if (code != GLYPH_LEFT_GUILLEMET && code != GLYPH_RIGHT_GUILLEMET && code != GLYPH_TRIANGLE_UP &&
          code != GLYPH_TRIANGLE_DOWN) {
        continue;
      }
      ++marks;
      // A mark on a control is still counted, and its place is noted in addition, so the caller
      // can tell a missing mark from a badly placed one.
      if (covered_by_control(dialog, cell)) {
        *hiding += "(" + std::to_string(col) + "," + std::to_string(row) + ") ";
      }
    }
  }
  return marks;
}

TEST_P(EveryDialog, OverflowMarksHideNoControlAt40x12) {
  const DialogCase& c = GetParam();
  start({}, {40, 12});
  if (c.needs_program_window) command(ID_NEW);
  struct Seen {
    bool opened = false, larger = false;
    int marks = 0;
    std::string hiding, screen;
  };
  auto seen = std::make_shared<Seen>();
  script({[seen](Window dialog) {
    seen->opened = true;
    const Rect r = window_rect(dialog);
    seen->larger = rect_width(r) > screen_cols() || rect_height(r) > screen_rows();
    seen->marks = overflow_marks(dialog, &seen->hiding);
    seen->screen = screen_text();
    headless_post_key(VK_ESC);
  }});
  command(c.command);
  ASSERT_TRUE(seen->opened) << "no dialog";
  if (seen->larger) {
    EXPECT_GT(seen->marks, 0) << seen->screen;
  }
  EXPECT_EQ(seen->hiding, "") << seen->screen;
}

// "" when every button of the dialog is on the screen whole or not at all:
// one cut at the screen's edge reads as another word ("Cance").
std::string cut_buttons(Window dialog) {
  const Rect screen = make_rect(0, 0, screen_cols() - 1, screen_rows() - 1);
  std::string cut;
  for (Window c = first_child(dialog); c; c = next_sibling(c)) {
    if (!is_derived_from(c, BUTTON)) continue;
    const Rect r = window_rect(c);
    const Rect shown = intersect_rects(r, screen);
    if (!rect_empty(shown) && rect_width(shown) * rect_height(shown) != rect_width(r) * rect_height(r))
      cut += std::to_string(control_id(c)) + " ";
  }
  return cut;
}

TEST_P(EveryDialog, NoButtonIsCutAt40x12) {
  const DialogCase& c = GetParam();
  start({}, {40, 12});
  if (c.needs_program_window) command(ID_NEW);
  auto faults = std::make_shared<std::string>();
  auto opened = std::make_shared<bool>(false);
  script({[faults, opened](Window dialog) {
    *opened = true;
    // As it opens, and wherever the focus takes it.
    for (int tabs = 0; tabs <= 20; ++tabs) {
      const std::string cut = cut_buttons(dialog);
      if (!cut.empty() && faults->empty())
        *faults = "after " + std::to_string(tabs) + " tabs: " + cut + "\n" + screen_text();
      send_message(in_focus(), MSG_KEYBOARD, VK_TAB, 0);
      kit_run_until_idle();
    }
    headless_post_key(VK_ESC);
  }});
  command(c.command);
  ASSERT_TRUE(*opened) << "no dialog";
  EXPECT_EQ(*faults, "");
}

INSTANTIATE_TEST_SUITE_P(
    Shell, EveryDialog,
    ::testing::Values(DialogCase{"FileOpen", ID_OPEN, false, true},
                      DialogCase{"SaveAs", ID_SAVEAS, true, true},
                      DialogCase{"ExitApp", ID_EXIT, false, true},
                      DialogCase{"SearchTextDB", ID_SEARCH, true, true},
                      DialogCase{"ReplaceTextDB", ID_REPLACE, true, true},
                      DialogCase{"Display", ID_DISPLAY, false, true},
                      DialogCase{"About", ID_ABOUT, false, false},
                      DialogCase{"Windows", ID_MOREWINDOWS, true, true},
                      DialogCase{"PrintSetup", ID_PRINTSETUP, false, true},
                      DialogCase{"SendSetup", ID_SENDSETUP, false, true},
                      DialogCase{"KeyboardTest", ID_KEYBOARDTEST, false, false},
                      DialogCase{"HelpBox", ID_HELPINDEX, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The function menus are modeless: the same by keys in the running editor.
TEST_F(SmallTerminal, EveryFunctionMenuShowsOkAndCancelAt40x12) {
  start({}, {40, 12});
  command(ID_NEW);
  for (int id : {ID_BASE, ID_CALC, ID_CHAR, ID_CONS, ID_CONV, ID_CPLX, ID_GRAPH, ID_LIST, ID_MATH,
                 ID_MATRX, ID_MODE, ID_PRGM, ID_STAT, ID_STRNG, ID_TEST, ID_TOLER, ID_VARS,
                 ID_VECTR, ID_CATALOG, ID_SPECIALS}) {
    command(id);
    Window dialog = in_focus() ? window_parent(in_focus()) : nullptr;
    ASSERT_TRUE(dialog && is_derived_from(dialog, DIALOG)) << id;
    EXPECT_EQ(cut_buttons(dialog), "") << id;
    for (int button : {ID_OK, ID_CANCEL}) {
      Window target = control_window(dialog, button, BUTTON);
      ASSERT_NE(target, nullptr) << id;
      for (int tabs = 0; tabs < 20 && in_focus() != target; ++tabs) {
        key(VK_TAB);
        EXPECT_EQ(cut_buttons(dialog), "") << id << " after " << tabs + 1 << " tabs";
      }
      ASSERT_EQ(in_focus(), target) << id << " " << button;
      EXPECT_TRUE(on_screen(window_rect(target))) << id << " " << button;
    }
    key(VK_ENTER);  // Cancel
    EXPECT_FALSE(window_exists(dialog)) << id;
  }
}

// The Menus pull-down has more items than 12 rows hold: it stays below the
// bar, scrolls with the selection and marks that more items follow.
TEST_F(SmallTerminal, ATallPullDownScrollsWithItsSelection) {
  start({}, {40, 12});
  command(ID_NEW);
  key('M', MOD_ALT);
  const std::string first = screen_text();
  EXPECT_NE(first.find("BASE"), std::string::npos);
  EXPECT_EQ(first.find("VECTR"), std::string::npos);
  EXPECT_NE(screen_row_text(11).find("\u25BC"), std::string::npos) << "more below: " << first;
  EXPECT_NE(screen_row_text(1).find("File"), std::string::npos) << "the bar stays in view";
  key(VK_END);
  const std::string last = screen_text();
  EXPECT_NE(last.find("VECTR"), std::string::npos) << last;
  EXPECT_EQ(last.find("BASE"), std::string::npos);
  key(VK_ENTER);
  ASSERT_TRUE(in_focus() && window_parent(in_focus()) && is_derived_from(window_parent(in_focus()), DIALOG));
  EXPECT_STREQ(window_title(window_parent(in_focus())), "Vectors");
}

TEST_F(SmallTerminal, NewWindowsFitTheDesktop) {
  for (auto [rows, cols] : {std::pair{12, 40}, std::pair{25, 80}, std::pair{15, 50}}) {
    start({}, {cols, rows});
    const Rect desk = desktop_rect();
    for (int i = 0; i < 10; ++i) command(ID_NEW);
    for (Window w : program_windows()) {
      const Rect r = window_rect(w);
      EXPECT_TRUE(inside(r, desk)) << rows << "x" << cols << ": " << r.left << "," << r.top
                                   << " to " << r.right << "," << r.bottom;
      EXPECT_GE(r.bottom - r.top + 1, 5) << "room for three lines of text";
    }
    finish_editor();
    started = false;
  }
}

// A resize lays out again what is open: the windows that the smaller
// screen cuts come back inside it (their text kept), and a pull-down cut by
// a small screen shows whole once the screen has room.
TEST_F(SmallTerminal, AResizeRefitsTheWindowsAndTheOpenPullDown) {
  start({}, {80, 25});
  for (int i = 0; i < 6; ++i) command(ID_NEW);
  Window last = program_windows().back();
  type("kept");
  headless_post_resize({44, 14});
  kit_run_until_idle();
  for (Window w : program_windows()) {
    const Rect r = window_rect(w);
    EXPECT_TRUE(inside(r, desktop_rect())) << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
  }
  EXPECT_EQ(window_text(last), "kept");

  key('M', MOD_ALT);
  key(VK_DOWN);
  key(VK_DOWN);
  const std::string cut = screen_text();
  ASSERT_EQ(cut.find("VECTR"), std::string::npos) << cut;
  headless_post_resize({80, 40});
  kit_run_until_idle();
  const std::string grown = screen_text();
  EXPECT_NE(grown.find("BASE"), std::string::npos) << grown;
  EXPECT_NE(grown.find("VECTR"), std::string::npos) << grown;
  int last_row = 0;
  while (last_row < screen_rows() && screen_row_text(last_row).find("VECTR") == std::string::npos) ++last_row;
  EXPECT_EQ(screen_row_text(last_row + 1).find("\u25BC"), std::string::npos) << "no mark of more below: " << grown;
  // Still the same menu, with the same item selected.
  key(VK_ENTER);
  ASSERT_TRUE(in_focus() && window_parent(in_focus()) && is_derived_from(window_parent(in_focus()), DIALOG));
  EXPECT_STREQ(window_title(window_parent(in_focus())), "Characters");
}

TEST_F(SmallTerminal, TooSmallSaysSoIgnoresKeysAndComesBackWhole) {
  start({}, {80, 25});
  command(ID_NEW);
  type("Disp 1");
  Window w = program_windows()[0];
  const Rect before = window_rect(w);
  const std::string screen_before = headless_shown_text();

  headless_post_resize({20, 6});
  kit_run_until_idle();
  EXPECT_TRUE(screen_too_small());
  const std::string notice = headless_shown_text();
  EXPECT_NE(notice.find("Terminal too small"), std::string::npos) << notice;
  EXPECT_EQ(notice.size(), 6u * 21u) << "the terminal's own size";
  type("xyz");
  key(VK_F4, MOD_CTRL);
  key('X', MOD_ALT);
  ASSERT_TRUE(window_exists(w));
  EXPECT_EQ(window_text(w), "Disp 1");

  headless_post_resize({80, 25});
  kit_run_until_idle();
  EXPECT_FALSE(screen_too_small());
  EXPECT_EQ(window_rect(w).top, before.top);
  EXPECT_EQ(window_rect(w).left, before.left);
  EXPECT_EQ(headless_shown_text(), screen_before);
  type("!");
  EXPECT_EQ(window_text(w), "Disp 1!");
}

// A dialog open while the terminal shrinks to 20x6 and grows back to 40x12
// is still there, with its OK in reach.
TEST_F(SmallTerminal, ADialogSurvivesATooSmallTerminal) {
  start({}, {40, 12});
  command(ID_NEW);
  std::string notice, fault;
  bool reached = false;
  script({[](Window) {
            headless_post_resize({20, 6});
          },
          [&notice](Window) {
            notice = headless_shown_text();
            headless_post_text("abc");  // ignored: nothing can be seen
            headless_post_resize({40, 12});
          },
          [&](Window dialog) {
            EXPECT_EQ(control_text(dialog, ID_SEARCHFOR).find("abc"), std::string::npos);
            reached = reach_by_tab(dialog, ID_OK, &fault);
            headless_post_key(VK_ESC);
          }});
  command(ID_SEARCH);
  EXPECT_NE(notice.find("Terminal too small"), std::string::npos) << notice;
  EXPECT_TRUE(reached);
  EXPECT_EQ(fault, "");
  EXPECT_FALSE(screen_too_small());
}

TEST_F(SmallTerminal, StartingTooSmallLaysOutForTheSmallestSize) {
  write_file("NOTES.TXT", "a\n");
  start({"NOTES.TXT"}, {20, 6});
  EXPECT_NE(headless_shown_text().find("Terminal too small"), std::string::npos);
  EXPECT_EQ(screen_rows(), MIN_SCREEN_ROWS);
  EXPECT_EQ(screen_cols(), MIN_SCREEN_COLS);
  headless_post_resize({40, 12});
  kit_run_until_idle();
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_TRUE(inside(window_rect(program_windows()[0]), desktop_rect()));
  EXPECT_NE(headless_shown_text().find("NOTES.TXT"), std::string::npos) << headless_shown_text();
}

}  // namespace
