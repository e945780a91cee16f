// F1 and the Help menu and buttons, used as a user does: each shows the topic
// of what it is pressed on, in a help window titled with the topic's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "commands/commands.h"
#include "menus/menu_descriptions.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/help_ui/help_fixture.h"

namespace {

using ContextHelp = HelpTest;

// The help window showed `topic` with its title in the top frame line,
// beside the window that asked where the screen has room for it.
void expect_shown(const HelpShown& shown, const std::string& topic) {
  EXPECT_EQ(shown.topic, topic);
  const std::string title = HelpTest::topic_title(topic);
  EXPECT_EQ(shown.title, title);
  EXPECT_NE(shown.frame_row.find(title), std::string::npos)
      << "title \"" << title << "\" not on the frame: " << shown.frame_row;
  if (!shown.asked_known) return;
  const Rect& a = shown.asked_rect;
  const int width = shown.box.right - shown.box.left + 1;
  const int height = shown.box.bottom - shown.box.top + 1;
  if (a.right + width < screen_cols()) {
    EXPECT_EQ(shown.box.left, a.right + 1) << topic << ": to the right of the asking window";
  } else if (a.left - width >= 0) {
    EXPECT_EQ(shown.box.right, a.left - 1) << topic << ": to the left of the asking window";
  }
  EXPECT_EQ(shown.box.top, std::clamp(a.top, 0, screen_rows() - height)) << topic;
}

// The highlighted item of the open pop-down menu, or nullptr.
const MenuItem* highlighted_item() {
  Window menu = in_focus();
  if (!menu || window_class(menu) != POPDOWNMENU || !popdown_menu_items(menu)) return nullptr;
  const auto& items = popdown_menu_items(menu)->items;
  const int selection = popdown_menu_selection(menu);
  if (selection < 0 || selection >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<std::size_t>(selection)];
}

bool is_separator(const MenuItem& item) {
  return item.text && std::strcmp(item.text, "\xC4") == 0;
}

const char* item_topic(const MenuItem& item) {
  return item.help ? item.help : command_name(item.command);
}

char menu_letter(const char* title) {
  const char* tilde = std::strchr(title, '~');
  return tilde ? static_cast<char>(std::tolower(static_cast<unsigned char>(tilde[1]))) : 0;
}

void close_menus(HelpTest& test) {
  for (int i = 0; i < 4 && in_focus() &&
                  (window_class(in_focus()) == POPDOWNMENU || window_class(in_focus()) == MENUBAR);
       ++i) {
    test.key(VK_ESC);
  }
}

TEST_F(ContextHelp, F1InTheApplicationWindowShowsTheProgramsTopic) {
  start_with_help();
  ASSERT_EQ(in_focus(), application_window());
  press(VK_F1);
  ASSERT_EQ(shown_topics(), std::vector<std::string>{"VORNAK"});
  expect_shown(help_records()[0], "VORNAK");
  EXPECT_EQ(in_focus(), application_window()) << "the focus comes back after help";
}

TEST_F(ContextHelp, F1InAProgramWindowShowsTheWorkspaceTopic) {
  start_with_help();
  command(ID_NEW);
  ASSERT_EQ(program_windows().size(), 1u);
  Window program = program_windows()[0];
  ASSERT_EQ(in_focus(), program);
  press(VK_F1);
  ASSERT_EQ(shown_topics(), std::vector<std::string>{"workspace"});
  expect_shown(help_records()[0], "workspace");
  EXPECT_EQ(in_focus(), program);
  type("A");
  EXPECT_EQ(window_text(program).substr(0, 1), "A") << "typing goes on in the window";
}

TEST_F(ContextHelp, EveryItemOfTheHelpMenuShowsItsTopic) {
  struct Row {
    int command;
    char letter;
  };
  const Row rows[] = {{ID_HELPINDEX, 'i'}, {ID_HELPHELP, 'h'},  {ID_DESKTOP, 'd'},
                      {ID_PGMWINDOW, 'e'}, {ID_PULLDOWNS, 'm'}, {ID_DIALOG, 'b'},
                      {ID_KEYSHELP, 'k'},  {ID_HELPSETUP, 's'}};
  start_with_help();
  for (const Row& row : rows) {
    SCOPED_TRACE(command_name(row.command));
    help_records().clear();
    key('h', MOD_ALT);
    key(row.letter);
    ASSERT_EQ(shown_topics(), std::vector<std::string>{command_name(row.command)});
    expect_shown(help_records()[0], command_name(row.command));
    EXPECT_EQ(in_focus(), application_window());
  }
}

// Opens a pop-down with `open` and walks it from its first item to its last,
// pressing F1 on each: after the help window the menu is still open at the
// same item.
void f1_on_every_item(HelpTest& test, const std::function<void()>& open,
                      std::vector<std::string>* expected) {
  open();
  ASSERT_NE(highlighted_item(), nullptr) << "no pop-down menu has the focus";
  const std::size_t count = popdown_menu_items(in_focus())->items.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (is_separator(popdown_menu_items(in_focus())->items[i])) continue;
    test.key(VK_HOME);
    while (popdown_menu_selection(in_focus()) != static_cast<int>(i)) test.key(VK_DOWN);
    const MenuItem* item = highlighted_item();
    ASSERT_NE(item, nullptr);
    expected->push_back(item_topic(*item));
    help_asked_from() = in_focus();
    test.key(VK_F1);
    ASSERT_EQ(highlighted_item(), item)
        << "the menu lost its place after help on " << item_topic(*item);
  }
  close_menus(test);
}

