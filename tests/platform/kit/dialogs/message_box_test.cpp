// Message boxes, question boxes, notices and the busy indicator: their texts,
// buttons, sizes and results.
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

class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, ErrorBoxShowsTitleTextAndOneOkButton) {
  then([](Window box) {
    EXPECT_EQ(window_class(box), ERRORBOX);
    EXPECT_STREQ(window_title(box), "Error");
    const Rect r = window_rect(box);
    EXPECT_NE(screen_row_text(r.top).find("Error"), std::string::npos);
    const int first = row_of("File Name is Invalid");
    EXPECT_EQ(row_of("Please Rename the File!"), first + 1);
    EXPECT_EQ(row_of("   OK   "), first + 3);
    EXPECT_FALSE(on_screen("Cancel"));
    // The box fits its text: the longest line and a margin on each side.
    EXPECT_EQ(rect_width(r), 23 + 2 + 2);
    EXPECT_EQ(rect_height(r), 2 + 6);
    headless_post_key(VK_ENTER);
  });
  error_message("File Name is Invalid\nPlease Rename the File!");
  EXPECT_FALSE(on_screen("File Name is Invalid"));
}

TEST_F(MessageBoxTest, QuestionBoxAnswers) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> keys;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"Enter on Yes", {{VK_ENTER, 0}}, true},
      {"Tab to No, Enter", {{VK_TAB, 0}, {VK_ENTER, 0}}, false},
      {"Esc", {{VK_ESC, 0}}, false},
      {"letter y", {{'y', 0}}, true},
      {"letter N", {{'N', MOD_SHIFT}}, false},
  };
  for (const Case& c : cases) {
    then([](Window box) {
      EXPECT_STREQ(window_title(box), "");
      const int row = row_of("Delete PROG.85P?");
      EXPECT_GE(row, 0);
      EXPECT_NE(screen_row_text(row + 2).find("  Yes   "), std::string::npos);
      EXPECT_NE(screen_row_text(row + 2).find("   No   "), std::string::npos);
    });
    then_keys(c.keys);
    EXPECT_EQ(yes_no_box("Delete PROG.85P?"), c.expected) << c.name;
  }
}

TEST_F(MessageBoxTest, ChoiceBoxAnswersWithTheCommandOfItsButton) {
  constexpr int kFirst = 201, kSecond = 202, kThird = 203;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> keys;
    int expected;
  };
  const std::vector<Case> cases = {
      {"Enter on the first", {{VK_ENTER, 0}}, kFirst},
      {"Tab, Tab, Enter", {{VK_TAB, 0}, {VK_TAB, 0}, {VK_ENTER, 0}}, kThird},
      {"shortcut letter", {{'r', 0}}, kSecond},
      {"Esc", {{VK_ESC, 0}}, CHOICE_CANCELLED},
      {"closing the box", {{VK_F4, MOD_CTRL}}, CHOICE_CANCELLED},
  };
  for (const Case& c : cases) {
    then([](Window) {
      // Each button is as wide as its text.
      const int row = row_of("Overwrite and reload");
      EXPECT_GE(row, 0);
      EXPECT_NE(screen_row_text(row).find("Rename"), std::string::npos);
      EXPECT_NE(screen_row_text(row).find("Skip"), std::string::npos);
    });
    then_keys(c.keys);
    EXPECT_EQ(choice_box(nullptr, "A.85P already exists.",
                         {{"~Overwrite and reload", kFirst}, {" ~Rename ", kSecond}, {"  ~Skip  ", kThird}}),
              c.expected)
        << c.name;
  }
}

// A line wider than the screen goes on in the next line, broken after a '/'
// (or at a space), so that the end of a long path is seen.
TEST_F(MessageBoxTest, ALineWiderThanTheScreenIsBrokenAfterASlash) {
  const std::string path = "/" + std::string(50, 'd') + "/" + std::string(40, 'e') + "/LOOP.85P";
  then([](Window box) {
    EXPECT_LE(rect_width(window_rect(box)), screen_cols());
    const int first = row_of("/" + std::string(50, 'd') + "/");
    EXPECT_GE(first, 0);
    EXPECT_EQ(row_of(std::string(40, 'e') + "/LOOP.85P:"), first + 1);
    EXPECT_EQ(row_of("Permission denied"), first + 2);
    headless_post_key(VK_ENTER);
  });
  error_message((path + ":\nPermission denied").c_str());
}

