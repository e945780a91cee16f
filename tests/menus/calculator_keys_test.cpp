#include <gtest/gtest.h>

#include "menus/calculator_keys.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/edit/edit_fixture.h"

namespace {

struct KeyCase {
  int key;
  int modifiers;
  int code;  // -1: not a calculator key
};

constexpr int SC = MOD_SHIFT | MOD_CTRL;
constexpr int SA = MOD_SHIFT | MOD_ALT;

const KeyCase kCalculatorKeys[] = {
    {VK_F2, 0, 0xFD},
    {VK_F4, 0, 0xFC},
    {VK_F2, MOD_SHIFT, 0xFD},
    {VK_F4, MOD_SHIFT, 0xFC},
    {VK_F2, MOD_CTRL, 0xFD},
    // Shift+Ctrl letters
    {'A', SC, 0xED},
    {'B', SC, 0xEE},
    {'D', SC, 0xEF},
    {'E', SC, 0xFE},
    {'G', SC, 0xBD},
    {'H', SC, 0xC1},
    {'I', SC, 0xF4},
    {'L', SC, 0xC2},
    {'M', SC, 0xF1},
    {'P', SC, 0xF2},
    {'R', SC, 0xC5},
    {'S', SC, 0xC7},
    {'T', SC, 0xF3},
    // the PC keys that share the codes of Shift+Ctrl H, I and M
    {VK_BACKSPACE, SC, 0xC1},
    {VK_TAB, SC, 0xF4},
    {VK_ENTER, SC, 0xF1},
    {VK_F1, SC, 0xBE},
    {VK_F2, SC, 0xC6},
    {VK_F3, SC, 0xCA},
    // Shift+Alt letters
    {'A', SA, 0x13},
    {'C', SA, 0x05},
    {'D', SA, 0x14},
    {'E', SA, 0x1B},
    {'G', SA, 0xFB},
    {'I', SA, 0xF8},
    {'L', SA, 0x17},
    {'P', SA, 0xF6},
    {'Q', SA, 0xF7},
    {'R', SA, 0x15},
    {'T', SA, 0x16},
    {'X', SA, 0xCB},
    {'Y', SA, 0xF5},
    // Shift+Alt digits and punctuation
    {'0', SA, 0x1D},
    {'2', SA, 0xF9},
    {'3', SA, 0xD5},
    {'=', SA, 0xFA},
    {',', SA, 0x17},
    {'.', SA, 0xFB},
    // ... as a terminal without modifier reports sends them
    {')', MOD_ALT, 0x1D},
    {'@', MOD_ALT, 0xF9},
    {'#', MOD_ALT, 0xD5},
    {'+', MOD_ALT, 0xFA},
    {'<', MOD_ALT, 0x17},
    {'>', MOD_ALT, 0xFB},
    // Shift+Alt function keys
    {VK_F1, SA, 0xD6},
    {VK_F2, SA, 0x0B},
    {VK_F3, SA, 0x0C},
    {VK_F4, SA, 0x7F},
    {VK_F5, SA, 0x0E},
    {VK_F6, SA, 0x0F},
    {VK_F7, SA, 0x01},
    {VK_F8, SA, 0x02},
    {VK_F9, SA, 0x03},
    {VK_F10, SA, 0x04},
};

const KeyCase kOtherKeys[] = {
    {VK_F4, MOD_CTRL, -1},  // closes the window
    {VK_F2, MOD_ALT, -1},  {VK_F4, MOD_ALT, -1}, {'A', MOD_CTRL, -1},
    {'A', MOD_ALT, -1},    {'A', MOD_SHIFT, -1}, {'A', 0, -1},
    {'Z', SC, -1},         {'C', SC, -1},        {'B', SA, -1},
    {'1', SA, -1},         {VK_F4, SC, -1},      {VK_F11, SA, -1},
    {VK_F3, 0, -1},        {VK_F1, 0, -1},       {'A', MOD_SHIFT | MOD_CTRL | MOD_ALT, -1},
};

}  // namespace

TEST(CalculatorKeys, TableOfKeys) {
  for (const KeyCase& c : kCalculatorKeys)
    EXPECT_EQ(calculator_key_code(c.key, c.modifiers), c.code)
        << "key " << c.key << " modifiers " << c.modifiers;
  for (const KeyCase& c : kOtherKeys)
    EXPECT_EQ(calculator_key_code(c.key, c.modifiers), -1)
        << "key " << c.key << " modifiers " << c.modifiers;
}

// The edit box with the program's calculator keys.
class CalculatorKeysInAnEditBox : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    KitHooks hooks;
    hooks.calculator_key = calculator_key_code;
    hooks.prefixed_calculator_key = prefixed_calculator_key_code;
    kit_set_hooks(hooks);
  }
};

