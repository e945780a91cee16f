// The ways in for terminals without the extended keys: the calculator-key
// prefix and Esc as Alt.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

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

// Esc out of habit, then a real Alt key: the Alt key as it came, not Shift
// with it (Esc, Alt+X is Exit, not ẋ).
TEST_F(KeyboardFallbacks, ARealAltKeyEndsAPendingEsc) {
  start();
  command(ID_NEW);
  Window w = program_windows().at(0);
  std::string asked;
  script({answer(&asked, 'N')});
  key(VK_ESC);
  key('X', MOD_ALT);
  EXPECT_NE(asked.find("Exit VORNAK?"), std::string::npos) << asked;
  EXPECT_EQ(window_text(w), "");
  // Shift+Alt keys too: Esc, Shift+Alt+A is the angle sign once.
  key(VK_ESC);
  key('A', MOD_SHIFT | MOD_ALT);
  EXPECT_EQ(window_text(w), "\x13");
  // And the Esc is used up: the next key is itself.
  key('b');
  EXPECT_EQ(window_text(w), "\x13" "b");
}

// After Esc, a key that means nothing with Alt is not lost: it goes as
// itself.
TEST_F(KeyboardFallbacks, EscThenAKeyWithoutAltMeaningIsThatKey) {
  struct Case {
    const char* what;
    int key;
    int modifiers;
    const char* text;  // the window's text afterwards
    int line;          // the cursor's place afterwards
    int column;
  };
  const Case cases[] = {
      {"a letter no menu has", 'q', 0, "qab\ncd", 0, 1},
      {"punctuation", ',', 0, ",ab\ncd", 0, 1},
      {"an arrow", VK_DOWN, 0, "ab\ncd", 1, 0},
      {"End", VK_END, 0, "ab\ncd", 0, 2},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    command(ID_NEW);
    Window w = program_windows().back();
    type("ab");
    key(VK_ENTER);
    type("cd");
    set_edit_cursor(w, 0, 0);
    key(VK_ESC);
    key(c.key, c.modifiers);
    EXPECT_EQ(window_text(w), c.text);
    EXPECT_EQ(edit_cursor_line(w), c.line);
    EXPECT_EQ(edit_cursor_column(w), c.column);
    EXPECT_NE(window_class(in_focus()), POPDOWNMENU);
    // The Esc is used up: the next key is itself.
    key('z');
    EXPECT_NE(window_text(w).find('z'), std::string::npos);
  }
  // Esc out of habit, then typing: no character is lost.
  Window w = program_windows().back();
  set_edit_cursor(w, 1, 0);
  key(VK_ESC);
  type("qr");
  EXPECT_EQ(window_text(w).substr(window_text(w).find('\n') + 1), "qrcd");
  // Esc, then Ctrl+F4: the front window closes (after No to saving it).
  const std::size_t open = program_windows().size();
  script({answer(nullptr, 'N')});
  key(VK_ESC);
  key(VK_F4, MOD_CTRL);
  EXPECT_EQ(program_windows().size(), open - 1) << screen_text();
}

}  // namespace
