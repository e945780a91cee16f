#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/edit/edit_fixture.h"
#include "tests/support/screen_expectation.h"

using EditBox = EditFixture;

TEST_F(EditBox, TypingInsertsAtTheCursorAndMarksTheTextChanged) {
  set_text("Disp A\nEnd");
  EXPECT_FALSE(text_changed(box));
  cursor_at(0, 4);
  type("lay");
  EXPECT_EQ(window_text(box), "Display A\nEnd");
  EXPECT_EQ(cursor(), std::make_pair(0, 7));
  EXPECT_TRUE(text_changed(box));
  EXPECT_EQ(text_row(0).substr(0, 9), "Display A");
  EXPECT_EQ(text_row(1).substr(0, 3), "End");
}

TEST_F(EditBox, OvertypeReplacesUpToTheLineEndThenAppends) {
  set_text("abc\nxyz");
  set_edit_insert_mode(box, false);
  cursor_at(0, 1);
  type("QRS");
  EXPECT_EQ(window_text(box), "aQRS\nxyz");
  set_edit_insert_mode(box, true);
  type("!");
  EXPECT_EQ(window_text(box), "aQRS!\nxyz");
}

TEST_F(EditBox, EnterSplitsBackspaceAndDelJoin) {
  set_text("abcdef");
  cursor_at(0, 3);
  key(VK_ENTER);
  EXPECT_EQ(window_text(box), "abc\ndef");
  EXPECT_EQ(cursor(), std::make_pair(1, 0));
  key(VK_BACKSPACE);
  EXPECT_EQ(window_text(box), "abcdef");
  EXPECT_EQ(cursor(), std::make_pair(0, 3));
  key(VK_ENTER);
  key(VK_UP);
  key(VK_END);
  key(VK_DEL);
  EXPECT_EQ(window_text(box), "abcdef");
  key(VK_HOME);
  key(VK_BACKSPACE);  // nothing before the start
  EXPECT_EQ(window_text(box), "abcdef");
}

TEST_F(EditBox, CursorKeys) {
  struct Case {
    int line, col;
    int key, modifiers;
    int want_line, want_col;
  };
  // Lines: "Prompt A,B", "", "Disp A+B", "End"
  const Case cases[] = {
      {0, 3, VK_RIGHT, 0, 0, 4},        {0, 10, VK_RIGHT, 0, 1, 0},
      {1, 0, VK_LEFT, 0, 0, 10},        {0, 0, VK_LEFT, 0, 0, 0},
      {2, 5, VK_HOME, 0, 2, 0},         {2, 1, VK_END, 0, 2, 8},
      {2, 5, VK_HOME, MOD_CTRL, 0, 0},  {0, 2, VK_END, MOD_CTRL, 3, 3},
      {0, 0, VK_RIGHT, MOD_CTRL, 0, 7}, {0, 7, VK_RIGHT, MOD_CTRL, 0, 9},
      {0, 9, VK_RIGHT, MOD_CTRL, 2, 0}, {2, 0, VK_LEFT, MOD_CTRL, 0, 9},
      {2, 7, VK_LEFT, MOD_CTRL, 2, 5},  {3, 2, VK_DOWN, 0, 3, 2},
      {0, 8, VK_DOWN, 0, 1, 0},         {3, 3, VK_UP, 0, 2, 3},
      {0, 0, VK_UP, 0, 0, 0},
  };
  set_text("Prompt A,B\n\nDisp A+B\nEnd");
  for (const Case& c : cases) {
    cursor_at(c.line, c.col);
    key(c.key, c.modifiers);
    EXPECT_EQ(cursor(), std::make_pair(c.want_line, c.want_col))
        << "from " << c.line << "," << c.col << " key " << c.key << " mod " << c.modifiers;
  }
}

TEST_F(EditBox, UpAndDownKeepTheColumnAcrossAShortLine) {
  set_text("abcdefgh\nab\nabcdefgh");
  cursor_at(0, 6);
  key(VK_DOWN);
  EXPECT_EQ(cursor(), std::make_pair(1, 2));
  key(VK_DOWN);
  EXPECT_EQ(cursor(), std::make_pair(2, 6));
}