TEST_F(CalculatorKeysInAnEditBox, EachKeyInsertsItsCharacterAtTheCursor) {
  send_message(box, MSG_SETTEXT, reinterpret_cast<Param>("[]"));
  for (const KeyCase& c : kCalculatorKeys) {
    set_edit_cursor(box, 0, 1);
    headless_post_key(c.key, c.modifiers);
    kit_run_until_idle();
    std::string want = "[";
    want += static_cast<char>(c.code);
    EXPECT_EQ(window_text(box).substr(0, 2), want)
        << "key " << c.key << " modifiers " << c.modifiers;
    EXPECT_EQ(edit_cursor_column(box), 2);
  }
  EXPECT_EQ(window_text(box).size(), 2 + std::size(kCalculatorKeys));
  EXPECT_TRUE(passed_keys().empty());
}

TEST_F(CalculatorKeysInAnEditBox, OtherShiftCtrlKeysGoOnUnhandled) {
  send_message(box, MSG_SETTEXT, reinterpret_cast<Param>("x"));
  headless_post_key('Z', SC);
  headless_post_key(VK_F4, SC);
  kit_run_until_idle();
  EXPECT_EQ(window_text(box), "x");
  EXPECT_EQ(passed_keys(), (std::vector<PassedKey>{{'Z', SC}, {VK_F4, SC}}));
}

// The prefix key, then the key without Ctrl: every calculator key has such a
// way in. Shift+Ctrl letters are the letter, Shift+Alt letters the capital;
// digits, punctuation and the Shift+Alt-only function keys need no Shift
// but take it; a key only one table has gives that table's character.
TEST_F(CalculatorKeysInAnEditBox, ThePrefixKeyThenTheKeyInsertsTheSameCharacter) {
  struct Prefixed {
    int key, modifiers, code;
  };
  std::vector<Prefixed> cases;
  for (const KeyCase& c : kCalculatorKeys) {
    const bool letter = c.key >= 'A' && c.key <= 'Z';
    const bool function_key = c.key >= VK_F1 && c.key <= VK_F10;
    if (c.modifiers == SC && letter) cases.push_back({c.key + ('a' - 'A'), 0, c.code});
    if (c.modifiers == SC && function_key) cases.push_back({c.key, 0, c.code});
    if (c.modifiers == SA && !function_key) cases.push_back({c.key, 0, c.code});
    if (c.modifiers == SA && function_key) cases.push_back({c.key, MOD_SHIFT, c.code});
    if (c.modifiers == MOD_ALT) cases.push_back({c.key, 0, c.code});
  }
  cases.push_back({'c', 0, 0x05});      // only Shift+Alt has C
  cases.push_back({'B', 0, 0xEE});      // only Shift+Ctrl has B
  cases.push_back({'a', MOD_ALT, 0x13}); // Alt for Shift+Alt, as after Esc
  cases.push_back({VK_F7, 0, 0x01});
  for (const Prefixed& c : cases) {
    set_text("");
    headless_post_key(CALCULATOR_PREFIX_KEY.key, CALCULATOR_PREFIX_KEY.modifiers);
    headless_post_key(c.key, c.modifiers);
    kit_run_until_idle();
    EXPECT_EQ(window_text(box), std::string(1, static_cast<char>(c.code)))
        << "key " << c.key << " modifiers " << c.modifiers;
  }
  EXPECT_EQ(headless_beep_count(), 0);
  EXPECT_TRUE(passed_keys().empty());
}

TEST_F(CalculatorKeysInAnEditBox, APrefixedKeyWithoutACharacterInsertsNothingAndEndsThePrefix) {
  const struct {
    int key;
    int beeps;
  } cases[] = {{'z', 1}, {'1', 1}, {VK_ENTER, 1}, {VK_F11, 1}, {VK_ESC, 0}};
  for (const auto& c : cases) {
    set_text("");
    const int beeps = headless_beep_count();
    headless_post_key(CALCULATOR_PREFIX_KEY.key, CALCULATOR_PREFIX_KEY.modifiers);
    headless_post_key(c.key);
    headless_post_text("a");
    kit_run_until_idle();
    EXPECT_EQ(window_text(box), "a") << c.key;
    EXPECT_EQ(headless_beep_count() - beeps, c.beeps) << c.key;
  }
  // A prefix is forgotten when the box loses the focus.
  set_text("");
  headless_post_key(CALCULATOR_PREFIX_KEY.key, CALCULATOR_PREFIX_KEY.modifiers);
  kit_run_until_idle();
  send_message(box, MSG_SETFOCUS, 0);
  send_message(box, MSG_SETFOCUS, 1);
  headless_post_text("a");
  kit_run_until_idle();
  EXPECT_EQ(window_text(box), "a");
}