TEST_F(ContextHelp, F1OnAHighlightedMenuItemShowsItsCommandsTopic) {
  start_with_help();
  command(ID_NEW);  // the Window menu lists it; the Edit items exist either way
  std::vector<std::string> expected;
  for (const Menu& menu : main_menu_bar()->menus) {
    SCOPED_TRACE(menu.title);
    const char letter = menu_letter(menu.title);
    f1_on_every_item(
        *this, [&] { key(letter, MOD_ALT); }, &expected);
  }
  // The Tabs submenu of the Options menu.
  f1_on_every_item(
      *this,
      [&] {
        close_menus(*this);
        key('o', MOD_ALT);
        while (highlighted_item() && highlighted_item()->command != ID_TABS) key(VK_DOWN);
        key(VK_RIGHT);
      },
      &expected);
  // The system menu of a program window.
  f1_on_every_item(
      *this,
      [&] {
        close_menus(*this);
        send_message(program_windows()[0], MSG_SETFOCUS, 1);
        key('-', MOD_ALT);
      },
      &expected);
  EXPECT_EQ(shown_topics(), expected);
  for (const char* topic :
       {"ID_OPEN", "ID_PASTE", "ID_MODE", "ID_CATALOG", "ID_TABS", "ID_TAB4", "ID_CLOSEALL",
        "ID_WINDOW", "ID_HELPINDEX", "ID_ABOUT", "ID_SYSMOVE", "ID_SYSCLOSE"}) {
    EXPECT_NE(std::find(expected.begin(), expected.end(), topic), expected.end()) << topic;
  }
  for (const HelpShown& shown : help_records()) expect_shown(shown, shown.topic);
}

TEST_F(ContextHelp, OnAWideScreenHelpStandsBesideTheMenuAndTheProgramWindow) {
  start_with_help({}, {200, 30});
  key('f', MOD_ALT);
  press(VK_F1);
  close_menus(*this);
  command(ID_NEW);
  press(VK_F1);
  ASSERT_EQ(shown_topics(), (std::vector<std::string>{"ID_NEW", "workspace"}));
  for (const HelpShown& shown : help_records()) {
    ASSERT_TRUE(shown.asked_known);
    EXPECT_EQ(shown.box.left, shown.asked_rect.right + 1) << shown.topic;
    expect_shown(shown, shown.topic);
  }
}

