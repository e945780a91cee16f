// The function-menu dialog as the user meets it: opening, the name field,
// choosing from the lists, OK, Cancel, Help and the one-dialog-per-menu rule.
#include <gtest/gtest.h>

#include <ostream>

#include "commands/commands.h"
#include "help/help_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/menus_ui/menu_fixture.h"

namespace {

using MenuDialogs = MenuTest;

TEST_F(MenuDialogs, ModeShowsNormalAndOkInsertsItAtTheCursor) {
  start();
  Window program = program_window_with("A");
  Window dialog = open_menu_dialog(ID_MODE, MODE);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(name_field(dialog), "Normal");
  EXPECT_EQ(lines(dialog, ID_STRINGS), entry_range(513, 534));
  click_button(dialog, ID_OK);
  EXPECT_EQ(dialog_of_class(MODE), nullptr) << "OK closes the dialog";
  EXPECT_EQ(window_text(program), "ANormal");
  EXPECT_EQ(clipboard(), "Normal");
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(edit_cursor_column(program), 7) << "the cursor stands behind the name";
}

// OK inserts whatever the name field shows: the initial name of every menu
// until a list is touched.
struct InitialName {
  int command;
  int window_class;
  const char* shown;
};

void PrintTo(const InitialName& c, std::ostream* os) { *os << "menu command " << c.command; }

class InitialNames : public MenuTest, public ::testing::WithParamInterface<InitialName> {};

TEST_P(InitialNames, OkInsertsTheNameFieldUntouched) {
  const InitialName& c = GetParam();
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(c.command, c.window_class);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(name_field(dialog), c.shown);
  key('O', MOD_ALT);
  EXPECT_EQ(dialog_of_class(c.window_class), nullptr);
  EXPECT_EQ(window_text(program), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMenu, InitialNames,
    ::testing::Values(InitialName{ID_MODE, MODE, "Normal"}, InitialName{ID_STAT, STAT, "CALC"},
                      InitialName{ID_GRAPH, GRAPH, "VARS"}, InitialName{ID_TOLER, TOLER, "\xEF"},
                      InitialName{ID_CALC, CALC, "evalF"}, InitialName{ID_MATRX, MATRX, "MATH"},
                      InitialName{ID_VECTR, VECTR, "MATH"}, InitialName{ID_CPLX, CPLX, "conj"},
                      InitialName{ID_MATH, MATH, "NUM"}, InitialName{ID_CONS, CONS, "Na"},
                      InitialName{ID_CONV, CONV, "LNGTH"}, InitialName{ID_STRNG, STRNG, "\""},
                      InitialName{ID_LIST, LIST, "NAMES"}, InitialName{ID_BASE, BASE, "A-F"},
                      InitialName{ID_TEST, TEST, "=="}, InitialName{ID_VARS, VARS, "STAT"},
                      InitialName{ID_CHAR, CHAR, "MISC"}, InitialName{ID_CATALOG, CATALOG, "abs"},
                      InitialName{ID_SPECIALS, SPECIALS, "\xFD"},
                      InitialName{ID_PRGM, PRGM, "I/O"}));

TEST_F(MenuDialogs, DoubleClickInsertsKeepsTheDialogAndASecondChoiceGoesBehind) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_MODE, MODE);
  ASSERT_NE(dialog, nullptr);
  // Items 5 and 6 lie below the program window, which comes to the front.
  double_click(dialog, ID_STRINGS, 5);
  EXPECT_EQ(window_text(program), "Radian");
  ASSERT_EQ(dialog_of_class(MODE), dialog) << "the dialog stays open";
  EXPECT_EQ(in_focus(), program) << "the program window takes the focus";
  EXPECT_EQ(name_field(dialog), "Radian");
  double_click(dialog, ID_STRINGS, 6);
  EXPECT_EQ(window_text(program), "RadianDegree");
  EXPECT_EQ(edit_cursor_column(program), 12);
  EXPECT_EQ(clipboard(), "Degree");
}

