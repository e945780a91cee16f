// The keys every edit box turns into one calculator character; the kit asks
// through KitHooks::calculator_key.
#pragma once

// The screen code the key inserts, or -1 when it is not a calculator key.
int calculator_key_code(int key, int modifiers);

// After the calculator prefix key: the same letter or digit as the
// Shift+Ctrl or Shift+Alt key. The letter alone is the Shift+Ctrl key, with
// Shift (a capital) or Alt the Shift+Alt one; a key that only one of the two
// tables has gives that table's character. The screen code, or -1.
int prefixed_calculator_key_code(int key, int modifiers);