TEST_F(ContextHelp, F1OnTheMenuBarAndOnMoreWindowsShowsTheirTopics) {
  start_with_help();
  for (int i = 0; i < 9; ++i) command(ID_NEW);
  key(VK_F10);
  ASSERT_EQ(window_class(in_focus()), MENUBAR);
  press(VK_F1);
  close_menus(*this);
  key('w', MOD_ALT);
  key(VK_END);
  ASSERT_NE(highlighted_item(), nullptr);
  ASSERT_EQ(highlighted_item()->command, ID_MOREWINDOWS);
  press(VK_F1);
  close_menus(*this);
  EXPECT_EQ(shown_topics(), (std::vector<std::string>{"ID_PULLDOWNS", "ID_MOREWINDOWS"}));
}

// Presses F1 on each control of a dialog that the Tab key reaches, then the
// Help button, then Esc; one step each time the dialog waits for input.
struct DialogTour {
  enum class Next { ASK, TAB, DONE, CLOSED };
  Next next = Next::ASK;
  Window dialog = nullptr;
  std::string name;          // the dialog's template name
  bool help_button = false;  // it has a Help button
  std::vector<Window> asked;
  std::vector<std::string> expected;  // topics in the order asked
  std::vector<std::string> faults;
  int steps = 0;

  bool finished() const { return next == Next::CLOSED; }

  void step(Window in_dialog) {
    if (++steps > 200) {
      faults.push_back("the tour does not end");
      next = Next::DONE;
    }
    if (dialog == nullptr) {
      dialog = in_dialog;
      name = dialog_name(dialog) ? dialog_name(dialog) : "";
      help_button = control_window(dialog, ID_HELP) != nullptr;
    }
    if (in_dialog != dialog) {
      faults.push_back("another dialog waits for input");
      headless_post_key(VK_ESC);
      return;
    }
    Window focus = in_focus();
    switch (next) {
      case Next::ASK:
        if (focus && window_parent(focus) == dialog &&
            std::find(asked.begin(), asked.end(), focus) == asked.end()) {
          asked.push_back(focus);
          expected.push_back(window_help_name(focus) ? window_help_name(focus) : name);
          help_asked_from() = focus;
          headless_post_key(VK_F1);
          next = Next::TAB;
          return;
        }
        if (Window help = control_window(dialog, ID_HELP)) {
          expected.push_back(name);
          help_asked_from() = help;
          headless_post_key('h', MOD_ALT);
        }
        next = Next::DONE;
        return;
      case Next::TAB:
        if (focus != asked.back())
          faults.push_back(std::string("after help the focus is not back on ") +
                           window_help_name(asked.back()));
        headless_post_key(VK_TAB);
        next = Next::ASK;
        return;
      case Next::DONE:
        headless_post_key(VK_ESC);
        next = Next::CLOSED;
        return;
      case Next::CLOSED:
        headless_post_key(VK_ESC);
        return;
    }
  }
};

void expect_tour_shown(const DialogTour& tour, const std::vector<std::string>& must_include) {
  EXPECT_TRUE(tour.finished());
  EXPECT_EQ(tour.faults, std::vector<std::string>{});
  EXPECT_EQ(HelpTest::shown_topics(), tour.expected);
  for (const std::string& topic : must_include) {
    EXPECT_NE(std::find(tour.expected.begin(), tour.expected.end(), topic), tour.expected.end())
        << topic << " is not among " << ::testing::PrintToString(tour.expected);
  }
  for (const HelpShown& shown : help_records()) expect_shown(shown, shown.topic);
}

struct ModalDialogCase {
  const char* name;
  bool needs_program_window;
  int command;                            // opens it
  std::vector<std::string> must_include;  // besides the dialog's own topic
};

void PrintTo(const ModalDialogCase& c, std::ostream* out) {
  *out << c.name;
}

class ModalDialogHelp : public HelpTest, public ::testing::WithParamInterface<ModalDialogCase> {};

