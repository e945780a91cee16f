#include <gtest/gtest.h>

#include <string>

#include "app/keyboard_test_dialog.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

using KeyboardTestDialog = EditorTest;

TEST_F(KeyboardTestDialog, ShowsEachKeyWithItsBytesAndJudgesShiftCtrl) {
  start();
  std::string distinct, plain, alt, paste;
  script({
      [](Window) { headless_post_key_bytes('A', MOD_SHIFT | MOD_CTRL, "\x1b[27;6;65~"); },
      [&](Window) {
        distinct = screen_text();
        headless_post_key_bytes('A', MOD_CTRL, "\x01");
      },
      [&](Window) {
        plain = screen_text();
        headless_post_key_bytes('F', MOD_ALT,
                                "\x1b"
                                "f");  // no menu opens meanwhile
      },
      [&](Window) {
        alt = screen_text();
        headless_post_paste("x≤");
      },
      [&](Window) {
        paste = screen_text();
        headless_post_key(VK_ESC);
        headless_post_key(VK_ESC);
      },
  });
  command(ID_KEYBOARDTEST);
  EXPECT_NE(distinct.find("Shift+Ctrl+A"), std::string::npos) << distinct;
  EXPECT_NE(distinct.find("1B 5B 32 37 3B 36 3B 36 35 7E"), std::string::npos) << distinct;
  EXPECT_NE(distinct.find("arrived as such"), std::string::npos) << distinct;
  EXPECT_NE(plain.find("Ctrl+A"), std::string::npos) << plain;
  EXPECT_NE(plain.find("plain byte 01"), std::string::npos) << plain;
  EXPECT_NE(alt.find("Alt+F"), std::string::npos) << alt;
  EXPECT_NE(alt.find("1B 66"), std::string::npos) << alt;
  EXPECT_NE(paste.find("a paste of 4 bytes"), std::string::npos) << paste;
  EXPECT_NE(paste.find("78 E2 89 A4"), std::string::npos) << paste;
  // Esc twice ended it, and the keys go to the menus again.
  EXPECT_EQ(screen_text().find("Keyboard Test"), std::string::npos) << screen_text();
  key('F', MOD_ALT);
  EXPECT_EQ(window_class(in_focus()), POPDOWNMENU);
}

TEST(KeyboardTestTexts, KeyNamesAndBytes) {
  EXPECT_EQ(keyboard_test_key_name('a', 0), "the character a (screen code 61)");
  EXPECT_EQ(keyboard_test_key_name(VK_F1, MOD_SHIFT | MOD_ALT), "Shift+Alt+F1");
  EXPECT_EQ(keyboard_test_key_name(VK_ENTER, 0), "Enter");
  EXPECT_EQ(keyboard_test_bytes(""), "(not known)");
  EXPECT_EQ(keyboard_test_bytes(std::string(20, '\x1b')),
            "1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B ...");
}

}  // namespace
