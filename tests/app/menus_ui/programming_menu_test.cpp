// The PRGM menu: the program editor's I/O and CTL commands, inserted as the
// detokenizer writes them, in a dialog that looks like every function menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/configuration.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/menus_ui/menu_fixture.h"
#include "ti85file/detokenizer.h"

namespace {

using ProgrammingMenu = MenuTest;

// The text an opened program shows for a token.
std::string token_text(std::uint8_t token) {
  std::uint8_t out[32] = {};
  std::size_t n = detokenize(&token, &token + 1, out, sizeof out);
  return std::string(reinterpret_cast<const char*>(out), n);
}

struct Group {
  const char* name;
  std::vector<std::uint8_t> tokens;  // in the menu's order
};

const Group kGroups[] = {
    {"I/O", {0xE6, 0xE7, 0xE9, 0xEA, 0xEC, 0x8E, 0xEB, 0xE8, 0x43}},
    {"CTL",
     {0xD8, 0xD9, 0xDA, 0xDD, 0xDE, 0xDB, 0xDC, 0x4C, 0xE0, 0xE1, 0xE4, 0xE5, 0xE2, 0xDF, 0xE3}},
};

// For, Menu, IS>, DS< and Outpt always take their arguments in parentheses.
std::string menu_text_of(std::uint8_t token) {
  std::string text = token_text(token);
  for (std::uint8_t opens : {0xDD, 0x4C, 0xE4, 0xE5, 0xEB}) {
    if (token == opens) text += "(";
  }
  return text;
}

TEST_F(ProgrammingMenu, GroupsHoldTheDetokenizersTextsAndEachChoiceInsertsIt) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_PRGM, PRGM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(window_title(dialog), "Program");
  EXPECT_EQ(name_field(dialog), "I/O");
  EXPECT_EQ(lines(dialog, ID_GROUPS), (std::vector<std::string>{"I/O", "CTL"}));

  std::string expected_text;
  for (int g = 0; g < 2; ++g) {
    if (g == 1) {
      // Down in the groups list selects CTL and refills the names.
      send_message(dialog, MSG_SETFOCUS, 1);
      set_focus_control(dialog, ID_GROUPS);
      key(VK_DOWN);
      EXPECT_EQ(name_field(dialog), "CTL");
    }
    std::vector<std::string> expected;
    for (std::uint8_t token : kGroups[g].tokens) expected.push_back(menu_text_of(token));
    ASSERT_EQ(lines(dialog, ID_STRINGS), expected) << kGroups[g].name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Enter in the names list inserts the item; the dialog stays open.
      send_message(dialog, MSG_SETFOCUS, 1);
      set_focus_control(dialog, ID_STRINGS);
      select_list_item(dialog, ID_STRINGS, static_cast<int>(i));
      key(VK_ENTER);
      expected_text += expected[i];
      ASSERT_EQ(window_text(program), expected_text) << expected[i];
      ASSERT_EQ(dialog_of_class(PRGM), dialog);
    }
  }
  EXPECT_NE(expected_text.find("If Then"), std::string::npos) << "trailing spaces kept";
  EXPECT_NE(expected_text.find("For(End"), std::string::npos);
}

TEST_F(ProgrammingMenu, LooksLikeEveryFunctionMenuAndOpensOnce) {
  start();
  Window prgm = open_menu_dialog(ID_PRGM, PRGM);
  Window mode = open_menu_dialog(ID_MODE, MODE);
  ASSERT_NE(prgm, nullptr);
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(is_derived_from(prgm, CONVERT));
  // Its colours are a function menu's row in every scheme, while the colour
  // table (and with it the configuration record) keeps its size.
  static_assert(sizeof(Configuration::colors) == 42 * 8);
  EXPECT_EQ(CONFIGURATION_SIZE, 390);
  for (int scheme : {0, 1, 2}) {
    configuration().color_scheme = static_cast<std::uint8_t>(scheme);
    copy_color_scheme(scheme, configuration().colors);
    KitHooks hooks = kit_hooks();
    hooks.color_table = configuration().colors;
    kit_set_hooks(hooks);
    for (int slot = STD_COLOR; slot <= HILITE_COLOR; ++slot) {
      EXPECT_EQ(window_color(prgm, slot), window_color(mode, slot)) << scheme << " slot " << slot;
    }
  }

  std::string message;
  script({[&message](Window) {
    message = screen_text();
    headless_post_key(VK_ENTER);
  }});
  command(ID_PRGM);
  EXPECT_NE(message.find("Dialog Type Already Open"), std::string::npos);
  EXPECT_EQ(dialogs_of_class(PRGM), 1);
}

// P is both C~PLX's and ~PRGM's letter: each press moves to the next of the
// two, and Enter opens the one selected.
TEST_F(ProgrammingMenu, SharedLetterInTheMenusPullDownMovesBetweenItsItems) {
  start();
  program_window_with("");
  // A letter of its own chooses at once.
  key('M', MOD_ALT);
  key('D');
  EXPECT_NE(dialog_of_class(MODE), nullptr);
  key('M', MOD_ALT);
  key('P');
  EXPECT_EQ(dialog_of_class(CPLX), nullptr) << "a shared letter only selects";
  key('P');
  key(VK_ENTER);
  EXPECT_NE(dialog_of_class(PRGM), nullptr);
  EXPECT_EQ(dialog_of_class(CPLX), nullptr);
}

}  // namespace
