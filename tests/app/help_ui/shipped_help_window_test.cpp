// The help window with the shipped help text: following cross-references,
// definitions, Back, Prev and Next, its size and its place on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/help_ui/help_fixture.h"

namespace {

using HelpWindow = HelpTest;

// The displayed width of a topic's widest line, and its line count.
void topic_extent(const std::string& name, int* widest, int* lines) {
  HelpTopic topic;
  ASSERT_TRUE(help_topic_source(name.c_str(), &topic)) << name;
  ShownHelpText shown = strip_help_markup(topic.lines);
  *widest = 0;
  for (const std::string& line : shown.lines)
    *widest = std::max(*widest, static_cast<int>(line.size()));
  *lines = static_cast<int>(shown.lines.size());
}

TEST_F(HelpWindow, TabAndEnterFollowAJumpAndBackReturns) {
  start_with_help();
  help_script({post_key(VK_TAB), post_key(VK_ENTER), post_key('b', MOD_ALT)});
  command(ID_HELPINDEX);
  ASSERT_EQ(shown_topics(), (std::vector<std::string>{"ID_HELPINDEX", "VORNAK", "ID_HELPINDEX"}));
  const auto& r = help_records();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[0].selected, -1) << "nothing is highlighted at first";
  EXPECT_FALSE(r[0].back);
  EXPECT_EQ(r[1].selected, 0) << "Tab highlights the first reference";
  EXPECT_EQ(r[2].topic, "VORNAK");
  EXPECT_TRUE(r[2].back);
  EXPECT_EQ(r[2].title, "VORNAK, the TI-85 Program Editor");
  EXPECT_EQ(r[3].topic, "ID_HELPINDEX");
  EXPECT_FALSE(r[3].back) << "nothing left to go back to";
}

TEST_F(HelpWindow, ShiftTabGoesToTheLastReferenceAndTabWrapsAround) {
  start_with_help();
  help_script({post_key(VK_TAB, MOD_SHIFT), post_key(VK_TAB), post_key(VK_ENTER)});
  command(ID_HELPHELP);
  const auto& r = help_records();
  ASSERT_GE(r.size(), 4u);
  EXPECT_GT(r[1].selected, 0) << "Shift+Tab starts at the last reference";
  EXPECT_EQ(r[2].selected, 0) << "Tab after the last one wraps to the first";
  EXPECT_EQ(r[3].topic, "ID_HELPINDEX") << "the first reference of Help for Help";
}

TEST_F(HelpWindow, NextAndPrevWalkTheManualAndAreDimmedAtItsEnds) {
  start_with_help();
  help_script({post_key('n', MOD_ALT), post_key('n', MOD_ALT), post_key('p', MOD_ALT),
               post_key('b', MOD_ALT)});
  command(ID_HELPINDEX);
  ASSERT_EQ(shown_topics(), (std::vector<std::string>{"ID_HELPINDEX", "VORNAK", "ID_HELPHELP",
                                                      "VORNAK", "ID_HELPHELP"}));
  const auto& r = help_records();
  EXPECT_FALSE(r[0].prev) << "the index is the first topic";
  EXPECT_TRUE(r[0].next);
  EXPECT_TRUE(r[1].prev);
  EXPECT_TRUE(r[1].next);
  EXPECT_TRUE(r[4].back) << "Back after Prev goes where Prev came from";

  // The last topic of the chain has no Next.
  const HelpIndexEntry* last = nullptr;
  for (const HelpIndexEntry& entry : help_index()) {
    if (!entry.previous.empty() && entry.next.empty()) last = &entry;
  }
  ASSERT_NE(last, nullptr);
  help_records().clear();
  show_help(application_window(), last->name.c_str());
  kit_run_until_idle();
  ASSERT_FALSE(help_records().empty());
  EXPECT_EQ(help_records()[0].topic, last->name);
  EXPECT_TRUE(help_records()[0].prev);
  EXPECT_FALSE(help_records()[0].next);
}

class DefinitionPopUp : public HelpTest, public ::testing::WithParamInterface<int> {};

