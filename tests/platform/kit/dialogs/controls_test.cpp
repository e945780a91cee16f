// Controls in a modeless dialog: creation from the template, tab order,
// shortcut letters, buttons, check boxes, radio groups, list boxes, combo
// boxes and spin buttons, with the notifications they send.
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"

namespace {

enum : int {
  ID_NAME = 200, ID_ITEMS, ID_RED, ID_BLUE, ID_LOUD, ID_FIRST, ID_SECOND, ID_SPIN, ID_PORT,
  ID_ZAP, ID_GONE,
};

DialogTemplate sample_template() {
  // clang-format off
  DialogTemplate t{"Sample", "Sample", DIALOG_CENTRED, {60, 20}, {
      ctl(TEXT, "~Name:", ID_NAME, {1, 1}, {6, 1}),
      ctl(EDITBOX, nullptr, ID_NAME, {8, 1}, {20, 1}),
      ctl(TEXT, "~Items", ID_ITEMS, {1, 3}, {6, 1}),
      ctl(LISTBOX, nullptr, ID_ITEMS, {1, 4}, {16, 6}),
      ctl(BOX, "Group", 0, {20, 3}, {16, 5}),
      ctl(RADIOBUTTON, nullptr, ID_RED, {22, 4}, {3, 1}),
      ctl(TEXT, "~Red", ID_RED, {26, 4}, {4, 1}),
      ctl(RADIOBUTTON, nullptr, ID_BLUE, {22, 5}, {3, 1}),
      ctl(TEXT, "~Blue", ID_BLUE, {26, 5}, {5, 1}),
      ctl(CHECKBOX, nullptr, ID_LOUD, {40, 4}, {3, 1}),
      ctl(TEXT, "~Loud", ID_LOUD, {44, 4}, {5, 1}),
      ctl(RADIOBUTTON, nullptr, ID_FIRST, {40, 6}, {3, 1}),
      ctl(TEXT, "Fir~st", ID_FIRST, {44, 6}, {5, 1}),
      ctl(RADIOBUTTON, nullptr, ID_SECOND, {40, 7}, {3, 1}),
      ctl(TEXT, "~2nd", ID_SECOND, {44, 7}, {4, 1}),
      ctl(SPINBUTTON, nullptr, ID_SPIN, {20, 10}, {6, 1}),
      ctl(COMBOBOX, nullptr, ID_PORT, {30, 10}, {9, 5}),
      ctl(BUTTON, "   ~OK   ", ID_OK, {2, 15}, {8, 1}),
      ctl(BUTTON, " ~Cancel ", ID_CANCEL, {12, 15}, {8, 1}),
      ctl(BUTTON, "  ~Zap  ", ID_ZAP, {22, 15}, {8, 1}),
      ctl(BUTTON, "  ~Gone ", ID_GONE, {32, 15}, {8, 1}),
  }};
  // clang-format on
  t.controls.back().initially_on = false;  // a disabled button
  return t;
}

const char* const kGreek[] = {"alpha", "beta",  "gamma", "delta", "epsilon", "zeta",
                              "eta",   "theta", "iota",  "kappa", "lambda",  "mu"};

class ControlsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seen().clear();
    ASSERT_TRUE(dialog_box(nullptr, &t_, false, recording_proc, DIALOG, &dialog_));
    ASSERT_NE(dialog_, nullptr);
    kit_run_until_idle();
    seen().clear();
  }
  Window control(int id, int window_class = NO_CLASS) {
    return control_window(dialog_, id, window_class);
  }
  int focus_id() { return control_id(in_focus()); }
  void fill_list() {
    for (const char* item : kGreek) add_list_item(dialog_, ID_ITEMS, item);
    kit_run_until_idle();
  }

  DialogTemplate t_ = sample_template();
  Window dialog_ = nullptr;
};

