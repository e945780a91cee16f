// What the bytes 0x80 to 0xFF are in the user's locale (LC_ALL, LC_CTYPE,
// LANG), for reading keys: outside UTF-8 a terminal sends a typed character
// as one such byte, and stock xterm sends Meta (Alt) so too.
#pragma once

#include <array>

struct LocaleBytes {
  bool utf8 = true;
  // The printable character of each byte 0x80..0xFF (0: none; outside UTF-8).
  std::array<char32_t, 128> characters{};
};

// Reads the locale of the environment; the process's own locale is left as
// it was.
LocaleBytes locale_bytes();