// Screen widths: 80, where nothing fits beside the help window, and 180.
TEST_P(DefinitionPopUp, ShowsBesideTheHelpWindowOrKeepsTheReferenceInSight) {
  start_with_help({}, {GetParam(), 25});
  HelpTopic help_for_help;
  ASSERT_TRUE(help_topic_source("ID_HELPHELP", &help_for_help));
  ShownHelpText shown = strip_help_markup(help_for_help.lines);
  int definition = -1;
  for (std::size_t i = 0; i < shown.references.size(); ++i) {
    if (shown.references[i].definition) definition = static_cast<int>(i);
  }
  ASSERT_GE(definition, 0) << "Help for Help shows a definition";
  const std::string topic = shown.references[static_cast<std::size_t>(definition)].topic;
  HelpTopic defined;
  ASSERT_TRUE(help_topic_source(topic.c_str(), &defined));

  std::vector<ModalAction> actions(static_cast<std::size_t>(definition) + 1, post_key(VK_TAB));
  std::string popup_screen;
  Rect popup_rect, box_rect;
  int reference_row = -1;
  bool popup_open = false;
  actions.push_back([&](Window box) {
    Window text = control_window(box, ID_HELPTEXT);
    const HelpReference& ref =
        help_session().shown.references[static_cast<std::size_t>(help_session().selected)];
    reference_row = client_rect(text).top + ref.line - first_shown_line(text);
    headless_post_key(VK_ENTER);
  });
  actions.push_back([&](Window box) {
    // The pop-up is a child of the help window and has the focus.
    Window popup = in_focus();
    popup_open = popup && window_parent(popup) == box && window_class(popup) == TEXTBOX;
    if (popup_open) popup_rect = window_rect(popup);
    box_rect = window_rect(box);
    popup_screen = screen_text();
    headless_post_key(' ');
  });
  help_script(actions);
  command(ID_HELPHELP);
  EXPECT_EQ(shown_topics(), std::vector<std::string>{"ID_HELPHELP"}) << "the window stays";
  ASSERT_TRUE(popup_open);
  EXPECT_NE(popup_screen.find(defined.title), std::string::npos) << popup_screen;
  ShownHelpText text = strip_help_markup(defined.lines);
  EXPECT_NE(popup_screen.find(text.lines[0]), std::string::npos) << popup_screen;
  const int width = rect_width(popup_rect);
  if (box_rect.right + width < screen_cols()) {
    EXPECT_EQ(popup_rect.left, box_rect.right + 1) << "beside the help window";
    EXPECT_EQ(popup_rect.top, box_rect.top);
  } else {
    EXPECT_TRUE(reference_row < popup_rect.top || reference_row > popup_rect.bottom)
        << "the pop-up covers its reference on row " << reference_row << "\n"
        << popup_screen;
  }
  // The key closed the pop-up only: the help window waits again.
  ASSERT_GE(help_records().size(), 2u);
  EXPECT_EQ(help_records().back().topic, "ID_HELPHELP");
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, DefinitionPopUp, ::testing::Values(80, 180));

TEST_F(HelpWindow, ReferencesAreDrawnInTheHighlightColours) {
  start_with_help();
  std::vector<Cell> before, after;
  help_script({[&](Window) {
                 before = screen_cells();
                 headless_post_key(VK_TAB);
               },
               [&](Window) {
                 after = screen_cells();
                 headless_post_key(VK_ESC);
               }});
  command(ID_HELPINDEX);
  ASSERT_FALSE(after.empty());
  HelpTopic index;
  ASSERT_TRUE(help_topic_source("ID_HELPINDEX", &index));
  ShownHelpText shown = strip_help_markup(index.lines);
  ASSERT_FALSE(shown.references.empty());
  const HelpReference& first = shown.references[0];
  const HelpReference& second = shown.references[1];
  ASSERT_FALSE(help_records().empty());
  const Rect box = help_records()[0].box;
  const int cols = screen_cols();
  auto cell = [&](const std::vector<Cell>& cells, int row, int col) {
    return cells[static_cast<std::size_t>(row * cols + col)];
  };
  // Where the two references are on the screen while the box was shown.
  auto find_on_screen = [&](const std::string& words, int* row, int* col) {
    for (int r = box.top; r <= box.bottom; ++r) {
      const std::string& line = help_records()[0].rows[static_cast<std::size_t>(r - box.top)];
      const std::size_t at = line.find(words);
      if (at != std::string::npos) {
        *row = r;
        // Box-drawing characters take more than one byte: count cells.
        int c = 0;
        for (std::size_t i = 0; i < at; ++i)
          if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++c;
        *col = c;
        return true;
      }
    }
    return false;
  };
  const std::string first_words = shown.lines[static_cast<std::size_t>(first.line)].substr(
      static_cast<std::size_t>(first.start), static_cast<std::size_t>(first.length));
  const std::string second_words = shown.lines[static_cast<std::size_t>(second.line)].substr(
      static_cast<std::size_t>(second.start), static_cast<std::size_t>(second.length));
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  ASSERT_TRUE(find_on_screen(first_words, &row1, &col1)) << first_words;
  ASSERT_TRUE(find_on_screen(second_words, &row2, &col2)) << second_words;
  const std::uint8_t plain = cell(before, row1, col1 - 2).attr;  // the indent before it
  const std::uint8_t hilite = cell(before, row1, col1).attr;
  EXPECT_NE(hilite, plain) << "a reference stands out from the text";
  EXPECT_EQ(cell(before, row2, col2).attr, hilite) << "every reference alike";
  const std::uint8_t selected = cell(after, row1, col1).attr;
  EXPECT_NE(selected, hilite) << "the highlighted reference differs from the others";
  EXPECT_EQ(cell(after, row2, col2).attr, hilite);
}

