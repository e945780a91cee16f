// Pull-down menus by keyboard and mouse, accelerators, preparation functions,
// toggle and cascading items, the Window menu, the system menu.
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/core/kit_fixture.h"
#include "tests/support/screen_expectation.h"

namespace {

using MenuTest = KitTest;

TEST_F(MenuTest, AltLetterOpensThePullDownWithKeyNamesAndEscClosesIt) {
  Window app = make_application();
  Window doc = make_document("Doc", {30, 10});
  send_message(app, MSG_STATUSTEXT, reinterpret_cast<Param>("Line:   1  Column:  1"));
  press('F', MOD_ALT);
  EXPECT_TRUE(screen_shows({1, 2}, R"(
┌─────────────────┐|
│ New             │|
│ Open...         │|
├─────────────────┤|
│ Save     Alt+V  │|
│ Exit     Alt+X  │|
└─────────────────┘|
)"));
  // While the menu is selected the status bar shows its text.
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Read/write files                                                               |
)"));
  press('E', MOD_ALT);  // another menu's letter goes to that menu
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Clipboard                                                                      |
)"));
  EXPECT_EQ(cells(3, 7, 6), "│ Cut ");
  press(VK_ESC);
  EXPECT_EQ(in_focus(), doc);
  EXPECT_EQ(cells(3, 1, 19), "░░░░░░░░░░░░░░░░░░░");
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Line:   1  Column:  1                                                          |
)"));
  EXPECT_TRUE(commands_logged().empty());
}

TEST_F(MenuTest, F10SelectsTheBarArrowsMoveAndEnterChoosesAnItem) {
  Window app = make_application();
  Window doc = make_document("Doc", {30, 10});
  Window bar = first_child(app);
  press(VK_F10);
  EXPECT_EQ(in_focus(), bar);
  // "File" is selected; the ~ letters keep their own colour.
  const ScreenExpectation colours{{{1, window_color(bar, STD_COLOR)},
                                   {2, window_color(bar, SELECT_COLOR)},
                                   {3, shortcut_color(bar, window_color(bar, SELECT_COLOR))}}};
  EXPECT_TRUE(screen_shows({2, 1}, "{3:F}{2:ile}  E{1:dit}|", colours));
  press(VK_RIGHT);
  EXPECT_TRUE(screen_shows({9, 1}, "{2:dit}|", colours));
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Clipboard                                                                      |
)"));
  press(VK_ENTER);
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  message_log().clear();
  press(VK_DOWN);
  press(VK_ENTER);
  // The application gets the command and passes it on to the focus window.
  const std::string copy = std::to_string(ID_COPY);
  EXPECT_EQ(log_of(MSG_COMMAND), (std::vector<std::string>{"Test App:" + copy, "Doc:" + copy}));
  EXPECT_EQ(in_focus(), doc);
}

TEST_F(MenuTest, ItemLettersChooseInThePullDown) {
  make_application();
  press('F', MOD_ALT);
  press('o');
  EXPECT_EQ(commands_logged(), (std::vector<int>{ID_OPEN}));
}

TEST_F(MenuTest, MouseOpensChoosesDragsAndClosesMenus) {
  make_application();
  click({8, 1});  // "Edit"
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  click({9, 3});  // "Cut"
  EXPECT_EQ(commands_logged(), (std::vector<int>{ID_CUT}));
  click({8, 1});
  click({60, 15});  // the desktop closes the menu and chooses nothing
  EXPECT_NE(window_class(in_focus()), POPDOWNMENU);
  EXPECT_EQ(commands_logged().size(), 1u);
  // Press on a title, drag down onto an item, let go.
  headless_post_mouse(MouseAction::Press, {2, 1});
  headless_post_mouse(MouseAction::Move, {4, 3});
  headless_post_mouse(MouseAction::Move, {4, 4});
  headless_post_mouse(MouseAction::Release, {4, 4});
  kit_run_until_idle();
  EXPECT_EQ(commands_logged(), (std::vector<int>{ID_CUT, ID_OPEN}));
}

TEST_F(MenuTest, InactiveItemsAreDimmedAndOnlyBeep) {
  Window app = make_application();
  press('F', MOD_ALT);
  EXPECT_EQ(preparation_record().front, app);
  // "Save" in the dimmed colour, dark grey on the menu's grey; "Exit" not.
  const ScreenExpectation colours{{{1, pc_attribute(8, 7)}, {2, pc_attribute(0, 7)}}};
  EXPECT_TRUE(screen_shows({3, 6}, R"(
{1:Save}|
{2:E}|
)",
                           colours));
  const int beeps = headless_beep_count();
  press(VK_DOWN);
  press(VK_DOWN);  // over the separator onto Save
  press(VK_ENTER);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  press(VK_ESC);
  EXPECT_TRUE(commands_logged().empty());
}