TEST_F(MenuDialogs, EnterInTheNamesListInsertsTheCurrentName) {
  start();
  Window program = program_window_with("x");
  Window dialog = open_menu_dialog(ID_CALC, CALC);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  EXPECT_EQ(name_field(dialog), command_entry(104)) << "moving shows the current item";
  key(VK_ENTER);
  EXPECT_EQ(window_text(program), std::string("x") + command_entry(104));
  EXPECT_EQ(dialog_of_class(CALC), dialog);
  EXPECT_EQ(in_focus(), program);
}

TEST_F(MenuDialogs, FocusOnTheNamesListShowsItsCurrentItem) {
  start();
  program_window_with("");
  Window dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  key('N', MOD_ALT);
  EXPECT_EQ(in_focus(), list_of(dialog, ID_STRINGS));
  EXPECT_EQ(name_field(dialog), command_entry(147));
  key(VK_TAB, MOD_SHIFT);  // back to the groups list: its group shows again
  EXPECT_EQ(in_focus(), list_of(dialog, ID_GROUPS));
  EXPECT_EQ(name_field(dialog), "NUM");
}

// Moving in the groups list refills the names list and shows the group's
// name, which OK then inserts.
struct GroupMove {
  int command;
  int window_class;
  const char* first_group;
  std::vector<int> first_items;
  const char* second_group;
  std::vector<int> second_items;
};

void PrintTo(const GroupMove& c, std::ostream* os) {
  *os << c.first_group << " to " << c.second_group;
}

class GroupChanges : public MenuTest, public ::testing::WithParamInterface<GroupMove> {};

TEST_P(GroupChanges, ShowTheGroupsNameAndItsItems) {
  const GroupMove& c = GetParam();
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(c.command, c.window_class);
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> first, second;
  for (int p : c.first_items) first.push_back(command_entry(p));
  for (int p : c.second_items) second.push_back(command_entry(p));
  EXPECT_EQ(current_line(dialog, ID_GROUPS), lines(dialog, ID_GROUPS)[0]);
  EXPECT_EQ(name_field(dialog), c.first_group);
  EXPECT_EQ(lines(dialog, ID_STRINGS), first);
  EXPECT_EQ(in_focus(), list_of(dialog, ID_GROUPS));
  key(VK_DOWN);
  EXPECT_EQ(name_field(dialog), c.second_group);
  EXPECT_EQ(lines(dialog, ID_STRINGS), second);
  key('O', MOD_ALT);
  EXPECT_EQ(window_text(program), c.second_group);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutB, GroupChanges,
    ::testing::Values(
        GroupMove{ID_MATH, MATH, "NUM", {147, 83, 66, 81, 0, 158, 99, 97, 100}, "PROB",
                  {200, 108, 103, 133}},
        GroupMove{ID_STAT, STAT, "CALC", {619, 620, 621, 622, 623, 624, 625, 626, 627}, "VARS",
                  {628, 629, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639, 640, 641, 642, 643,
                   644, 645, 646}},
        GroupMove{ID_LIST, LIST, "NAMES", {447, 448}, "OPS",
                  {32, 166, 167, 99, 97, 176, 124, 152, 91, 185, 57}},
        GroupMove{ID_BASE, BASE, "A-F", {503, 504, 505, 506, 507, 508}, "TYPE",
                  {509, 510, 511, 512}},
        GroupMove{ID_CHAR, CHAR, "MISC",
                  {370, 371, 372, 203, 242, 200, 373, 374, 375, 376, 377, 378, 379, 380, 381},
                  "GREEK", {382, 383, 384, 385, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395,
                            396}}));

TEST_F(MenuDialogs, EnterInTheGroupsListSelectsTheGroupAndInsertsNothing) {
  start();
  Window program = program_window_with("k");
  clipboard_set("keep", 4);
  Window dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  key(VK_DOWN);
  key(VK_ENTER);
  EXPECT_EQ(dialog_of_class(MATH), dialog) << "Enter in a list is no OK";
  EXPECT_EQ(name_field(dialog), "ANGLE");
  EXPECT_EQ(lines(dialog, ID_STRINGS), entries({204, 202, 242, 235}));
  EXPECT_EQ(window_text(program), "k");
  EXPECT_EQ(clipboard(), "keep");
  EXPECT_EQ(in_focus(), list_of(dialog, ID_GROUPS));
  // The names list starts again at its first item.
  key('N', MOD_ALT);
  key(VK_ENTER);
  EXPECT_EQ(window_text(program), std::string("k") + command_entry(204));
}

