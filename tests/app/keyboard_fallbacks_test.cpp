// The ways in for terminals without the extended keys: the calculator-key
// prefix and Esc as Alt.
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

using KeyboardFallbacks = EditorTest;

TEST_F(KeyboardFallbacks, ThePrefixKeyShowsThatItWaits) {
  start();
  command(ID_NEW);
  Window w = program_windows().at(0);
  key('K', MOD_CTRL);
  EXPECT_NE(screen_row_text(screen_rows() - 1).find("Ctrl+K"), std::string::npos) << screen_text();
  key('t');
  EXPECT_EQ(window_text(w), "\xF3");  // τ, Shift+Ctrl+T
  EXPECT_EQ(screen_row_text(screen_rows() - 1).find("Ctrl+K"), std::string::npos);
}

TEST_F(KeyboardFallbacks, EscThenAKeyIsAltWithThatKey) {
  start();
  command(ID_NEW);
  Window w = program_windows().at(0);
  // Esc, then a capital: Shift+Alt+A, the angle sign.
  key(VK_ESC);
  EXPECT_NE(screen_row_text(screen_rows() - 1).find("Alt"), std::string::npos) << screen_text();
  key('A');
  EXPECT_EQ(window_text(w), "\x13");
  // Esc twice is nothing; the next key is itself.
  key(VK_ESC);
  key(VK_ESC);
  key('b');
  EXPECT_EQ(window_text(w),
            "\x13"
            "b");
  // Esc, then a letter: the menu of Alt+letter opens.
  key(VK_ESC);
  key('e');
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU) << screen_text();
  key(VK_ESC);
}

}  // namespace
