#include <gtest/gtest.h>

#include <string>

#include "app/keyboard_test_dialog.h"
#include "app/terminal_advice.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

using KeyboardTestDialog = EditorTest;

TEST_F(KeyboardTestDialog, ShowsEachKeyWithItsBytesAndJudgesShiftCtrl) {
  start();
  std::string distinct, plain, alt, paste;
  // Each step reads the screen left by the key posted in the step before, so `distinct` belongs to
  // the Shift+Ctrl+A sent here; the steps cannot be reordered.
  script({
      [](Window) { headless_post_key_bytes('A', MOD_SHIFT | MOD_CTRL, "\x1b[27;6;65~"); },
      [&](Window) {
        distinct = screen_text();
        headless_post_key_bytes('A', MOD_CTRL, "\x01");
      },
      [&](Window) {
        plain = screen_text();
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the f would join the escape instead of being the byte 66.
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
  // Twenty bytes go in; sixteen are listed and the dots stand for the other four.
  EXPECT_EQ(keyboard_test_bytes(std::string(20, '\x1b')),
            "1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B ...");
}

}  // namespace

namespace {

TEST(KeyboardTestTexts, ShiftCtrlVerdictNamesTheCauseAndTheWayRound) {
  struct Case {
    TerminalKind kind;
    int key, modifiers;
    std::string bytes;
    const char* says;  // "" : nothing to say
  };
  const Case cases[] = {
      {TerminalKind::Xterm, 'A', MOD_SHIFT | MOD_CTRL, "\x1b[27;6;65~", "arrived as such"},
      {TerminalKind::Vte, 'A', MOD_CTRL, "\x01", "Ctrl+K, then the letter"},
      {TerminalKind::Vte, 'A', MOD_CTRL, "\x01", "VTE terminals take Shift+Ctrl+A"},
      {TerminalKind::Alacritty, 'A', MOD_CTRL, "\x01", "0.13 and"},
      {TerminalKind::RxvtUnicode, 'J', MOD_CTRL, "\n", "URxvt.iso14755: false"},
      {TerminalKind::Xterm, 0xE1, 0, "\xC3\xA1", "metaSendsEscape"},
      {TerminalKind::Xterm, 'a', 0, "a", ""},
      {TerminalKind::Kitty, VK_F5, 0, "\x1b[15~", ""},
  };
  for (const Case& c : cases) {
    const std::string verdict = shift_ctrl_verdict(c.kind, c.key, c.modifiers, c.bytes);
    if (*c.says) {
      EXPECT_NE(verdict.find(c.says), std::string::npos) << verdict;
    } else {
      EXPECT_EQ(verdict, "");
    }
  }
  // Before any key: a key the terminal keeps for itself never arrives, so the
  // question says so beforehand.
  EXPECT_NE(shift_ctrl_question(TerminalKind::Kitty).find("clear_all_shortcuts"), std::string::npos);
  EXPECT_EQ(shift_ctrl_question(TerminalKind::Xterm).find('\n'), std::string::npos);
}

using SystemClipboardNotice = EditorTest;

TEST_F(SystemClipboardNotice, TheFirstCopyTheTerminalIgnoredSaysSoOnce) {
  start();
  command(ID_NEW);
  type("AB");
  headless_set_system_clipboard_refused(true);
  std::string shown;
  int boxes = 0;
  script({[&](Window) {
            ++boxes;
            shown = screen_text();
            headless_post_key(VK_ENTER);
          },
          [&](Window) {
            ++boxes;
            headless_post_key(VK_ENTER);
          }});
  key(VK_HOME, MOD_SHIFT);
  command(ID_COPY);
  command(ID_COPY);
  EXPECT_EQ(boxes, 1);
  EXPECT_NE(shown.find("did not take the copied text"), std::string::npos) << shown;
  EXPECT_NE(shown.find("System Clipboard stops"), std::string::npos) << shown;
  EXPECT_EQ(headless_system_clipboard(), "AB");  // sent all the same
}

}  // namespace