TEST_F(ControlsTest, ControlsStandAtTheirTemplatePlacesInTheClientArea) {
  const Rect client = client_rect(dialog_);
  EXPECT_EQ(window_rect(dialog_).left, 10);  // centred: (80 - 60) / 2
  EXPECT_EQ(window_rect(dialog_).top, 2);    // (25 - 20) / 2
  Window edit = control(ID_NAME);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(window_class(edit), EDITBOX);
  EXPECT_EQ(window_class(control(ID_NAME, TEXT)), TEXT);
  EXPECT_EQ(window_rect(edit).left, client.left + 8);
  EXPECT_EQ(window_rect(edit).top, client.top + 1);
  EXPECT_EQ(rect_width(window_rect(edit)), 20);
  // The label shows its text without the '~'; the title sits in the frame.
  EXPECT_EQ(col_of(client.top + 1, "Name:"), client.left + 1);
  // Its shortcut letter stands out; a text of the dialog's own does not.
  EXPECT_NE(attr_at({client.left + 1, client.top + 1}), attr_at({client.left + 2, client.top + 1}));
  EXPECT_NE(screen_row_text(window_rect(dialog_).top).find("Sample"), std::string::npos);
  EXPECT_NE(screen_row_text(client.top + 3).find("Group"), std::string::npos);
  // The first control that takes the focus has it.
  EXPECT_EQ(in_focus(), edit);
}

TEST_F(DialogTest, DialogProcedureSeesCreateThenFocusThenInit) {
  DialogTemplate t = sample_template();
  seen().clear();
  Window dialog = nullptr;
  ASSERT_TRUE(dialog_box(nullptr, &t, false, recording_proc, DIALOG, &dialog));
  // MSG_INIT_DIALOG is posted: it arrives with the next dispatch.
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0].message, MSG_CREATE);
  EXPECT_EQ(seen()[1], (Seen{MSG_COMMAND, ID_NAME, MSG_CONTROL_FOCUS}));
  kit_run_until_idle();
  ASSERT_EQ(seen().size(), 3u);
  EXPECT_EQ(seen()[2].message, MSG_INIT_DIALOG);
  EXPECT_TRUE(window_exists(dialog));
}

TEST_F(ControlsTest, TabVisitsControlsInTemplateOrderSkippingLabelsFramesAndDisabledButtons) {
  std::vector<int> order;
  for (int i = 0; i < 12; ++i) {
    key(VK_TAB);
    order.push_back(focus_id());
  }
  EXPECT_EQ(order, (std::vector<int>{ID_ITEMS, ID_RED, ID_BLUE, ID_LOUD, ID_FIRST, ID_SECOND,
                                     ID_SPIN, ID_PORT, ID_OK, ID_CANCEL, ID_ZAP, ID_NAME}));
  key(VK_TAB, MOD_SHIFT);
  EXPECT_EQ(focus_id(), ID_ZAP);
  key(VK_TAB, MOD_SHIFT);
  EXPECT_EQ(focus_id(), ID_CANCEL);
}

TEST_F(ControlsTest, FocusNotificationsGoToTheDialogLostBeforeGained) {
  key(VK_TAB);
  EXPECT_EQ(commands_seen(), (std::vector<Seen>{{MSG_COMMAND, ID_NAME, MSG_CONTROL_FOCUS_LOST},
                                                {MSG_COMMAND, ID_ITEMS, MSG_CONTROL_FOCUS}}));
  seen().clear();
  set_focus_control(dialog_, ID_LOUD);
  EXPECT_EQ(commands_seen(), (std::vector<Seen>{{MSG_COMMAND, ID_ITEMS, MSG_CONTROL_FOCUS_LOST},
                                                {MSG_COMMAND, ID_LOUD, MSG_CONTROL_FOCUS}}));
}