TEST_F(EditBox, EveryCursorMoveSendsCaretMoved) {
  set_text("abc\ndef");
  int before = caret_moves();
  key(VK_RIGHT);
  key(VK_DOWN);
  type("x");
  EXPECT_GE(caret_moves() - before, 3);
}

TEST_F(EditBox, PageKeysScrollByTheWindowHeight) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
  set_text(text.c_str());
  key(VK_PGDN);
  EXPECT_EQ(first_shown_line(box), 8);
  EXPECT_EQ(cursor(), std::make_pair(8, 0));
  EXPECT_EQ(text_row(0).substr(0, 6), "line 8");
  key(VK_END, MOD_CTRL);
  EXPECT_EQ(cursor(), std::make_pair(30, 0));
  EXPECT_EQ(first_shown_line(box), 23);
  key(VK_PGUP);
  EXPECT_EQ(first_shown_line(box), 15);
  EXPECT_EQ(cursor(), std::make_pair(22, 0));
}

// Maximised, restored or sized smaller, the box scrolls to keep the cursor
// in view (the text a user works on does not vanish behind the frame).
TEST_F(EditBox, ChangingSizeKeepsTheCursorInView) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
  text += std::string(60, 'x');
  set_text(text.c_str());
  send_message(box, MSG_MAXIMIZE);
  cursor_at(20, 3);
  EXPECT_EQ(first_shown_line(box), 0);
  send_message(box, MSG_RESTORE_SIZE);
  EXPECT_EQ(first_shown_line(box), 13);  // line 20 is the last of eight
  const Size small{40, 5};
  send_message(box, MSG_SIZE, reinterpret_cast<Param>(&small));
  EXPECT_EQ(first_shown_line(box), 18);
  cursor_at(30, 60);
  const Size narrow{20, 5};
  send_message(box, MSG_SIZE, reinterpret_cast<Param>(&narrow));
  EXPECT_EQ(first_shown_column(box), 60 - 18 + 1);
  kit_run_until_idle();
  Point caret;
  bool visible = false, insert = false;
  screen_cursor(&caret, &visible, &insert);
  EXPECT_TRUE(visible);
  EXPECT_EQ(caret, (Point{19, 4}));
}

TEST_F(EditBox, TypingBeyondTheRightEdgeScrollsHorizontally) {
  set_text("");
  std::string long_line(50, 'x');
  type(long_line.c_str());
  EXPECT_EQ(cursor(), std::make_pair(0, 50));
  EXPECT_EQ(first_shown_column(box), 50 - 38 + 1);
  key(VK_HOME);
  EXPECT_EQ(first_shown_column(box), 0);
}

TEST_F(EditBox, ShiftArrowsMarkABlockThatTypingReplaces) {
  set_text("Disp A\nEnd");
  cursor_at(0, 5);
  key(VK_RIGHT, MOD_SHIFT);
  EXPECT_TRUE(text_marked(box));
  key(VK_DOWN, MOD_SHIFT);
  key(VK_HOME, MOD_SHIFT);
  EXPECT_EQ(cursor(), std::make_pair(1, 0));
  copy_marked_to_clipboard(box);
  EXPECT_EQ(clipboard(), "A\n");
  type("B");
  EXPECT_EQ(window_text(box), "Disp BEnd");
  EXPECT_FALSE(text_marked(box));
}

TEST_F(EditBox, MarkedBlockIsDrawnInTheSelectColour) {
  set_text("abcdef");
  cursor_at(0, 1);
  key(VK_RIGHT, MOD_SHIFT);
  key(VK_RIGHT, MOD_SHIFT);
  const ScreenExpectation colours{
      {{1, window_color(box, STD_COLOR)}, {2, window_color(box, SELECT_COLOR)}}};
  EXPECT_TRUE(screen_shows({2, 2}, "{1:a}{2:bc}{1:def}|", colours));
  key(VK_RIGHT);  // a plain move drops the mark
  EXPECT_FALSE(text_marked(box));
  EXPECT_TRUE(screen_shows({2, 2}, "{1:abcdef}|", colours));
}

