// The character set the terminal is expected to take: the user's locale's
// (LC_ALL, LC_CTYPE, LANG), found without setting the program's own locale.
#pragma once

#include <array>

struct LocaleCharset {
  bool utf8 = true;
  // Not UTF-8: the character of each byte 0xA0..0xFF in a charset of one
  // byte a character (ISO 8859-1's 0xE9 is é); 0 where the byte is none, and
  // throughout for ASCII and for charsets of several bytes a character.
  std::array<char32_t, 0x60> upper{};
};

// The environment's. A locale that is not installed counts as UTF-8 when
// its name says so (the terminal most likely is), otherwise as ASCII, as the
// C library would take it.
LocaleCharset locale_charset();

// The byte of ch in the charset (printable ASCII as itself); -1 where it has
// none.
int locale_byte(const LocaleCharset& charset, char32_t ch);
