#include "app/keyboard_test_dialog.h"

#include <cstdio>
#include <string>

#include "app/terminal_advice.h"
#include "charset/display_map.h"
#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kFirstRow = 1;

// Every character the screen shows beyond ASCII, once each, in rows of the
// label's width: one the terminal's font lacks shows as a box or a gap.
const char* calculator_characters() {
  static const std::string rows = [] {
    constexpr int kWidth = 58;
    std::string text;
    std::u32string seen;
    int in_row = 0;
    for (int code = 1; code < 256; ++code) {
      const char32_t ch = display_char(static_cast<std::uint8_t>(code));
      if (ch <= 0x7E || ch == REPLACEMENT_CHARACTER || seen.find(ch) != std::u32string::npos)
        continue;
      seen += ch;
      if (in_row == kWidth) {
        text += '\n';
        in_row = 0;
      }
      text += static_cast<char>(code);
      ++in_row;
    }
    return text;
  }();
  return rows.c_str();
}

// clang-format off
DialogTemplate g_keyboard_test{
    "KeyboardTest", "Keyboard Test", DIALOG_CENTRED, {64, 24},
    {control_slot(TEXT, "Press any key to see what the terminal sends for it.", 0,
                  {2, kFirstRow}, {58, 1}),
     control_slot(TEXT, "Key:", 0, {2, kFirstRow + 1}, {6, 1}),
     control_slot(TEXT, "(none yet)", ID_KEYNAME, {10, kFirstRow + 1}, {50, 1}),
     control_slot(TEXT, "Bytes:", 0, {2, kFirstRow + 2}, {6, 1}),
     control_slot(TEXT, "", ID_KEYBYTES, {10, kFirstRow + 2}, {50, 1}),
     control_slot(TEXT, "", ID_SHIFTCTRL, {2, kFirstRow + 4}, {58, 5}),
     control_slot(TEXT,
                  "Where Shift+Ctrl or Shift+Alt keys do not arrive: Ctrl+K,\n"
                  "then the same key (with Shift for the Shift+Alt one). No\n"
                  "Alt key: Esc, then the key. Or F9, Special Characters.",
                  0, {2, kFirstRow + 10}, {58, 3}),
     control_slot(TEXT, "Calculator characters (a box or gap: not in your font):", 0,
                  {2, kFirstRow + 14}, {58, 1}),
     control_slot(TEXT, calculator_characters(), 0, {2, kFirstRow + 15}, {58, 3}),
     control_slot(TEXT, "Esc twice ends the test.", 0, {2, kFirstRow + 19}, {30, 1}),
     control_slot(BUTTON, "  Close ", ID_OK, {48, kFirstRow + 19}, {8, 1})}};
// clang-format on

struct TestState {
  bool esc_pressed = false;  // the last key was Esc: one more ends the test
};
TestState g_state;

// Shift+Ctrl with a letter arrives distinctly, as the plain control byte
// that Ctrl with the letter also sends (the terminal drops the Shift), or as
// what the terminal made of it.
void judge_shift_ctrl(Window dialog, int key, int modifiers, const std::string& bytes) {
  const std::string verdict = shift_ctrl_verdict(current_terminal_kind(), key, modifiers, bytes);
  if (!verdict.empty()) set_control_text(dialog, ID_SHIFTCTRL, verdict.c_str());
}

void show(Window dialog, const std::string& name, const std::string& bytes) {
  set_control_text(dialog, ID_KEYNAME, name.c_str());
  set_control_text(dialog, ID_KEYBYTES, bytes.c_str());
}

int keyboard_test_proc(Window dialog, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_INIT_DIALOG:
      // Every key comes here, Tab, Enter and Alt with a letter too.
      g_state = TestState{};
      set_control_text(dialog, ID_SHIFTCTRL, shift_ctrl_question(current_terminal_kind()).c_str());
      send_message(dialog, MSG_CAPTURE_KEYBOARD, 1);
      break;
    case MSG_KEYBOARD: {
      const int key = static_cast<int>(p1);
      const int modifiers = static_cast<int>(p2);
      const std::string& bytes = kit_key_bytes();
      if (key == VK_ESC && modifiers == 0 && g_state.esc_pressed) {
        send_message(dialog, MSG_COMMAND, ID_OK, 0);
        return 1;
      }
      g_state.esc_pressed = key == VK_ESC && modifiers == 0;
      show(dialog, keyboard_test_key_name(key, modifiers), keyboard_test_bytes(bytes));
      judge_shift_ctrl(dialog, key, modifiers, bytes);
      return 1;
    }
    case MSG_PASTE_TEXT: {
      const auto* pasted = reinterpret_cast<const PastedText*>(p1);
      g_state.esc_pressed = false;
      const std::string name = "a paste of " + std::to_string(pasted->utf8.size()) + " bytes";
      show(dialog, name, keyboard_test_bytes(pasted->utf8));
      return 1;
    }
    case MSG_COMMAND:
      if (p1 == ID_OK || p1 == ID_CANCEL) send_message(dialog, MSG_CAPTURE_KEYBOARD, 0);
      break;
    case MSG_CLOSE:
      send_message(dialog, MSG_CAPTURE_KEYBOARD, 0);
      break;
    default:
      break;
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

std::string keyboard_test_key_name(int key, int modifiers) {
  // Characters as the screen shows them (the label draws the screen code).
  if (key > 0x20 && key <= 0xFF && key != 0x7F && (modifiers & (MOD_CTRL | MOD_ALT)) == 0) {
    char text[40];
    std::snprintf(text, sizeof text, "the character %c (screen code %02X)", key, key);
    return text;
  }
  return key_name(KeyCombo{key, modifiers});
}

std::string keyboard_test_bytes(const std::string& bytes) {
  if (bytes.empty()) return "(not known)";
  // As many as the line holds.
  constexpr std::size_t kShown = 16;
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i]));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  if (bytes.size() > kShown) text += " ...";
  return text;
}

void run_keyboard_test(Window application) {
  dialog_box(application, &g_keyboard_test, true, keyboard_test_proc);
}
