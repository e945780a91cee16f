// The PC's own code page 437 as Unicode: the terminal's display map until the
// program supplies its own.
#pragma once

extern const char32_t CP437_DISPLAY_MAP[256];