TEST_F(EditBox, MousePressAndDragMarkABlock) {
  set_text("first line\nsecond line");
  // Text starts at screen column 2, row 2.
  headless_post_mouse(MouseAction::Press, {2 + 6, 2});
  headless_post_mouse(MouseAction::Move, {2 + 3, 3});
  headless_post_mouse(MouseAction::Release, {2 + 3, 3});
  kit_run_until_idle();
  ASSERT_TRUE(text_marked(box));
  copy_marked_to_clipboard(box);
  EXPECT_EQ(clipboard(), "line\nsec");
  EXPECT_EQ(cursor(), std::make_pair(1, 3));
  // A click without a drag only moves the cursor.
  headless_advance_clock(1000);
  headless_post_mouse(MouseAction::Press, {2 + 2, 2});
  headless_post_mouse(MouseAction::Release, {2 + 2, 2});
  kit_run_until_idle();
  EXPECT_FALSE(text_marked(box));
  EXPECT_EQ(cursor(), std::make_pair(0, 2));
  // A double click marks the word under the mouse.
  headless_post_mouse(MouseAction::DoubleClick, {2 + 2, 3});
  headless_post_mouse(MouseAction::Release, {2 + 2, 3});
  kit_run_until_idle();
  copy_marked_to_clipboard(box);
  EXPECT_EQ(clipboard(), "second");
}

TEST_F(EditBox, ClipboardCommands) {
  set_text("one two three");
  cursor_at(0, 4);
  for (int i = 0; i < 4; ++i) key(VK_RIGHT, MOD_SHIFT);
  command(ID_COPY);
  EXPECT_EQ(clipboard(), "two ");
  EXPECT_EQ(clipboard().size(), 4u);  // no terminating zero kept
  EXPECT_FALSE(text_marked(box));
  key(VK_END);
  command(ID_PASTE);
  EXPECT_EQ(window_text(box), "one two threetwo ");
  EXPECT_EQ(cursor(), std::make_pair(0, 17));

  cursor_at(0, 0);
  for (int i = 0; i < 4; ++i) key(VK_RIGHT, MOD_SHIFT);
  command(ID_CUT);
  EXPECT_EQ(clipboard(), "one ");
  EXPECT_EQ(window_text(box), "two threetwo ");

  cursor_at(0, 0);
  for (int i = 0; i < 4; ++i) key(VK_RIGHT, MOD_SHIFT);
  command(ID_DELETETEXT);
  EXPECT_EQ(window_text(box), "threetwo ");
  set_text("ab\ncd");
  cursor_at(0, 1);
  for (int i = 0; i < 3; ++i) key(VK_RIGHT, MOD_SHIFT);
  command(ID_CLEAR);  // blanks the block, line ends stay
  EXPECT_EQ(window_text(box), "a \n d");
  EXPECT_EQ(cursor(), std::make_pair(0, 1));
  EXPECT_EQ(clipboard(), "one ");  // neither Delete nor Clear touches the clipboard
}

TEST_F(EditBox, ClipboardHoldsAnyBytesWithTheirLength) {
  const char bytes[] = {'a', 0, 'b'};
  clipboard_set(bytes, 3);
  EXPECT_EQ(clipboard().size(), 3u);
  clipboard_set("xyz", 0);
  EXPECT_TRUE(clipboard().empty());
}

TEST_F(EditBox, InsertTextMovesTheCursorPastTheText) {
  set_text("AB");
  cursor_at(0, 1);
  EXPECT_TRUE(insert_text(box, "xyz", 2));
  EXPECT_EQ(window_text(box), "AxyB");
  EXPECT_EQ(cursor(), std::make_pair(0, 3));
  EXPECT_FALSE(insert_text(box, "", 5));
  EXPECT_FALSE(insert_text(box, "abc", 0));
  EXPECT_FALSE(insert_text(nullptr, "abc", 3));
  EXPECT_EQ(window_text(box), "AxyB");
}