TEST_F(MenuDialogs, WithNoProgramWindowOkInsertsNothingButALaterPasteDoes) {
  start();
  ASSERT_TRUE(program_windows().empty());
  Window dialog = open_menu_dialog(ID_MODE, MODE);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  EXPECT_EQ(name_field(dialog), "Sci");
  key('O', MOD_ALT);
  EXPECT_EQ(dialog_of_class(MODE), nullptr);
  EXPECT_TRUE(program_windows().empty());
  EXPECT_EQ(clipboard(), "Sci");
  command(ID_NEW);
  ASSERT_EQ(program_windows().size(), 1u);
  command(ID_PASTE);
  EXPECT_EQ(window_text(program_windows()[0]), "Sci");
}

TEST_F(MenuDialogs, ChoosingWithNoProgramWindowStillFillsTheClipboard) {
  start();
  Window dialog = open_menu_dialog(ID_TEST, TEST);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  key(VK_ENTER);
  EXPECT_EQ(clipboard(), command_entry(220));
  EXPECT_EQ(dialog_of_class(TEST), dialog);
}

TEST_F(MenuDialogs, AfterTheProgramWindowClosesChoicesOnlyFillTheClipboard) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_TEST, TEST);
  ASSERT_NE(dialog, nullptr);
  send_message(program, MSG_CLOSE);
  kit_run_until_idle();
  ASSERT_TRUE(program_windows().empty());
  ASSERT_EQ(dialog_of_class(TEST), dialog);
  double_click(dialog, ID_STRINGS, 1);
  EXPECT_EQ(clipboard(), command_entry(220));
  EXPECT_EQ(dialog_of_class(TEST), dialog);
  key('O', MOD_ALT);
  EXPECT_EQ(dialog_of_class(TEST), nullptr);
  EXPECT_EQ(clipboard(), command_entry(220));
}

TEST_F(MenuDialogs, ARefusedPasteInsertsNothingButStillGivesTheFocus) {
  // A window as full as a program window gets: the name does not fit.
  write_file("FULL.TXT", std::string(EDIT_MAX_TEXT - 3, 'a'));
  start({"FULL.TXT"});
  ASSERT_EQ(program_windows().size(), 1u);
  Window program = program_windows()[0];
  const std::string before = window_text(program);
  Window dialog = open_menu_dialog(ID_MODE, MODE);
  ASSERT_NE(dialog, nullptr);
  key(VK_ENTER);
  EXPECT_EQ(window_text(program), before) << "nothing is inserted";
  EXPECT_EQ(clipboard(), "Normal");
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(dialog_of_class(MODE), dialog);
}

TEST_F(MenuDialogs, TheCursorShapeFollowsTheWindowsInsertMode) {
  start();
  Window program = program_window_with("ab");
  key(VK_INS);  // overtype
  ASSERT_FALSE(edit_insert_mode(program));
  Window dialog = open_menu_dialog(ID_CPLX, CPLX);
  ASSERT_NE(dialog, nullptr);
  key(VK_ENTER);
  EXPECT_EQ(window_text(program), std::string("ab") + command_entry(16));
  Point at;
  bool visible = false, insert = true;
  screen_cursor(&at, &visible, &insert);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(insert) << "an overtype cursor";
}