TEST_F(ControlsTest, LabelLettersGiveTheirControlTheFocusAndAct) {
  key('I', MOD_ALT);
  EXPECT_EQ(focus_id(), ID_ITEMS);
  key('L', MOD_ALT);  // a check box's label toggles it
  EXPECT_EQ(focus_id(), ID_LOUD);
  EXPECT_TRUE(check_box_set(dialog_, ID_LOUD));
  key('B', MOD_ALT);  // a radio button's label pushes it
  EXPECT_EQ(focus_id(), ID_BLUE);
  EXPECT_TRUE(radio_button_set(dialog_, ID_BLUE));
  key('2', MOD_ALT);
  EXPECT_TRUE(radio_button_set(dialog_, ID_SECOND));
  seen().clear();
  // With a button focused a plain letter is a shortcut too.
  set_focus_control(dialog_, ID_ZAP);
  key('z');
  EXPECT_EQ(commands_seen().back(), (Seen{MSG_COMMAND, ID_ZAP, 0}));
}

TEST_F(ControlsTest, LettersTypedInAnEditBoxAreTextNotShortcuts) {
  key('z');
  key('i');
  EXPECT_EQ(control_text(dialog_, ID_NAME), "zi");
  EXPECT_EQ(focus_id(), ID_NAME);
  EXPECT_TRUE(commands_seen().empty());
}

TEST_F(ControlsTest, ButtonsPressByEnterSpaceClickAndLetter) {
  set_focus_control(dialog_, ID_ZAP);
  seen().clear();
  key(VK_ENTER);
  key(' ');
  click(control(ID_ZAP), 2);
  key('Z', MOD_ALT);
  std::vector<Seen> presses;
  for (const Seen& s : commands_seen()) {
    if (s.p2 == 0) presses.push_back(s);
  }
  EXPECT_EQ(presses, std::vector<Seen>(4, Seen{MSG_COMMAND, ID_ZAP, 0}));
  EXPECT_TRUE(window_exists(dialog_));  // only OK and Cancel end a dialog
}

TEST_F(ControlsTest, DisabledButtonIsDrawnDimAndIgnoresClicksUntilEnabled) {
  Window gone = control(ID_GONE);
  Window zap = control(ID_ZAP);
  const Rect g = client_rect(gone), z = client_rect(zap);
  // The letter cell of each: "  ~Gone " and "  ~Zap  " both put it at +2.
  EXPECT_NE(attr_at({g.left + 2, g.top}), attr_at({z.left + 2, z.top}));
  EXPECT_NE(attr_at({g.left + 3, g.top}), attr_at({z.left + 3, z.top}));
  click(gone, 3);
  key('G', MOD_ALT);
  EXPECT_TRUE(commands_seen().empty());
  enable_button(dialog_, ID_GONE, true);
  kit_run_until_idle();
  EXPECT_EQ(attr_at({g.left + 3, g.top}), attr_at({z.left + 3, z.top}));
  click(gone, 3);
  EXPECT_EQ(commands_seen().back(), (Seen{MSG_COMMAND, ID_GONE, 0}));
}

TEST_F(ControlsTest, CheckBoxTogglesBySpaceAndClick) {
  Window box = control(ID_LOUD, CHECKBOX);
  const Rect r = client_rect(box);
  EXPECT_EQ(col_of(r.top, "[ ]"), r.left);
  set_focus_control(dialog_, ID_LOUD);
  key(' ');
  EXPECT_TRUE(check_box_set(dialog_, ID_LOUD));
  EXPECT_EQ(col_of(r.top, "[X]"), r.left);
  click(box, 1);
  EXPECT_FALSE(check_box_set(dialog_, ID_LOUD));
  set_check_box(dialog_, ID_LOUD, true);
  kit_run_until_idle();
  EXPECT_EQ(col_of(r.top, "[X]"), r.left);
  click(control(ID_LOUD, TEXT), 1);  // its label acts as its letter does
  EXPECT_FALSE(check_box_set(dialog_, ID_LOUD));
  EXPECT_EQ(focus_id(), ID_LOUD);
}