TEST_F(EditBox, NothingGrowsTheTextBeyondItsLimit) {
  std::string text(EDIT_MAX_TEXT - 2, 'a');
  set_text(text.c_str());
  key(VK_END, MOD_CTRL);
  EXPECT_FALSE(insert_text(box, "xyz", 3));  // would be 32,002
  EXPECT_TRUE(insert_text(box, "xy", 2));    // exactly 32,001
  EXPECT_EQ(window_text(box).size(), static_cast<std::size_t>(EDIT_MAX_TEXT));
  int beeps = headless_beep_count();
  type("z");
  key(VK_ENTER);
  key(VK_F2);
  EXPECT_EQ(window_text(box).size(), static_cast<std::size_t>(EDIT_MAX_TEXT));
  EXPECT_EQ(headless_beep_count() - beeps, 3);
  // Overtyping does not grow the text, deleting makes room again.
  set_edit_insert_mode(box, false);
  key(VK_HOME);
  type("Q");
  EXPECT_EQ(window_text(box)[0], 'Q');
  key(VK_BACKSPACE);
  set_edit_insert_mode(box, true);
  type("RS");
  EXPECT_EQ(window_text(box).substr(0, 2), "Ra");
  EXPECT_EQ(window_text(box).size(), static_cast<std::size_t>(EDIT_MAX_TEXT));
}

TEST_F(EditBox, ATextSetBeyondTheLimitIsKeptWholeButDoesNotGrow) {
  std::string text(EDIT_MAX_TEXT + 10, 'a');
  set_text(text.c_str());
  EXPECT_EQ(window_text(box).size(), text.size());
  type("b");
  EXPECT_EQ(window_text(box).size(), text.size());
  key(VK_DEL);
  EXPECT_EQ(window_text(box).size(), text.size() - 1);
}

void set_tab_width(int width) {
  KitHooks hooks = kit_hooks();
  hooks.tab_width = width;
  kit_set_hooks(hooks);
}

TEST_F(EditBox, TabInsertsSpacesToTheNextStop) {
  set_text("");
  set_tab_width(4);
  type("ab");
  key(VK_TAB);
  EXPECT_EQ(window_text(box), "ab  ");
  key(VK_TAB);
  EXPECT_EQ(window_text(box), "ab      ");
  set_tab_width(8);
  type("c");
  key(VK_TAB);
  EXPECT_EQ(window_text(box), "ab      c       ");
}