TEST_F(MenuDialogs, InsertionGoesToTheProgramWindowEditedLast) {
  start();
  Window first = program_window_with("1");
  Window second = program_window_with("2");
  send_message(first, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  type("x");
  Window dialog = open_menu_dialog(ID_CPLX, CPLX);
  ASSERT_NE(dialog, nullptr);
  key('O', MOD_ALT);
  EXPECT_EQ(window_text(first), "1xconj");
  EXPECT_EQ(window_text(second), "2");
  EXPECT_EQ(in_focus(), first);
}

// A second dialog of an open menu is refused; another menu opens beside it.
struct GuardCase {
  int first_key_or_command;
  bool by_key;
  int first_class;
  int other;
  int other_class;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
  *os << (c.by_key ? "key " : "command ") << c.first_key_or_command << " then " << c.other;
}

class OneDialogPerMenu : public MenuTest, public ::testing::WithParamInterface<GuardCase> {
 protected:
  void open(int what, bool by_key) {
    if (by_key) {
      key(what);
    } else {
      command(what);
    }
  }
};

TEST_P(OneDialogPerMenu, RefusesTheSecondAndOpensAnother) {
  const GuardCase& c = GetParam();
  start();
  program_window_with("");
  open(c.first_key_or_command, c.by_key);
  Window first = dialog_of_class(c.first_class);
  ASSERT_NE(first, nullptr);
  key(VK_DOWN);
  const std::string shown_before = name_field(first);
  std::string error_screen;
  script({[&](Window) {
    error_screen = screen_text();
    headless_post_key(VK_ENTER);
  }});
  open(c.first_key_or_command, c.by_key);
  EXPECT_NE(error_screen.find("Dialog Type Already Open"), std::string::npos) << error_screen;
  EXPECT_EQ(dialogs_of_class(c.first_class), 1);
  EXPECT_EQ(dialog_of_class(c.first_class), first);
  EXPECT_EQ(name_field(first), shown_before) << "the open one is left as it was";
  open(c.other, c.by_key);
  EXPECT_NE(dialog_of_class(c.other_class), nullptr);
  EXPECT_EQ(dialog_of_class(c.first_class), first);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, OneDialogPerMenu,
    ::testing::Values(GuardCase{ID_MODE, false, MODE, ID_STAT, STAT},
                      GuardCase{ID_MODE, false, MODE, ID_MATRX, MATRX},
                      GuardCase{VK_F8, true, CATALOG, VK_F9, SPECIALS}));

TEST_F(MenuDialogs, MenuReopensAtItsInitialName) {
  start();
  program_window_with("");
  Window dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  key(VK_ESC);
  ASSERT_EQ(dialog_of_class(MATH), nullptr);
  dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(name_field(dialog), "NUM");
  EXPECT_EQ(lines(dialog, ID_STRINGS)[0], command_entry(147));
}

// Cancel, Esc and the dialog's close command insert nothing and leave the
// clipboard alone.
enum class Dismiss { CANCEL_BUTTON, CANCEL_LETTER, ESCAPE, CLOSE_COMMAND };

class Dismissing : public MenuTest, public ::testing::WithParamInterface<Dismiss> {};

TEST_P(Dismissing, LeavesWindowAndClipboardUnchanged) {
  start();
  Window program = program_window_with("text");
  clipboard_set("before", 6);
  Window dialog = open_menu_dialog(ID_STAT, STAT);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  switch (GetParam()) {
    case Dismiss::CANCEL_BUTTON: click_button(dialog, ID_CANCEL); break;
    case Dismiss::CANCEL_LETTER: key('C', MOD_ALT); break;
    case Dismiss::ESCAPE: key(VK_ESC); break;
    case Dismiss::CLOSE_COMMAND:
      send_message(dialog, MSG_CLOSE);
      kit_run_until_idle();
      break;
  }
  EXPECT_EQ(dialog_of_class(STAT), nullptr);
  EXPECT_EQ(window_text(program), "text");
  EXPECT_EQ(clipboard(), "before");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, Dismissing,
                         ::testing::Values(Dismiss::CANCEL_BUTTON, Dismiss::CANCEL_LETTER,
                                           Dismiss::ESCAPE, Dismiss::CLOSE_COMMAND));

// Help shows the dialog's own topic and leaves the dialog open.
struct HelpCase {
  int command;
  int window_class;
  const char* topic_text;  // a line of the topic
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << "menu command " << c.command; }

class MenuHelp : public MenuTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(MenuHelp, HelpButtonShowsTheMenusTopic) {
  const HelpCase& c = GetParam();
  start();
  // The editor looks for its help file beside the program; the test's copy is here.
  ASSERT_TRUE(load_help_index({dir.string()}));
  program_window_with("");
  Window dialog = open_menu_dialog(c.command, c.window_class);
  ASSERT_NE(dialog, nullptr);
  std::string help_screen;
  script({[&](Window) {
    help_screen = screen_text();
    headless_post_key(VK_ESC);
  }});
  click_button(dialog, ID_HELP);
  EXPECT_NE(help_screen.find(c.topic_text), std::string::npos) << help_screen;
  EXPECT_EQ(dialog_of_class(c.window_class), dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuHelp,
    ::testing::Values(HelpCase{ID_MODE, MODE, "The mode settings a program can switch"},
                      HelpCase{ID_STAT, STAT, "The calculator's STAT menu"},
                      HelpCase{ID_GRAPH, GRAPH, "The calculator's GRAPH menu"},
                      HelpCase{ID_SPECIALS, SPECIALS, "have: arrows, Greek letters"}));

TEST_F(MenuDialogs, F1InAListShowsTheListsTopic) {
  start();
  ASSERT_TRUE(load_help_index({dir.string()}));
  Window dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> shown;
  script({[&](Window) {
            shown.push_back(screen_text());
            headless_post_key(VK_ESC);
          },
          [&](Window) {
            shown.push_back(screen_text());
            headless_post_key(VK_ESC);
          }});
  key(VK_F1);  // the groups list has the focus
  key('N', MOD_ALT);
  key(VK_F1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("The groups of the calculator menu"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("The commands, functions or characters"), std::string::npos)
      << shown[1];
  EXPECT_EQ(dialog_of_class(MATH), dialog);
}

TEST_F(MenuDialogs, LayoutAStandsCentredWithItsLabels) {
  start();
  Window dialog = open_menu_dialog(ID_MODE, MODE);
  ASSERT_NE(dialog, nullptr);
  Rect r = window_rect(dialog);
  EXPECT_EQ(r.left, (80 - 32) / 2);
  EXPECT_EQ(r.top, (25 - 17) / 2);
  EXPECT_EQ(r.right - r.left + 1, 32);
  EXPECT_EQ(r.bottom - r.top + 1, 17);
  auto at = [&](int row, int col, int width) { return cells(dialog, row, col, width); };
  EXPECT_NE(screen_row_text(r.top).find("Mode"), std::string::npos);
  EXPECT_EQ(at(1, 1, 5), " Name");
  EXPECT_EQ(at(3, 21, 8), "   OK   ");
  EXPECT_EQ(at(7, 21, 8), " Cancel ");
  EXPECT_EQ(at(11, 21, 8), "  Help  ");
  EXPECT_EQ(at(14, 1, 6), " Mode:");
  EXPECT_EQ(at(14, 15, 6), "Normal");
  EXPECT_EQ(at(3, 3, 6), "Normal") << "the first item inside the list's frame";
}

TEST_F(MenuDialogs, LayoutBShowsGroupsBesideNames) {
  start();
  Window dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  Rect r = window_rect(dialog);
  auto at = [&](int row, int col, int width) { return cells(dialog, row, col, width); };
  EXPECT_NE(screen_row_text(r.top).find("Math Functions"), std::string::npos);
  EXPECT_EQ(at(1, 1, 5), " Menu");
  EXPECT_EQ(at(1, 10, 5), " Name");
  EXPECT_EQ(at(3, 3, 3), "NUM");
  EXPECT_EQ(at(4, 3, 4), "PROB");
  EXPECT_EQ(at(3, 12, 4), std::string(command_entry(147)).substr(0, 4));
  EXPECT_EQ(at(14, 1, 6), " Math:");
  EXPECT_EQ(at(14, 15, 3), "NUM");
}

TEST_F(MenuDialogs, ARefilledNamesListShowsItsFirstItemsAfterScrolling) {
  start();
  Window dialog = open_menu_dialog(ID_VARS, VARS);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(lines(dialog, ID_STRINGS), entry_range(439, 457));
  key('N', MOD_ALT);
  key(VK_END);
  EXPECT_EQ(name_field(dialog), command_entry(457));
  key('M', MOD_ALT);
  key(VK_DOWN);
  key(VK_DOWN);  // EQU: two names
  EXPECT_EQ(lines(dialog, ID_STRINGS), entries({437, 438}));
  Window names = list_of(dialog, ID_STRINGS);
  const Rect inner = client_rect(names);
  const Rect outer = window_rect(dialog);
  const std::string first = command_entry(437);
  EXPECT_EQ(cells(dialog, inner.top - outer.top, inner.left - outer.left,
                  static_cast<int>(first.size())),
            first);
}

}  // namespace