TEST_F(ControlsTest, RadioGroupsAreFramesAndRunsOfButtons) {
  push_radio_button(dialog_, ID_RED);
  push_radio_button(dialog_, ID_FIRST);
  EXPECT_TRUE(radio_button_set(dialog_, ID_RED));
  EXPECT_TRUE(radio_button_set(dialog_, ID_FIRST));
  push_radio_button(dialog_, ID_BLUE);  // the framed group only
  EXPECT_FALSE(radio_button_set(dialog_, ID_RED));
  EXPECT_TRUE(radio_button_set(dialog_, ID_BLUE));
  EXPECT_TRUE(radio_button_set(dialog_, ID_FIRST));
  click(control(ID_SECOND, RADIOBUTTON), 1);  // the run below the check box
  EXPECT_FALSE(radio_button_set(dialog_, ID_FIRST));
  EXPECT_TRUE(radio_button_set(dialog_, ID_SECOND));
  EXPECT_TRUE(radio_button_set(dialog_, ID_BLUE));
  set_focus_control(dialog_, ID_RED);
  key(' ');
  EXPECT_TRUE(radio_button_set(dialog_, ID_RED));
  EXPECT_FALSE(radio_button_set(dialog_, ID_BLUE));
  const Rect r = client_rect(control(ID_RED, RADIOBUTTON));
  EXPECT_EQ(col_of(r.top, "(*)"), r.left);
  EXPECT_EQ(col_of(r.top + 1, "( )"), r.left);
  // The arrows move within the group, wrapping.
  key(VK_DOWN);
  EXPECT_EQ(focus_id(), ID_BLUE);
  EXPECT_TRUE(radio_button_set(dialog_, ID_BLUE));
  key(VK_DOWN);
  EXPECT_EQ(focus_id(), ID_RED);
  EXPECT_TRUE(radio_button_set(dialog_, ID_RED));
  EXPECT_TRUE(radio_button_set(dialog_, ID_SECOND));  // the other group is untouched
}

TEST_F(ControlsTest, ListBoxKeysMoveTheCurrentItemAndNotify) {
  fill_list();
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), 0);  // the first item after filling
  set_focus_control(dialog_, ID_ITEMS);
  struct Case {
    int key;
    int modifiers;
    int expected;
  };
  const Case cases[] = {
      {VK_DOWN, 0, 1},  {VK_END, 0, 11}, {VK_DOWN, 0, 11}, {VK_HOME, 0, 0}, {VK_UP, 0, 0},
      {VK_PGDN, 0, 3},  {VK_PGUP, 0, 0}, {'e', 0, 4},      {'e', 0, 6},     {'E', MOD_SHIFT, 4},
      {'q', 0, 4},  // no item starts with q: nothing moves
  };
  for (const Case& c : cases) {
    const int before = selected_list_item(dialog_, ID_ITEMS);
    seen().clear();
    key(c.key, c.modifiers);
    EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), c.expected) << "key " << c.key;
    const std::vector<Seen> expected =
        before == c.expected ? std::vector<Seen>{}
                             : std::vector<Seen>{{MSG_COMMAND, ID_ITEMS, MSG_LIST_SELECT}};
    EXPECT_EQ(commands_seen(), expected) << "key " << c.key;
  }
  EXPECT_EQ(focus_id(), ID_ITEMS);  // q did not reach the dialog as a shortcut
  EXPECT_EQ(list_item_text(dialog_, ID_ITEMS, 4), "epsilon");
  EXPECT_EQ(control_text(dialog_, ID_ITEMS), "epsilon");
}

TEST_F(ControlsTest, EnterInAListSelectsThenChooses) {
  fill_list();
  set_focus_control(dialog_, ID_ITEMS);
  seen().clear();
  key(VK_ENTER);
  EXPECT_EQ(commands_seen(), (std::vector<Seen>{{MSG_COMMAND, ID_ITEMS, MSG_LIST_SELECT},
                                                {MSG_COMMAND, ID_ITEMS, MSG_LIST_CHOOSE}}));
  EXPECT_TRUE(window_exists(dialog_));  // Enter in a list does not press OK
}

