// Help, Keyboard Test: a dialog that shows what the terminal sends for each
// key pressed, whether Shift+Ctrl keys arrive as such, and the ways in for
// calculator characters where they do not.
#pragma once

#include "platform/kit/basic_types.h"

void run_keyboard_test(Window application);

// What the dialog shows for a key: its name and the bytes in hexadecimal.
std::string keyboard_test_key_name(int key, int modifiers);
std::string keyboard_test_bytes(const std::string& bytes);
