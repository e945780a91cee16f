// The keys every edit box turns into one calculator character (a screen code).
#include "menus/calculator_keys.h"

#include <cstdint>

#include "platform/kit/basic_types.h"

namespace {

struct CalculatorKey {
  int key;
  std::uint8_t code;
};

// Shift+Ctrl. H, I and M share their key codes with Backspace, Tab and Enter
// on a PC keyboard, so those keys insert the same characters.
constexpr CalculatorKey SHIFT_CTRL_KEYS[] = {
    {'A', 0xED},      {'B', 0xEE},   {'D', 0xEF},   {'E', 0xFE},          {'G', 0xBD},
    {'H', 0xC1},      {'I', 0xF4},   {'L', 0xC2},   {'M', 0xF1},          {'P', 0xF2},
    {'R', 0xC5},      {'S', 0xC7},   {'T', 0xF3},   {VK_BACKSPACE, 0xC1}, {VK_TAB, 0xF4},
    {VK_ENTER, 0xF1}, {VK_F1, 0xBE}, {VK_F2, 0xC6}, {VK_F3, 0xCA},
};

constexpr CalculatorKey SHIFT_ALT_KEYS[] = {
    {'A', 0x13},   {'C', 0x05},   {'D', 0x14},   {'E', 0x1B},   {'G', 0xFB},    {'I', 0xF8},
    {'L', 0x17},   {'P', 0xF6},   {'Q', 0xF7},   {'R', 0x15},   {'T', 0x16},    {'X', 0xCB},
    {'Y', 0xF5},   {'0', 0x1D},   {'2', 0xF9},   {'3', 0xD5},   {'=', 0xFA},    {',', 0x17},
    {'.', 0xFB},   {VK_F1, 0xD6}, {VK_F2, 0x0B}, {VK_F3, 0x0C}, {VK_F4, 0x7F},  {VK_F5, 0x0E},
    {VK_F6, 0x0F}, {VK_F7, 0x01}, {VK_F8, 0x02}, {VK_F9, 0x03}, {VK_F10, 0x04},
};

// What a terminal without modifier reporting sends for Shift+Alt with the
// digit and punctuation keys of a US keyboard: Alt with the shifted symbol.
constexpr CalculatorKey ALT_SHIFTED_SYMBOLS[] = {
    {')', 0x1D}, {'@', 0xF9}, {'#', 0xD5}, {'+', 0xFA}, {'<', 0x17}, {'>', 0xFB},
};

template <std::size_t N>
int look_up(const CalculatorKey (&table)[N], int key) {
  for (const CalculatorKey& entry : table)
    if (entry.key == key) return entry.code;
  return -1;
}

}  // namespace

int calculator_key_code(int key, int modifiers) {
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  bool shift = (modifiers & MOD_SHIFT) != 0;
  bool ctrl = (modifiers & MOD_CTRL) != 0;
  bool alt = (modifiers & MOD_ALT) != 0;
  if (alt && !ctrl) {
    int code = look_up(ALT_SHIFTED_SYMBOLS, key);
    if (code >= 0) return code;
  }
  // The Shift+Ctrl and Shift+Alt rows come first; their other keys go on.
  if (shift && ctrl && !alt) return look_up(SHIFT_CTRL_KEYS, key);
  if (shift && alt && !ctrl) return look_up(SHIFT_ALT_KEYS, key);
  // Alt without Shift belongs to the menus. F2 counts with Ctrl too, but
  // Ctrl+F4 stays the accelerator that closes a window.
  if (alt) return -1;
  if (key == VK_F2) return 0xFD;
  if (key == VK_F4 && !ctrl) return 0xFC;
  return -1;
}

int prefixed_calculator_key_code(int key, int modifiers) {
  // Enter, Tab and Backspace stand for Shift+Ctrl with M, I and H only as
  // the PC's key codes; after the prefix they are themselves.
  if (key == VK_ENTER || key == VK_TAB || key == VK_BACKSPACE || key == VK_ESC) return -1;
  bool shift_alt = (modifiers & (MOD_SHIFT | MOD_ALT)) != 0 || (key >= 'A' && key <= 'Z');
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  // The letter alone is the Shift+Ctrl key, with Shift (or Alt) the
  // Shift+Alt one; a key only one table has means that table's character.
  const int first = shift_alt ? look_up(SHIFT_ALT_KEYS, key) : look_up(SHIFT_CTRL_KEYS, key);
  if (first >= 0) return first;
  const int second = shift_alt ? look_up(SHIFT_CTRL_KEYS, key) : look_up(SHIFT_ALT_KEYS, key);
  if (second >= 0) return second;
  return look_up(ALT_SHIFTED_SYMBOLS, key);
}