TEST_F(ControlsTest, ListScrollsToKeepTheCurrentItemInView) {
  fill_list();
  Window list = control(ID_ITEMS);
  const Rect r = client_rect(list);
  ASSERT_EQ(rect_height(r), 4);
  set_focus_control(dialog_, ID_ITEMS);
  key(VK_END);
  EXPECT_EQ(first_shown_line(list), 8);
  EXPECT_EQ(col_of(r.bottom, "mu"), r.left);
  EXPECT_EQ(col_of(r.top, "iota"), r.left);
  // The current item is highlighted across the list's width.
  EXPECT_NE(attr_at({r.right, r.bottom}), attr_at({r.right, r.top}));
  key(VK_HOME);
  EXPECT_EQ(first_shown_line(list), 0);
  EXPECT_EQ(col_of(r.top, "alpha"), r.left);
}

TEST_F(ControlsTest, ClickSelectsAndDoubleClickChooses) {
  fill_list();
  Window list = control(ID_ITEMS);
  click(list, 1, 2);  // the third row: "gamma"
  EXPECT_EQ(focus_id(), ID_ITEMS);
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), 2);
  EXPECT_EQ(commands_seen().back(), (Seen{MSG_COMMAND, ID_ITEMS, MSG_LIST_SELECT}));
  seen().clear();
  headless_advance_clock(1000);
  click(list, 1, 3, true);
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), 3);
  EXPECT_EQ(commands_seen(), (std::vector<Seen>{{MSG_COMMAND, ID_ITEMS, MSG_LIST_SELECT},
                                                {MSG_COMMAND, ID_ITEMS, MSG_LIST_CHOOSE}}));
  // Dragging with the button held carries the current item.
  headless_advance_clock(1000);
  const Rect r = client_rect(list);
  headless_post_mouse(MouseAction::Press, {r.left + 1, r.top});
  headless_post_mouse(MouseAction::Move, {r.left + 1, r.top + 2});
  headless_post_mouse(MouseAction::Release, {r.left + 1, r.top + 2});
  kit_run_until_idle();
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), 2);
}

TEST_F(ControlsTest, ClearedListHasNoCurrentItem) {
  fill_list();
  clear_list(dialog_, ID_ITEMS);
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), -1);
  EXPECT_EQ(control_text(dialog_, ID_ITEMS), "");
  select_list_item(dialog_, ID_ITEMS, 3);
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), -1);
  fill_list();
  select_list_item(dialog_, ID_ITEMS, 99);  // clamped, never past the list
  EXPECT_EQ(selected_list_item(dialog_, ID_ITEMS), 11);
}

TEST_F(ControlsTest, ComboBoxDropsItsListAndTakesTheChoice) {
  for (const char* port : {"Lpt1", "Lpt2", "Lpt3"}) add_list_item(dialog_, ID_PORT, port);
  set_control_text(dialog_, ID_PORT, "Lpt1");
  Window combo = control(ID_PORT);
  set_focus_control(dialog_, ID_PORT);
  kit_run_until_idle();
  const Rect r = client_rect(combo);
  key(VK_DOWN);
  ASSERT_TRUE(window_exists(combo_drop_down(combo)));
  EXPECT_EQ(col_of(r.bottom + 3, "Lpt2"), r.left + 1);  // below the field, inside a frame
  key(VK_DOWN);
  key(VK_ENTER);
  EXPECT_FALSE(window_exists(combo_drop_down(combo)));
  EXPECT_EQ(control_text(dialog_, ID_PORT), "Lpt2");
  EXPECT_EQ(in_focus(), combo);
  EXPECT_TRUE(window_exists(dialog_));  // Enter went to the list, not to OK
  // The arrow at the right opens it too; one click on an entry takes it.
  const int arrow = window_rect(combo).right;
  EXPECT_EQ(arrow, r.right + 1);  // the text keeps clear of the arrow
  headless_post_mouse(MouseAction::Press, {arrow, r.top});
  headless_post_mouse(MouseAction::Release, {arrow, r.top});
  kit_run_until_idle();
  ASSERT_TRUE(window_exists(combo_drop_down(combo)));
  headless_advance_clock(1000);
  click(combo_drop_down(combo), 0, 2);
  EXPECT_EQ(control_text(dialog_, ID_PORT), "Lpt3");
  EXPECT_FALSE(window_exists(combo_drop_down(combo)));
  // Esc closes an open list and leaves the dialog up.
  key(VK_DOWN);
  key(VK_ESC);
  EXPECT_FALSE(window_exists(combo_drop_down(combo)));
  EXPECT_TRUE(window_exists(dialog_));
  EXPECT_EQ(list_item_text(dialog_, ID_PORT, 2), "Lpt3");
}

