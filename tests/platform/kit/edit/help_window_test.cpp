#include "platform/kit/help_window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/edit/modal_script.h"

namespace {

std::vector<std::string> long_lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  lines[25] = "far [.xfirst] away\n";
  return lines;
}

const std::map<std::string, HelpTopic>& topics() {
  static const std::map<std::string, HelpTopic> t = {
      {"first",
       {"First Topic",
        {"See [.xsecond page]<second> now.\n", "A [*xword]<def> here.\n", "Plain line\n"},
        "",
        "second"}},
      {"second", {"Second Topic", {"Back to [.xfirst].\n"}, "first", ""}},
      {"def", {"Definition", {"A word meaning.\n"}, "", ""}},
      {"wide", {"Wide", {std::string(60, 'w') + "\n"}, "", ""}},
      {"long", {"Long", long_lines(), "", ""}},
      {"broken", {"Broken", {"Go [.xnowhere] now.\n"}, "", "missing"}},
  };
  return t;
}

bool memory_source(const char* name, HelpTopic* topic) {
  auto it = topics().find(name);
  if (it == topics().end()) return false;
  *topic = it->second;
  return true;
}

std::string row_codes(int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length && c < screen_cols(); ++c)
    out +=
        static_cast<char>(screen_cells()[static_cast<std::size_t>(row * screen_cols() + c)].code);
  return out;
}


// Screen column of the text on a row of the help window's text box, or -1.
int find_on_screen(const std::string& text) {
  for (int row = 0; row < screen_rows(); ++row) {
    std::string codes = row_codes(row, 0, screen_cols());
    std::size_t at = codes.find(text);
    if (at != std::string::npos) return static_cast<int>(row * 1000 + at);
  }
  return -1;
}

class HelpWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_init(headless_backend({80, 25})));
    KitHooks hooks;
    hooks.help_topic = memory_source;
    kit_set_hooks(hooks);
  }
  void TearDown() override {
    kit_set_modal_idle_hook(nullptr);
    kit_shutdown();
  }
};

}  // namespace

TEST_F(HelpWindow, JumpsBackAndTheLinkButtons) {
  struct Seen {
    std::string title;
    bool back, prev, next;
  };
  std::vector<Seen> seen;
  auto look = [&seen](Window d) {
    seen.push_back({window_title(d), button_enabled(d, ID_BACK), button_enabled(d, ID_PREV),
                    button_enabled(d, ID_NEXT)});
  };
  script_modal({
      [&](Window d) {  // "first": Tab to the jump, Enter
        look(d);
        headless_post_key(VK_TAB);
        headless_post_key(VK_ENTER);
      },
      [&](Window d) {  // "second": Back
        look(d);
        headless_post_key('B', MOD_ALT);
      },
      [&](Window d) {  // "first" again: Next
        look(d);
        headless_post_key('N', MOD_ALT);
      },
      [&](Window d) {  // "second": Prev
        look(d);
        headless_post_key('P', MOD_ALT);
      },
      [&](Window d) {
        look(d);
        headless_post_key('C', MOD_ALT);  // Close
      },
  });
  show_help(nullptr, "first");
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].title, "First Topic");
  EXPECT_FALSE(seen[0].back);
  EXPECT_FALSE(seen[0].prev);
  EXPECT_TRUE(seen[0].next);
  EXPECT_EQ(seen[1].title, "Second Topic");
  EXPECT_TRUE(seen[1].back);
  EXPECT_TRUE(seen[1].prev);
  EXPECT_FALSE(seen[1].next);
  EXPECT_EQ(seen[2].title, "First Topic");
  EXPECT_FALSE(seen[2].back);  // Back took the history back
  EXPECT_EQ(seen[3].title, "Second Topic");
  EXPECT_TRUE(seen[3].back);
  EXPECT_EQ(seen[4].title, "First Topic");
  EXPECT_EQ(modal_step_index(), 5u);  // closed by its button, not by the fallback Esc
  EXPECT_FALSE(help_session().open);
}

