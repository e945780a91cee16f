// What the bytes 0x80 to 0xFF are in the user's locale (LC_ALL, LC_CTYPE,
// LANG), for reading keys and for writing cells: outside UTF-8 a terminal
// sends a typed character as one such byte, stock xterm sends Meta (Alt) so
// too, and a cell shows such a character as its byte.
#pragma once

#include <array>

struct LocaleBytes {
  bool utf8 = true;
  // The printable character of each byte 0x80..0xFF (0: none; outside UTF-8).
  std::array<char32_t, 128> characters{};
};

// Reads the locale of the environment; the process's own locale is left as
// it was. A locale that is not installed counts as UTF-8 when its name says
// so (the terminal most likely is), otherwise as ASCII, as the C library
// would take it.
LocaleBytes locale_bytes();

// The byte that shows ch in the locale (printable ASCII as itself, the C1
// bytes 0x80..0x9F never: a terminal may take them for controls); -1 where
// it has none.
int locale_byte(const LocaleBytes& locale, char32_t ch);
