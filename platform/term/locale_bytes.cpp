#include "platform/term/locale_bytes.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>

namespace {

// The locale name that decides LC_CTYPE.
std::string_view ctype_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

// "en_US.UTF-8", "de_DE.utf8@euro": the charset part names UTF-8.
bool name_says_utf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view charset = name.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  std::string folded;
  for (char c : charset) {
    if (c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded == "utf8";
}

}  // namespace

LocaleBytes locale_bytes() {
  LocaleBytes bytes;
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (!locale) {
    bytes.utf8 = name_says_utf8(ctype_name());
    return bytes;
  }
  const char* codeset = nl_langinfo_l(CODESET, locale);
  bytes.utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  // wchar_t holds Unicode where __STDC_ISO_10646__ says so (glibc, musl).
#ifdef __STDC_ISO_10646__
  if (!bytes.utf8) {
    const locale_t before = uselocale(locale);
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char byte = static_cast<char>(b);
      std::mbstate_t state{};
      wchar_t wide = 0;
      if (std::mbrtowc(&wide, &byte, 1, &state) == 1 && std::iswprint(static_cast<wint_t>(wide)))
        bytes.characters[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(wide);
    }
    uselocale(before);
  }
#endif
  freelocale(locale);
  return bytes;
}

int locale_byte(const LocaleBytes& locale, char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
  if (ch < 0xA0) return -1;
  for (int b = 0xA0; b <= 0xFF; ++b) {
    if (locale.characters[static_cast<std::size_t>(b - 0x80)] == ch) return b;
  }
  return -1;
}