TEST_F(MenuTest, AcceleratorRunsThePreparationFirstAndAnInactiveOneOnlyBeeps) {
  Window app = make_application();
  const int beeps = headless_beep_count();
  press('V', MOD_ALT);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_EQ(preparation_record().runs, 1);
  EXPECT_EQ(preparation_record().front, app);
  EXPECT_TRUE(commands_logged().empty());
  Window doc = make_document("Prog", {30, 10}, {40, 10}, EDITBOX);
  press('V', MOD_ALT);
  EXPECT_EQ(preparation_record().front, doc);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_EQ(log_of(MSG_COMMAND).front(), "Test App:2");
}

TEST_F(MenuTest, ASecondKeyHasAColumnOfItsOwnAndChoosesTheItemToo) {
  menus_.bar.menus[1].popdown.items[0].accelerator = {'X', MOD_CTRL};
  menus_.bar.menus[1].popdown.items[0].second_key = {VK_DEL, MOD_SHIFT};
  menus_.bar.menus[1].popdown.items[1].accelerator = {'C', MOD_CTRL};
  menus_.bar.menus[1].popdown.items[1].second_key = {VK_INS, MOD_CTRL};
  make_application();
  make_document("Doc", {30, 10});
  press('E', MOD_ALT);
  EXPECT_TRUE(screen_shows({7, 2}, R"(
┌────────────────────────────┐|
│ Cut     Ctrl+X  Shift+Del  │|
│ Copy    Ctrl+C  Ctrl+Ins   │|
│ Delete     Del             │|
└────────────────────────────┘|
)"));
  press(VK_ESC);
  message_log().clear();
  press('C', MOD_CTRL);
  press(VK_INS, MOD_CTRL);
  press(VK_DEL, MOD_SHIFT);
  EXPECT_EQ(commands_logged(), (std::vector<int>{ID_COPY, ID_COPY, ID_COPY, ID_COPY, ID_CUT, ID_CUT}));
}

// The Window menu's own items stand before the list, keep their keys before
// it was ever opened, and are prepared after the kit has filled in the list.
Window g_listed_front = nullptr;
std::size_t g_items_when_prepared = 0;
void prepare_window_menu(Window front, Menu* menu) {
  g_listed_front = front;
  g_items_when_prepared = menu->popdown.items.size();
}

TEST_F(MenuTest, WindowMenuKeepsItsOwnItemsBeforeTheList) {
  constexpr int ID_ARRANGE = 900;
  Menu& window = menus_.bar.menus[3];
  window.prepare = prepare_window_menu;
  window.popdown.items = {menu_item("~Arrange", ID_ARRANGE, {VK_F5, 0})};
  make_application();
  press(VK_F5);
  EXPECT_EQ(commands_logged(), (std::vector<int>{ID_ARRANGE}));
  Window doc = make_document("Doc", {2, 2});
  for (int opened = 0; opened < 2; ++opened) {
    press('W', MOD_ALT);
    EXPECT_TRUE(screen_shows({22, 2}, R"(
┌────────────────┐|
│ Arrange    F5  │|
│ Close all      │|
├────────────────┤|
│√1. Doc         │|
└────────────────┘|
)"));
    EXPECT_EQ(g_listed_front, doc);
    EXPECT_EQ(g_items_when_prepared, 4u);
    press(VK_ESC);
  }
}

struct InsertProbe {
  static MenuBar*& bar() {
    static MenuBar* b = nullptr;
    return b;
  }
  static std::vector<bool>& seen() {
    static std::vector<bool> s;
    return s;
  }
  static int proc(Window w, int m, Param p1, Param p2) {
    if (m == MSG_COMMAND && p1 == ID_INSERT) seen().push_back(menu_item_checked(bar(), ID_INSERT));
    return logging_proc(w, m, p1, p2);
  }
};

TEST_F(MenuTest, ToggleItemsFlipTheirCheckBeforeTheCommandAndRefocusTheDocument) {
  InsertProbe::bar() = &menus_.bar;
  InsertProbe::seen().clear();
  Window app = create_window(APPLICATION, "Test App", {0, 0}, {-1, -1}, &menus_.bar, nullptr,
                             InsertProbe::proc, HASSTATUSBAR);
  send_message(app, MSG_SETFOCUS, 1);
  make_document("Doc", {30, 10});
  message_log().clear();
  press(VK_INS);
  // The document gains the focus again (and reads the new state) before the command.
  std::vector<std::string> order;
  for (const LoggedMessage& m : message_log()) {
    if (m.message == MSG_SETFOCUS || m.message == MSG_COMMAND) {
      order.push_back(m.window + ":" + std::to_string(m.message) + ":" + std::to_string(m.p1));
    }
  }
  // (This application leaves ID_INSERT to the kit, which passes it on.)
  EXPECT_EQ(order, (std::vector<std::string>{"Doc:9:1", "Test App:3:39", "Doc:3:39"}));
  press(VK_INS);
  press('O', MOD_ALT);
  press(VK_ENTER);  // Insert, from the menu this time
  EXPECT_EQ(InsertProbe::seen(), (std::vector<bool>{true, false, true}));
  press('O', MOD_ALT);
  EXPECT_EQ(cells(3, 13, 3), "│√I");
  press(VK_ESC);
}

TEST_F(MenuTest, CascadingItemOpensItsSubmenu) {
  Window app = make_application();
  Window doc = make_document("Doc", {30, 10});
  press('O', MOD_ALT);
  press(VK_DOWN);
  press(VK_RIGHT);
  EXPECT_NE(row(5).find("2 tab stops"), std::string::npos);
  press(VK_LEFT);  // closes the submenu only
  EXPECT_EQ(row(5).find("2 tab stops"), std::string::npos);
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  press('t');
  press(VK_DOWN);
  press(VK_ENTER);
  // The command comes while the Options pull-down is still open; what the
  // application leaves alone goes on to the document behind the menu.
  EXPECT_EQ(log_of(MSG_COMMAND), (std::vector<std::string>{"Test App:76", "Doc:76"}));
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  EXPECT_EQ(row(5).find("2 tab stops"), std::string::npos);
  EXPECT_NE(row(4).find("Tabs ( )"), std::string::npos);
  press(VK_ESC);
  EXPECT_EQ(in_focus(), doc);
  (void)app;
}

TEST_F(MenuTest, ChangedItemTextShowsWhenAnOpenMenuIsRepainted) {
  make_application();
  press('O', MOD_ALT);
  EXPECT_NE(row(4).find("Tabs ( )"), std::string::npos);
  char* text = menu_item_text(&menus_.bar, ID_TABS);
  ASSERT_NE(text, nullptr);
  text[7] = '4';
  send_message(in_focus(), MSG_PAINT);
  kit_run_until_idle();
  EXPECT_NE(row(4).find("Tabs (4)"), std::string::npos);
  EXPECT_STREQ(find_menu_item(&menus_.bar, ID_TABS)->text, "~Tabs ( )");  // the template stays
}

TEST_F(MenuTest, WindowMenuWithoutDocumentsHasNoCloseAll) {
  make_application();
  press('W', MOD_ALT);
  EXPECT_TRUE(screen_shows({22, 2}, R"(
┌───┐|
├───┤|
└───┘|
)"));
  EXPECT_TRUE(screen_shows({0, 24}, R"(
 Select/close document windows                                                  |
)"));
}

TEST_F(MenuTest, WindowMenuListsNineDocumentsThenMoreWindows) {
  Window app = make_application();
  std::vector<Window> docs;
  std::vector<std::string> titles;
  for (int i = 1; i <= 10; ++i) titles.push_back("Doc " + std::to_string(i));
  for (int i = 0; i < 10; ++i) docs.push_back(make_document(titles[i].c_str(), {2 + i, 2 + i}));
  send_message(docs[2], MSG_SETFOCUS, 1);
  press('W', MOD_ALT);
  EXPECT_TRUE(screen_shows({22, 3}, R"(
│ Close all        │|
├──────────────────┤|
│ 1. Doc 1         │|
│ 2. Doc 2         │|
│√3. Doc 3         │|
│ 4. Doc 4         │|
│ 5. Doc 5         │|
│ 6. Doc 6         │|
│ 7. Doc 7         │|
│ 8. Doc 8         │|
│ 9. Doc 9         │|
│ More Windows...  │|
└──────────────────┘|
)"));
  press('2');
  EXPECT_EQ(in_focus(), docs[1]);
  press('W', MOD_ALT);
  press('c');
  for (Window d : docs) EXPECT_FALSE(window_exists(d));
  EXPECT_EQ(front_document_window(), app);
}

TEST_F(MenuTest, WindowEntryRestoresAMinimisedDocument) {
  make_application();
  Window a = make_document("A", {2, 2});
  make_document("B", {4, 4});
  send_message(a, MSG_MINIMIZE);
  press('W', MOD_ALT);
  press('1');
  EXPECT_EQ(in_focus(), a);
  EXPECT_EQ(window_rect(a).top, 2);
}

std::vector<std::string>& asked_topics() {
  static std::vector<std::string> t;
  return t;
}
bool recording_source(const char* name, HelpTopic*) {
  asked_topics().push_back(name);
  return false;  // no such topic: nothing opens
}

TEST_F(MenuTest, F1OnAnItemAsksForItsHelpTopic) {
  asked_topics().clear();
  KitHooks hooks = kit_hooks();
  hooks.help_topic = recording_source;
  kit_set_hooks(hooks);
  make_application();
  press('F', MOD_ALT);
  press(VK_DOWN);
  press(VK_F1);
  EXPECT_EQ(asked_topics(), (std::vector<std::string>{"ID_OPEN"}));
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
}

TEST_F(MenuTest, SystemMenusOpenFromTheKeyboardAndTheControlBox) {
  Window app = make_application();
  Window a = make_document("A", {2, 2});
  Window b = make_document("B", {30, 8});
  press(' ', MOD_ALT);
  EXPECT_NE(row(1).find("System Menu"), std::string::npos);
  press(VK_ESC);
  EXPECT_EQ(in_focus(), b);
  click({3, 2});  // A's control box
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
  EXPECT_NE(row(3).find("System Menu"), std::string::npos);
  click({70, 20});  // outside: closes it
  EXPECT_EQ(in_focus(), a);
  EXPECT_EQ(row(3).find("System Menu"), std::string::npos);
  click({3, 2});
  press('C');
  EXPECT_FALSE(window_exists(a));
  press(VK_F4, MOD_CTRL);  // closes the front document
  EXPECT_FALSE(window_exists(b));
  EXPECT_EQ(in_focus(), app);
}

int hand_back_proc(Window w, int m, Param p1, Param p2) {
  if (m == MSG_COMMAND) {
    logging_proc(w, m, p1, p2);
    return send_message(window_parent(w), m, p1, p2);
  }
  return logging_proc(w, m, p1, p2);
}

TEST_F(MenuTest, ACommandHandedBackToTheApplicationIsDropped) {
  Window app = make_application();
  Window doc = create_window(NORMAL, "Doc", {2, 2}, {40, 10}, nullptr, app, hand_back_proc,
                             kDocumentAttributes);
  send_message(doc, MSG_SETFOCUS, 1);
  message_log().clear();
  post_message(app, MSG_COMMAND, ID_COPY, 0);
  kit_run_until_idle();
  const std::string copy = std::to_string(ID_COPY);
  EXPECT_EQ(log_of(MSG_COMMAND),
            (std::vector<std::string>{"Test App:" + copy, "Doc:" + copy, "Test App:" + copy}));
}

TEST_F(MenuTest, ExitAcceleratorClosesTheApplicationAndEndsTheLoop) {
  make_application();
  make_document("Doc", {2, 2});
  headless_post_key('X', MOD_ALT);
  bool more = true;
  for (int i = 0; i < 10 && more; ++i) more = dispatch_messages();
  EXPECT_FALSE(more);
  EXPECT_EQ(application_window(), nullptr);
}

}  // namespace

namespace {

TEST_F(MenuTest, MenusAndAcceleratorsWaitWhileAModalDialogRuns) {
  Window app = make_application();
  Window dialog = create_window(DIALOG, "Modal", {20, 5}, {30, 8}, nullptr, app, logging_proc, 0);
  set_window_modal(dialog, true);
  send_message(dialog, MSG_SETFOCUS, 1);
  press('F', MOD_ALT);
  press('X', MOD_ALT);
  EXPECT_EQ(in_focus(), dialog);
  EXPECT_TRUE(commands_logged().empty());
  send_message(dialog, MSG_CLOSE);
  press('F', MOD_ALT);
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
}

}  // namespace

namespace {

void choose_next_window(Window) {
  static int calls = 0;
  if (calls++ == 0) {
    headless_post_key(VK_DOWN);
    headless_post_key(VK_ENTER);
  }
}

TEST_F(MenuTest, MoreWindowsRunsTheWindowsDialogAndFocusesTheChoice) {
  make_application();
  std::vector<Window> docs;
  std::vector<std::string> titles;
  for (int i = 1; i <= 10; ++i) titles.push_back("Doc " + std::to_string(i));
  for (int i = 0; i < 10; ++i) docs.push_back(make_document(titles[i].c_str(), {2 + i, 2 + i}));
  send_message(docs[2], MSG_SETFOCUS, 1);
  kit_set_modal_idle_hook(choose_next_window);
  press('W', MOD_ALT);
  press('m');
  kit_set_modal_idle_hook(nullptr);
  EXPECT_EQ(in_focus(), docs[3]);
}

}  // namespace