TEST_F(MessageBoxTest, ClickOnAButtonAnswers) {
  then([](Window box) {
    Window no = nullptr;
    for (Window w = first_child(box); w; w = next_sibling(w)) {
      if (window_class(w) == BUTTON && control_id(w) == ID_CANCEL) no = w;
    }
    ASSERT_NE(no, nullptr);
    const Rect r = client_rect(no);
    headless_post_mouse(MouseAction::Press, {r.left + 3, r.top});
    headless_post_mouse(MouseAction::Release, {r.left + 3, r.top});
  });
  EXPECT_FALSE(yes_no_box("Form Feed?"));
}

TEST_F(MessageBoxTest, MessageBoxAndGenericMessage) {
  then([](Window box) {
    EXPECT_EQ(window_class(box), MESSAGEBOX);
    EXPECT_STREQ(window_title(box), "Warning");
    EXPECT_TRUE(on_screen("Send Program Skipped"));
    EXPECT_TRUE(on_screen("From Calculator"));
    headless_post_key(VK_ESC);
  });
  message_box("Warning", "Send Program Skipped\nFrom Calculator");

  then_keys({{VK_TAB, 0}, {VK_ENTER, 0}});
  EXPECT_EQ(generic_message(nullptr, nullptr, "Form Feed?", 2, MESSAGEBOX), ID_CANCEL);
  then_keys({{VK_ENTER, 0}});
  EXPECT_EQ(generic_message(nullptr, "Error", "Nothing In File", 1, ERRORBOX), ID_OK);
}

TEST_F(MessageBoxTest, TextWithATildeIsShownAsItIs) {
  then([](Window) {
    EXPECT_TRUE(on_screen("No such file as"));
    EXPECT_TRUE(on_screen("~/prog.85p"));
    headless_post_key(VK_ENTER);
  });
  error_message("No such file as\n~/prog.85p");
}

TEST_F(MessageBoxTest, LongTextIsKeptOnTheScreen) {
  const std::string text(200, 'x');
  then([](Window box) {
    const Rect r = window_rect(box);
    EXPECT_GE(r.left, 0);
    EXPECT_LT(r.right, screen_cols());
    headless_post_key(VK_ENTER);
  });
  error_message(text.c_str());
}

TEST_F(MessageBoxTest, NoticeStaysUpWithoutButtonsUntilClosed) {
  Window focus_before = in_focus();
  Window notice = momentary_message("Saving the file");
  ASSERT_TRUE(window_exists(notice));
  // Shown at once: the caller works before the loop runs again.
  const int row = row_of("Saving the file");
  ASSERT_GE(row, 0);
  const Rect r = window_rect(notice);
  EXPECT_EQ(rect_height(r), 5);  // frame, margin, text, margin, frame
  EXPECT_EQ(r.top, (25 - 5) / 2);
  EXPECT_FALSE(on_screen("OK"));
  EXPECT_EQ(in_focus(), focus_before);
  key(VK_ESC);
  EXPECT_TRUE(window_exists(notice));  // keys do not close a notice
  send_message(notice, MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_FALSE(on_screen("Saving the file"));
}

TEST_F(MessageBoxTest, BusyIndicatorNests) {
  show_busy();
  kit_run_until_idle();
  const std::string shown = screen_text();
  show_busy();
  hide_busy();
  kit_run_until_idle();
  EXPECT_EQ(screen_text(), shown);  // still up after the inner hide
  hide_busy();
  kit_run_until_idle();
  EXPECT_NE(screen_text(), shown);
  hide_busy();  // one too many does no harm
}

}  // namespace

int running_out_proc(Window w, int m, Param p1, Param p2) {
  if (m == MSG_USER + 1) throw std::bad_alloc();
  return default_window_proc(w, m, p1, p2);
}

TEST_F(MessageBoxTest, OutOfMemoryClosesTheApplicationThenShowsItsBoxUntilAnyKey) {
  static MenuBar bar;
  Window app = create_window(APPLICATION, "App", {0, 0}, {-1, -1}, &bar, nullptr, nullptr, 0);
  Window doc =
      create_window(NORMAL, "Doc", {2, 2}, {40, 10}, nullptr, app, running_out_proc, HASBORDER);
  send_message(doc, MSG_SETFOCUS, 1);
  then([](Window box) {
    EXPECT_EQ(application_window(), nullptr);  // closed before the box shows
    EXPECT_STREQ(window_title(box), "Error");
    EXPECT_TRUE(on_screen("Out of Memory!"));
    EXPECT_TRUE(on_screen("   OK   "));
    headless_post_key('Q');
  });
  post_message(doc, MSG_USER + 1);
  bool more = true;
  for (int i = 0; i < 10 && more; ++i) more = dispatch_messages();
  EXPECT_FALSE(more);
  EXPECT_FALSE(on_screen("Out of Memory!"));
  EXPECT_FALSE(dispatch_messages());
}