TEST_F(EditBox, TabCharactersShowAsSpacesToTheConfiguredStops) {
  set_tab_width(4);
  set_text("a\tb\n\tc");
  EXPECT_EQ(text_row(0).substr(0, 6), "a   b ");
  EXPECT_EQ(text_row(1).substr(0, 6), "    c ");
  set_tab_width(2);
  repaint_all();
  kit_run_until_idle();
  EXPECT_EQ(text_row(0).substr(0, 4), "a b ");
  // The cursor moves over a tab as one character; Down keeps the screen column.
  cursor_at(0, 2);
  key(VK_DOWN);
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

// A TI-85 program's 0x09 is a calculator character: one cell, no tab stop.
TEST_F(EditBox, WithoutTabStopsATabCodeIsOneCellLikeAnyOther) {
  set_tab_width(4);
  set_text("a\tb\n\tcd");
  set_edit_tab_stops(box, false);
  kit_run_until_idle();
  EXPECT_EQ(text_row(0).substr(0, 4), "a\tb ");
  EXPECT_EQ(text_row(1).substr(0, 4), "\tcd ");
  // Columns count it as one: Down keeps the column (with tab stops it would
  // land on the d).
  cursor_at(0, 3);
  key(VK_DOWN);
  EXPECT_EQ(cursor(), std::make_pair(1, 3));
  // The Tab key still types spaces to the next stop.
  cursor_at(0, 3);
  key(VK_TAB);
  EXPECT_EQ(window_text(box), "a\tb \n\tcd");
  // Tab stops back: the code reaches the next stop again.
  set_edit_tab_stops(box, true);
  kit_run_until_idle();
  EXPECT_EQ(text_row(0).substr(0, 6), "a   b ");
}

TEST_F(EditBox, AOneLineFieldShowsATabCodeAsOneCell) {
  Window field = create_window(EDITBOX, "field", {1, 12}, {20, 1}, nullptr, parent, nullptr, 0);
  send_message(field, MSG_SETTEXT, reinterpret_cast<Param>("a\tb"));
  kit_run_until_idle();
  EXPECT_EQ(screen_codes(12, 1, 4), "a\tb ");
}

TEST_F(EditBox, MenuAcceleratorsGoToTheParentUntouched) {
  set_text("abc");
  const PassedKey keys[] = {
      {VK_DEL, MOD_SHIFT}, {VK_INS, MOD_CTRL}, {VK_INS, MOD_SHIFT}, {VK_INS, 0},
      {'V', MOD_ALT},      {'X', MOD_ALT},     {VK_F3, 0},          {VK_F8, 0},
      {VK_F9, 0},          {VK_F4, MOD_CTRL},  {VK_F10, 0},         {'Z', MOD_SHIFT | MOD_CTRL},
  };
  for (const PassedKey& k : keys) key(k.key, k.modifiers);
  EXPECT_EQ(window_text(box), "abc");
  EXPECT_EQ(passed_keys(), std::vector<PassedKey>(std::begin(keys), std::end(keys)));
  EXPECT_TRUE(edit_insert_mode(box));  // Ins is the application's toggle
}

TEST_F(EditBox, ScrollBarArrowScrollsTheText) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "row " + std::to_string(i) + "\n";
  set_text(text.c_str());
  // The vertical bar is the right frame column (39 + 1 = 40); its down arrow is the last text row.
  headless_post_mouse(MouseAction::Press, {40, 9});
  headless_post_mouse(MouseAction::Release, {40, 9});
  kit_run_until_idle();
  EXPECT_EQ(first_shown_line(box), 1);
  EXPECT_EQ(text_row(0).substr(0, 5), "row 1");
}

// --- one-line fields

class OneLineField : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    menus.emplace();
    field = create_window(EDITBOX, nullptr, {10, 15}, {10, 1}, nullptr, parent, nullptr, 0);
    send_message(field, MSG_SETFOCUS, 1);
    kit_run_until_idle();
  }
  std::optional<EditMenuBar> menus;
  Window field = nullptr;
};

TEST_F(OneLineField, EditsOneLineAndPassesEnterTabAndUpDown) {
  send_message(field, MSG_SETTEXT, reinterpret_cast<Param>("old"));
  type("new");  // the text set is marked, so typing replaces it
  EXPECT_EQ(window_text(field), "new");
  key(VK_ENTER);
  key(VK_TAB);
  key(VK_UP);
  EXPECT_EQ(window_text(field), "new");
  EXPECT_EQ(passed_keys(), (std::vector<PassedKey>{{VK_ENTER, 0}, {VK_TAB, 0}, {VK_UP, 0}}));
}

TEST_F(OneLineField, ScrollsWithinItsWidth) {
  type("0123456789ABCDE");
  EXPECT_EQ(first_shown_column(field), 15 - 10 + 1);
  EXPECT_EQ(screen_codes(15, 10, 10), "6789ABCDE ");
  key(VK_HOME);
  EXPECT_EQ(screen_codes(15, 10, 10), "0123456789");
}

