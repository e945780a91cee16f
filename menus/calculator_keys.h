// The keys every edit box turns into one calculator character; the kit asks
// through KitHooks::calculator_key.
#pragma once

// The screen code the key inserts, or -1 when it is not a calculator key.
int calculator_key_code(int key, int modifiers);