TEST_F(ControlsTest, ComboBoxFieldIsEditable) {
  set_focus_control(dialog_, ID_PORT);
  for (char c : std::string("Com1")) key(c);
  EXPECT_EQ(control_text(dialog_, ID_PORT), "Com1");
}

TEST_F(ControlsTest, SpinButtonStepsThroughItsEntries) {
  for (int n = 5; n >= 1; --n) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "%3d", n);
    add_list_item(dialog_, ID_SPIN, entry);
  }
  set_spin_value(dialog_, ID_SPIN, 2);
  set_focus_control(dialog_, ID_SPIN);
  kit_run_until_idle();
  Window spin = control(ID_SPIN);
  const Rect r = client_rect(spin);
  EXPECT_EQ(col_of(r.top, "  3"), r.left);
  key(VK_UP);
  EXPECT_EQ(spin_value(dialog_, ID_SPIN), 1);
  EXPECT_EQ(col_of(r.top, "  4"), r.left);
  key(VK_DOWN);
  key(VK_DOWN);
  key(VK_END);
  EXPECT_EQ(spin_value(dialog_, ID_SPIN), 4);
  key(VK_DOWN);
  EXPECT_EQ(spin_value(dialog_, ID_SPIN), 4);
  // The arrows at its right: up, then down.
  headless_post_mouse(MouseAction::Press, {r.right - 1, r.top});
  kit_run_until_idle();
  EXPECT_EQ(spin_value(dialog_, ID_SPIN), 3);
  set_spin_value(dialog_, ID_SPIN, 40);  // never past the list
  EXPECT_EQ(spin_value(dialog_, ID_SPIN), 4);
}

TEST_F(ControlsTest, SpinButtonWithoutEntriesCountsANumber) {
  set_spin_value(dialog_, ID_SPIN, 7);
  set_focus_control(dialog_, ID_SPIN);
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ(spin_value(dialog_, ID_SPIN), 9);
  kit_run_until_idle();
  const Rect r = client_rect(control(ID_SPIN));
  EXPECT_EQ(col_of(r.top, "9"), r.left);
}

TEST_F(ControlsTest, ModelessDialogEndsOnOkAndEsc) {
  key('O', MOD_ALT);
  EXPECT_EQ(commands_seen().back(), (Seen{MSG_COMMAND, ID_OK, 0}));
  EXPECT_FALSE(window_exists(dialog_));
  DialogTemplate t = sample_template();
  ASSERT_TRUE(dialog_box(nullptr, &t, false, recording_proc, DIALOG, &dialog_));
  kit_run_until_idle();
  seen().clear();
  key(VK_ESC);
  EXPECT_EQ(commands_seen().back(), (Seen{MSG_COMMAND, ID_CANCEL, 0}));
  EXPECT_FALSE(window_exists(dialog_));
}

TEST_F(ControlsTest, EnterInAFieldPressesOk) {
  key('x');
  key(VK_ENTER);
  EXPECT_EQ(commands_seen().back(), (Seen{MSG_COMMAND, ID_OK, 0}));
  EXPECT_FALSE(window_exists(dialog_));
}

}  // namespace