TEST_F(OneLineField, HandlesItsOwnClipboardKeysAndTakesOneLineOfAPaste) {
  type("abc");
  key(VK_HOME, MOD_SHIFT);
  key(VK_INS, MOD_CTRL);
  EXPECT_EQ(clipboard(), "abc");
  key(VK_END);
  clipboard_set("12\n34", 5);
  key(VK_INS, MOD_SHIFT);
  EXPECT_EQ(window_text(field), "abc12");
  key(VK_HOME, MOD_SHIFT);
  key(VK_DEL, MOD_SHIFT);
  EXPECT_EQ(window_text(field), "");
  EXPECT_EQ(clipboard(), "abc12");
  EXPECT_TRUE(passed_keys().empty());
}

TEST_F(OneLineField, TakesItsKeysFromTheMenuBar) {
  // Copy moves to Ctrl+C in the menu bar: the field follows.
  find_menu_item(&menus->bar, ID_COPY)->accelerator = {'C', MOD_CTRL};
  clipboard_set("x", 1);
  type("abc");
  key(VK_HOME, MOD_SHIFT);
  key(VK_INS, MOD_CTRL);
  EXPECT_EQ(clipboard(), "x");
  key('C', MOD_CTRL);
  EXPECT_EQ(clipboard(), "abc");
  // Del is the menu's Delete, but a field deletes the character itself; a
  // key the bar does not bind goes on.
  key(VK_END);
  key(VK_LEFT);
  key(VK_DEL);
  EXPECT_EQ(window_text(field), "ab");
  key(VK_F3);
  EXPECT_EQ(passed_keys(), (std::vector<PassedKey>{{VK_INS, MOD_CTRL}, {VK_F3, 0}}));
}

TEST_F(OneLineField, CalculatorKeysInsertToo) {
  key(VK_F2);
  key('G', MOD_SHIFT | MOD_CTRL);
  EXPECT_EQ(window_text(field), "\xFD\xBD");
}

TEST_F(EditBox, TheTextCursorFollowsTheEditCursorAndShowsTheMode) {
  set_text("abc\ndef");
  cursor_at(1, 0);
  key(VK_RIGHT);
  Point at;
  bool visible = false, insert = false;
  screen_cursor(&at, &visible, &insert);
  EXPECT_TRUE(visible);
  EXPECT_EQ(at, (Point{3, 3}));
  EXPECT_TRUE(insert);
  set_edit_insert_mode(box, false);
  kit_run_until_idle();
  screen_cursor(&at, &visible, &insert);
  EXPECT_FALSE(insert);
}

namespace {
int closed_edit_boxes = 0;
void count_closed() {
  ++closed_edit_boxes;
}
}  // namespace

TEST_F(EditBox, ClosingAnyEditBoxCallsTheHook) {
  KitHooks hooks;
  hooks.edit_box_closed = count_closed;
  kit_set_hooks(hooks);
  closed_edit_boxes = 0;
  Window field = create_window(EDITBOX, nullptr, {50, 20}, {10, 1}, nullptr, parent, nullptr, 0);
  send_message(field, MSG_CLOSE);
  EXPECT_EQ(closed_edit_boxes, 1);
  send_message(parent, MSG_CLOSE);  // the program-window-like box closes with its parent
  EXPECT_EQ(closed_edit_boxes, 2);
  kit_set_hooks(KitHooks{});
}

TEST_F(OneLineField, ShowsItsMarkOnlyWithTheFocusAndMarksAllOnEntry) {
  send_message(field, MSG_SETTEXT, reinterpret_cast<Param>("abc"));
  kit_run_until_idle();
  std::uint8_t selected = window_color(field, SELECT_COLOR);
  EXPECT_EQ(attr_at({10, 15}), selected);
  Window other = create_window(EDITBOX, nullptr, {10, 17}, {10, 1}, nullptr, parent, nullptr, 0);
  send_message(other, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  EXPECT_TRUE(text_marked(field));
  EXPECT_NE(attr_at({10, 15}), selected);

  send_message(field, MSG_SETFOCUS, 1);
  key(VK_END);
  EXPECT_FALSE(text_marked(field));
  send_message(other, MSG_SETFOCUS, 1);
  send_message(field, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  EXPECT_TRUE(text_marked(field));
  EXPECT_EQ(attr_at({12, 15}), selected);
}