TEST_F(HelpWindow, ReferencesShowWithoutMarkupInTheHighlightColour) {
  int at = -1;
  std::uint8_t plain = 0, reference = 0, selected = 0;
  script_modal({
      [&](Window d) {
        at = find_on_screen("See second page now.");
        if (at >= 0) {
          int row = at / 1000, col = at % 1000;
          const auto& cells = screen_cells();
          plain = cells[static_cast<std::size_t>(row * screen_cols() + col)].attr;
          reference = cells[static_cast<std::size_t>(row * screen_cols() + col + 4)].attr;
        }
        EXPECT_EQ(reference, window_color(d, HILITE_COLOR));
        headless_post_key(VK_TAB);
      },
      [&](Window d) {
        int row = at / 1000, col = at % 1000;
        selected = screen_cells()[static_cast<std::size_t>(row * screen_cols() + col + 4)].attr;
        EXPECT_EQ(selected, window_color(d, SELECT_COLOR));
        headless_post_key(VK_ESC);
      },
  });
  show_help(nullptr, "first");
  ASSERT_GE(at, 0) << screen_text();
  EXPECT_NE(plain, reference);
  EXPECT_NE(reference, selected);
  EXPECT_EQ(find_on_screen("[.x"), -1);
}

TEST_F(HelpWindow, ADefinitionPopsUpBesideTheHelpWindowUntilAKey) {
  bool popup_shown = false, popup_gone = false;
  script_modal({
      [](Window) {
        headless_post_key(VK_TAB);
        headless_post_key(VK_TAB);  // the second reference: the definition
        headless_post_key(VK_ENTER);
      },
      [&](Window d) {
        popup_shown = find_on_screen("A word meaning.") >= 0 && find_on_screen("Definition") >= 0;
        EXPECT_EQ(std::string(window_title(d)), "First Topic");
        headless_post_key(' ');
      },
      [&](Window) {
        popup_gone = find_on_screen("A word meaning.") < 0;
        headless_post_key(VK_ESC);
      },
  });
  show_help(nullptr, "first");
  EXPECT_TRUE(popup_shown);
  EXPECT_TRUE(popup_gone);
  EXPECT_EQ(modal_step_index(), 3u);
}

TEST_F(HelpWindow, ShiftTabGoesBackwardsAndWraps) {
  std::string shown_after;
  script_modal({
      [](Window) {
        headless_post_key(VK_TAB, MOD_SHIFT);  // from none to the last: the definition
        headless_post_key(VK_TAB);             // wraps to the first: the jump
        headless_post_key(VK_ENTER);
      },
      [&](Window d) {
        shown_after = window_title(d);
        headless_post_key(VK_ESC);
      },
  });
  show_help(nullptr, "first");
  EXPECT_EQ(shown_after, "Second Topic");
}

TEST_F(HelpWindow, AMissingTopicShowsNothing) {
  int calls = 0;
  script_modal({[&calls](Window) {
    ++calls;
    headless_post_key(VK_ESC);
  }});
  show_help(nullptr, "absent");
  EXPECT_EQ(calls, 0);
  // A jump to a missing topic only beeps and leaves the window as it is.
  std::string title;
  script_modal({
      [](Window) {
        headless_post_key(VK_TAB);
        headless_post_key(VK_ENTER);
        headless_post_key('N', MOD_ALT);
      },
      [&title](Window d) {
        title = window_title(d);
        headless_post_key(VK_ESC);
      },
  });
  int beeps = headless_beep_count();
  show_help(nullptr, "broken");
  EXPECT_EQ(title, "Broken");
  EXPECT_EQ(headless_beep_count(), beeps + 2);
}