TEST_F(HelpWindow, IsSizedToItsTopicAndPlacedBesideTheAskingDialog) {
  start_with_help({}, {180, 25});
  command(ID_MODE);
  Window mode = in_focus() ? window_parent(in_focus()) : nullptr;
  ASSERT_NE(mode, nullptr);
  const Rect dialog = window_rect(mode);
  press('h', MOD_ALT);
  ASSERT_EQ(shown_topics(), std::vector<std::string>{"Mode"});
  const HelpShown& shown = help_records()[0];
  EXPECT_EQ(shown.box.left, dialog.right + 1) << "to the right of the dialog";
  EXPECT_EQ(shown.box.top, dialog.top);
  int widest = 0, lines = 0;
  topic_extent("Mode", &widest, &lines);
  EXPECT_EQ(shown.box.right - shown.box.left + 1, std::max(widest + 6, 45));
  // Every line of the topic is on the screen (it is short enough).
  HelpTopic topic;
  ASSERT_TRUE(help_topic_source("Mode", &topic));
  std::string rows;
  for (const std::string& row : shown.rows) rows += row + "\n";
  for (const std::string& line : strip_help_markup(topic.lines).lines) {
    EXPECT_NE(rows.find(line), std::string::npos) << line << "\n" << rows;
  }
}

TEST_F(HelpWindow, TheAskingDialogIsDrawnInactiveWholeWhileHelpIsShown) {
  start_with_help();
  command(ID_NEW);
  command(ID_MODE);
  Window mode = window_parent(in_focus());
  const Rect dialog = window_rect(mode);
  std::string bottom_while_shown;
  help_script({[&](Window) {
    bottom_while_shown = screen_row_text(dialog.bottom);
    headless_post_key(VK_ESC);
  }});
  press(VK_F1);
  ASSERT_EQ(shown_topics(), std::vector<std::string>{"ID_STRINGS"});
  // Below the help window, the dialog's frame is the single line of a
  // window without the focus, all round.
  EXPECT_NE(bottom_while_shown.find("\u2514\u2500\u2500"), std::string::npos) << bottom_while_shown;
  EXPECT_EQ(bottom_while_shown.find("\u255A"), std::string::npos) << bottom_while_shown;
  EXPECT_NE(screen_row_text(dialog.bottom).find("\u255A\u2550\u2550"), std::string::npos)
      << "the focus is back in the dialog";
}

TEST_F(HelpWindow, ALongTopicScrollsWithinTheScreen) {
  start_with_help();
  int widest = 0, lines = 0;
  topic_extent("ID_HELPINDEX", &widest, &lines);
  ASSERT_GT(lines, screen_rows() - 10) << "the index is longer than the window shows";
  command(ID_HELPINDEX);
  ASSERT_FALSE(help_records().empty());
  const HelpShown& shown = help_records()[0];
  EXPECT_GE(shown.box.top, 0);
  EXPECT_LE(shown.box.bottom, screen_rows() - 1);
  EXPECT_EQ(shown.text_rows, screen_rows() - 10) << "the text area is as high as allowed";
  EXPECT_EQ(shown.text_box_width, std::max(widest + 2, 40));
  EXPECT_EQ(rect_width(shown.box), std::max(widest + 6, 45));
}

TEST_F(HelpWindow, F1InTheHelpWindowOpensNoSecondOne) {
  start_with_help();
  help_script({post_key(VK_F1)});
  command(ID_HELPINDEX);
  EXPECT_EQ(shown_topics(), std::vector<std::string>{"ID_HELPINDEX"});
  EXPECT_EQ(in_focus(), application_window());
}

TEST_F(HelpWindow, WithoutAHelpFileF1ShowsNothing) {
  start();
  release_help_index();
  std::filesystem::remove(dir / "VORNAK.hlp");
  ASSERT_FALSE(load_help_index({dir.string()}));
  key(VK_F1);
  command(ID_HELPINDEX);
  command(ID_NEW);
  key(VK_F1);
  EXPECT_TRUE(help_records().empty());
  EXPECT_EQ(program_windows().size(), 1u);
}

}  // namespace
