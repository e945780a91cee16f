// The screen-expectation helper fails where the screen differs: a character,
// an attribute of the legend, the cursor, a malformed block.
#include "tests/support/screen_expectation.h"

#include <gtest/gtest.h>

#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/core/kit_fixture.h"

namespace {

using ScreenExpectationTest = KitTest;

TEST_F(ScreenExpectationTest, MatchesAndFailsCellByCell) {
  Window w =
      create_window(NORMAL, "Box", {0, 0}, {10, 4}, nullptr, nullptr, nullptr, HASBORDER | VISIBLE);
  send_message(w, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  const std::uint8_t frame = attr_at({0, 0});
  const ScreenExpectation legend{{{1, frame}, {2, static_cast<std::uint8_t>(frame ^ 0x11)}}};
  struct Case {
    const char* block;
    bool passes;
  };
  const Case cases[] = {
      {"╔═ Box ══╗|\n║        ║|", true},
      {"\n  ╔═ Box ══╗|\n", false},  // leading spaces are cells
      {"╔═ Bax ══╗|", false},        // a character
      {"{1:╔═ }Box ══╗|", true},     // the legend's attribute
      {"{2:╔}|", false},             // another attribute
      {"╔═ Box ══╗", false},         // no '|' at the end
      {"{7:╔}|", false},             // not in the legend
  };
  for (const Case& c : cases) {
    const ::testing::AssertionResult shown = screen_shows({0, 0}, c.block, legend);
    EXPECT_EQ(static_cast<bool>(shown), c.passes) << c.block << "\n" << shown.message();
  }
  EXPECT_FALSE(screen_shows({75, 0}, "╔═ Box ══╗|")) << "past the right edge";
}

TEST_F(ScreenExpectationTest, TheMarkedCursorMustBeThere) {
  Window w = create_window(EDITBOX, nullptr, {0, 0}, {10, 1}, nullptr, nullptr, nullptr, VISIBLE);
  send_message(w, MSG_SETTEXT, reinterpret_cast<Param>("abc"));
  send_message(w, MSG_SETFOCUS, 1);
  kit_run_until_idle();
  ScreenExpectation cursor;
  cursor.cursor_marked = true;
  EXPECT_TRUE(screen_shows({0, 0}, "abc^|", cursor));  // the cursor after the text
  EXPECT_FALSE(screen_shows({0, 0}, "a^c|", cursor));
  EXPECT_TRUE(screen_shows({0, 0}, "abc|")) << "unmarked, the cursor is not looked at";
}

}  // namespace
