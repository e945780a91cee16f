#include "platform/kit/textbox.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/edit/edit_fixture.h"

TEST(TextLines, CountingAndAccess) {
  struct Case {
    const char* text;
    int text_lines, edit_lines;
  };
  const Case cases[] = {{"", 0, 1},   {"a", 1, 1},    {"a\n", 1, 2},       {"a\nb", 2, 2},
                        {"\n", 1, 2}, {"\n\n", 2, 3}, {"ab\n\ncd\n", 3, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(text_line_count(c.text), c.text_lines) << c.text;
    EXPECT_EQ(edit_line_count(c.text), c.edit_lines) << c.text;
  }
  std::string_view text = "ab\n\ncd\n";
  EXPECT_EQ(text_line(text, 0), "ab");
  EXPECT_EQ(text_line(text, 1), "");
  EXPECT_EQ(text_line(text, 2), "cd");
  EXPECT_EQ(text_line(text, 3), "");
  EXPECT_EQ(text_line(text, 9), "");
  EXPECT_EQ(text_line_start(text, 2), 4);
  EXPECT_EQ(text_line_start(text, 3), 7);
  EXPECT_EQ(text_line_start(text, 9), 7);
  EXPECT_EQ(text_line_of_offset(text, 3), 1);
  EXPECT_EQ(text_line_of_offset(text, 2), 0);  // a line end belongs to its line
}

TEST(TextLines, TabsExpandToTheStops) {
  std::string_view line = "a\tbc\td";
  EXPECT_EQ(display_width(line, 4), 9);
  EXPECT_EQ(display_column(line, 2, 4), 4);
  EXPECT_EQ(display_column(line, 5, 4), 8);
  EXPECT_EQ(display_width(line, 8), 17);
  EXPECT_EQ(index_at_column(line, 0, 4), 0);
  EXPECT_EQ(index_at_column(line, 1, 4), 1);  // inside the tab's spaces
  EXPECT_EQ(index_at_column(line, 3, 4), 1);
  EXPECT_EQ(index_at_column(line, 4, 4), 2);
  EXPECT_EQ(index_at_column(line, 40, 4), 6);
  EXPECT_EQ(widest_line("ab\n\tx\nabc", 4), 5);
}

namespace {

int listlike_proc(Window window, int message, Param p1, Param p2) {
  if (message == MSG_PAINT) {
    textbox_paint(window, 1);
    return 1;
  }
  return default_window_proc(window, message, p1, p2);
}

class TextBox : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    text = create_window(TEXTBOX, "text", {45, 1}, {20, 6}, nullptr, parent, listlike_proc,
                         HASBORDER | VSCROLLBAR);
    send_message(text, MSG_SETFOCUS, 1);
    for (int i = 0; i < 10; ++i) {
      std::string line = "item " + std::to_string(i);
      send_message(text, MSG_ADDTEXT, reinterpret_cast<Param>(line.c_str()));
    }
    kit_run_until_idle();
  }
  std::string row(int r) { return screen_codes(2 + r, 46, 6); }
  Window text = nullptr;
};

}  // namespace

TEST_F(TextBox, AddGetAndClearText) {
  EXPECT_EQ(text_line_count(window_text(text)), 10);
  char buffer[5];
  send_message(text, MSG_GETTEXT, reinterpret_cast<Param>(buffer), sizeof buffer);
  EXPECT_STREQ(buffer, "item");  // the first line, cut to the buffer
  send_message(text, MSG_CLEARTEXT);
  EXPECT_EQ(window_text(text), "");
  send_message(text, MSG_ADDTEXT, reinterpret_cast<Param>("only"));
  EXPECT_EQ(window_text(text), "only\n");
}

TEST_F(TextBox, KeysScrollTheReadOnlyText) {
  EXPECT_EQ(row(0), "item 0");
  key(VK_DOWN);
  EXPECT_EQ(row(0), "item 1");
  key(VK_PGDN);
  EXPECT_EQ(first_shown_line(text), 5);
  key(VK_PGDN);
  EXPECT_EQ(first_shown_line(text), 6);  // the last page stays full
  EXPECT_EQ(row(3), "item 9");
  key(VK_HOME, MOD_CTRL);
  EXPECT_EQ(first_shown_line(text), 0);
  key(VK_UP);
  EXPECT_EQ(first_shown_line(text), 0);
  key(VK_END, MOD_CTRL);
  EXPECT_EQ(first_shown_line(text), 6);
  EXPECT_TRUE(passed_keys().empty());
  key('x');
  EXPECT_EQ(passed_keys(), (std::vector<PassedKey>{{'x', 0}}));
}

TEST_F(TextBox, HighlightedLineFillsTheRowInTheSelectColour) {
  std::uint8_t normal = attr_at({46, 2});
  std::uint8_t highlight = attr_at({46, 3});
  EXPECT_EQ(highlight, window_color(text, SELECT_COLOR));
  EXPECT_NE(normal, highlight);
  EXPECT_EQ(attr_at({46 + 17, 3}), highlight);  // past the item's text too
}