TEST_F(HelpWindow, NothingWhileAHelpWindowIsOpen) {
  int steps = 0;
  script_modal({[&steps](Window) {
    ++steps;
    show_help(nullptr, "second");  // returns at once
    headless_post_key(VK_ESC);
  }});
  show_help(nullptr, "first");
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(modal_step_index(), 1u);
}

TEST_F(HelpWindow, SizedToTheWidestLineAndPlacedBesideTheAskingWindow) {
  Window asking =
      create_window(NORMAL, "asking", {0, 2}, {10, 10}, nullptr, nullptr, nullptr, HASBORDER);
  Rect wide{}, narrow{};
  script_modal({[&wide](Window d) {
    wide = window_rect(d);
    headless_post_key(VK_ESC);
  }});
  show_help(asking, "wide");
  EXPECT_EQ(rect_width(wide), 66);
  EXPECT_EQ(wide.left, 10);
  EXPECT_EQ(wide.top, 2);

  script_modal({[&narrow](Window d) {
    narrow = window_rect(d);
    Window text = control_window(d, ID_HELPTEXT);
    EXPECT_EQ(rect_width(window_rect(text)), 40);
    EXPECT_EQ(rect_height(client_rect(text)), 3);  // the topic's three lines
    headless_post_key(VK_ESC);
  }});
  show_help(asking, "first");
  EXPECT_EQ(rect_width(narrow), 45);
}

TEST_F(HelpWindow, AControlAsksOnBehalfOfItsDialog) {
  static DialogTemplate form{"Form", "Form", {0, 0}, {20, 8}, {}};
  form.controls = {ControlTemplate{EDITBOX, nullptr, ID_INPUTTEXT, {1, 1}, {10, 1}, false, "first"}};
  Rect help{};
  script_modal({
      [](Window) { headless_post_key(VK_F1); },  // in the field: its help name
      [&help](Window d) {
        help = window_rect(d);
        headless_post_key(VK_ESC);
      },
      [](Window) { headless_post_key(VK_ESC); },  // ends the form
  });
  dialog_box(nullptr, &form, true, nullptr);
  EXPECT_EQ(help.left, 20);  // beside the form, not beside the field inside it
  EXPECT_EQ(help.top, 0);
  EXPECT_EQ(modal_step_index(), 3u);
}

TEST_F(HelpWindow, ALongTopicScrollsAndTabBringsTheReferenceIntoView) {
  int shown_rows = 0, top_after_tab = 0;
  bool bar = false;
  script_modal({
      [&](Window d) {
        Window text = control_window(d, ID_HELPTEXT);
        shown_rows = rect_height(client_rect(text));
        bar = (window_attributes(text) & VSCROLLBAR) != 0;
        headless_post_key(VK_TAB);
      },
      [&](Window d) {
        top_after_tab = first_shown_line(control_window(d, ID_HELPTEXT));
        headless_post_key(VK_ESC);
      },
  });
  show_help(nullptr, "long");
  EXPECT_EQ(shown_rows, 25 - 10);
  EXPECT_TRUE(bar);
  EXPECT_EQ(top_after_tab, 25 - 15 + 1);
}

TEST(HelpMarkup, StripsReferencesAndKeepsWhereTheyAre) {
  ShownHelpText shown = strip_help_markup({"a [.xjump] b [*ydef]<topic> c [x] d\n", "[.x]\n"});
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_EQ(shown.lines[0], "a jump b def c [x] d");
  EXPECT_EQ(shown.lines[1], "");
  ASSERT_EQ(shown.references.size(), 2u);
  EXPECT_EQ(shown.references[0].start, 2);
  EXPECT_EQ(shown.references[0].length, 4);
  EXPECT_EQ(shown.references[0].topic, "jump");
  EXPECT_FALSE(shown.references[0].definition);
  EXPECT_EQ(shown.references[1].start, 9);
  EXPECT_EQ(shown.references[1].topic, "topic");
  EXPECT_TRUE(shown.references[1].definition);
}
