#include "platform/term/locale_bytes.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

LocaleBytes locale_bytes() {
  LocaleBytes bytes;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  // A locale that is not installed leaves the C locale: ASCII.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  bytes.utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  // wchar_t holds Unicode where __STDC_ISO_10646__ says so (glibc, musl).
#ifdef __STDC_ISO_10646__
  if (!bytes.utf8) {
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char byte = static_cast<char>(b);
      std::mbstate_t state{};
      wchar_t wide = 0;
      if (std::mbrtowc(&wide, &byte, 1, &state) == 1 && std::iswprint(static_cast<wint_t>(wide)))
        bytes.characters[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(wide);
    }
  }
#endif
  std::setlocale(LC_CTYPE, saved.c_str());
  return bytes;
}
