#include "app/keyboard_test_dialog.h"

#include <cstdio>
#include <string>

#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kFirstRow = 1;

// clang-format off
DialogTemplate g_keyboard_test{
    "KeyboardTest", "Keyboard Test", DIALOG_CENTRED, {64, 17},
    {control_slot(TEXT, "Press any key to see what the terminal sends for it.", 0,
                  {2, kFirstRow}, {58, 1}),
     control_slot(TEXT, "Key:", 0, {2, kFirstRow + 2}, {6, 1}),
     control_slot(TEXT, "(none yet)", ID_KEYNAME, {10, kFirstRow + 2}, {50, 1}),
     control_slot(TEXT, "Bytes:", 0, {2, kFirstRow + 3}, {6, 1}),
     control_slot(TEXT, "", ID_KEYBYTES, {10, kFirstRow + 3}, {50, 1}),
     control_slot(TEXT, "Shift+Ctrl: press Shift+Ctrl+A to see how it arrives.", ID_SHIFTCTRL,
                  {2, kFirstRow + 5}, {58, 2}),
     control_slot(TEXT,
                  "Where Shift+Ctrl or Shift+Alt keys do not arrive: Ctrl+K,\n"
                  "then the same key (with Shift for the Shift+Alt one). No\n"
                  "Alt key: Esc, then the key. Or F9, Special Characters.",
                  0, {2, kFirstRow + 8}, {58, 3}),
     control_slot(TEXT, "Esc twice ends the test.", 0, {2, kFirstRow + 12}, {30, 1}),
     control_slot(BUTTON, "  Close ", ID_OK, {48, kFirstRow + 12}, {8, 1})}};
// clang-format on

struct TestState {
  bool esc_pressed = false;  // the last key was Esc: one more ends the test
};
TestState g_state;

// Shift+Ctrl with a letter arrives distinctly, or as the plain control byte
// that Ctrl with the letter also sends (the terminal drops the Shift).
void judge_shift_ctrl(Window dialog, int key, int modifiers, const std::string& bytes) {
  if (key < 'A' || key > 'Z') return;
  char text[160];
  if (modifiers == (MOD_SHIFT | MOD_CTRL)) {
    std::snprintf(text, sizeof text,
                  "Shift+Ctrl+%c arrived as such: this terminal sends\n"
                  "Shift+Ctrl keys distinctly.",
                  key);
  } else if (modifiers == MOD_CTRL && bytes.size() == 1) {
    std::snprintf(text, sizeof text,
                  "Ctrl+%c arrived as the plain byte %02X. If Shift was held,\n"
                  "this terminal drops it: use Ctrl+K, then the letter.",
                  key, static_cast<unsigned char>(bytes[0]));
  } else {
    return;
  }
  set_control_text(dialog, ID_SHIFTCTRL, text);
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