TEST_P(ModalDialogHelp, EveryControlAndTheHelpButtonShowTheirTopics) {
  const ModalDialogCase& c = GetParam();
  start_with_help();
  if (c.needs_program_window) command(ID_NEW);
  auto tour = std::make_shared<DialogTour>();
  script(std::vector<ModalAction>(300, [tour](Window dialog) { tour->step(dialog); }));
  command(c.command);
  ASSERT_NE(tour->dialog, nullptr) << "no dialog opened";
  EXPECT_EQ(tour->name, c.name);
  std::vector<std::string> topics = c.must_include;
  if (tour->help_button) topics.push_back(c.name);
  expect_tour_shown(*tour, topics);
}

INSTANTIATE_TEST_SUITE_P(
    ShellAndSetupDialogs, ModalDialogHelp,
    ::testing::Values(
        ModalDialogCase{"FileOpen",
                        false,
                        ID_OPEN,
                        {"ID_FILENAME", "ID_FILES", "ID_DIRECTORIES", "ID_OK", "ID_CANCEL", "ID_HELP"}},
        ModalDialogCase{"SaveAs", true, ID_SAVEAS, {"ID_FILENAME", "ID_DIRECTORIES", "ID_CANCEL"}},
        ModalDialogCase{"ExitApp", false, ID_EXIT, {"ID_OK", "ID_CANCEL", "ID_CONSAVE"}},
        ModalDialogCase{"SearchTextDB", true, ID_SEARCH, {"ID_SEARCHFOR", "ID_MATCHCASE"}},
        ModalDialogCase{"ReplaceTextDB",
                        true,
                        ID_REPLACE,
                        {"ID_SEARCHFOR", "ID_REPLACEWITH", "ID_MATCHCASE", "ID_REPLACEALL"}},
        ModalDialogCase{"Display",
                        false,
                        ID_DISPLAY,
                        {"ID_COLOR", "ID_MONO", "ID_REVERSE", "ID_OK", "ID_CANCEL", "ID_HELP"}},
        ModalDialogCase{"MsgBox", false, ID_ABOUT, {"ID_OK"}},
        ModalDialogCase{"Windows", true, ID_MOREWINDOWS, {"ID_WINDOWLIST"}},
        ModalDialogCase{"PrintSetup",
                        false,
                        ID_PRINTSETUP,
                        {"ID_PRINTERPORT", "ID_LEFTMARGIN", "ID_RIGHTMARGIN", "ID_TOPMARGIN",
                         "ID_BOTTOMMARGIN", "ID_LASER"}},
        ModalDialogCase{"SendSetup", false, ID_SENDSETUP, {"ID_COMMPORT"}}),
    [](const ::testing::TestParamInfo<ModalDialogCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(ContextHelp, EveryControlAndTheHelpButtonOfEveryFunctionMenuShowTheirTopics) {
  start_with_help();
  for (const MenuDescription& menu : MENU_DESCRIPTIONS) {
    SCOPED_TRACE(menu.help_name);
    help_records().clear();
    command(menu.command);
    Window dialog = nullptr;
    for (Window w = first_child(application_window()); w; w = next_sibling(w)) {
      if (window_class(w) == menu.window_class) dialog = w;
    }
    ASSERT_NE(dialog, nullptr);
    DialogTour tour;
    for (int i = 0; i < 100 && !tour.finished(); ++i) {
      tour.step(dialog);
      kit_run_until_idle();
    }
    EXPECT_FALSE(window_exists(dialog)) << "Esc closes the menu";
    expect_tour_shown(tour, {"ID_STRINGS", "ID_OK", "ID_CANCEL", "ID_HELP", menu.help_name});
    if (menu.layout == MenuLayout::B) {
      EXPECT_NE(std::find(tour.expected.begin(), tour.expected.end(), "ID_GROUPS"),
                tour.expected.end());
    }
  }
}

}  // namespace
