#include "platform/term/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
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

LocaleCharset locale_charset() {
  LocaleCharset charset;
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (!locale) {
    charset.utf8 = name_says_utf8(ctype_name());
    return charset;
  }
  const char* codeset = nl_langinfo_l(CODESET, locale);
  charset.utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
  if (!charset.utf8) {
    const locale_t before = uselocale(locale);
    if (MB_CUR_MAX == 1) {
      for (std::size_t i = 0; i < charset.upper.size(); ++i) {
        const char byte = static_cast<char>(0xA0 + i);
        std::mbstate_t state{};
        wchar_t wide = 0;
        if (std::mbrtowc(&wide, &byte, 1, &state) == 1 && wide >= 0xA0)
          charset.upper[i] = static_cast<char32_t>(wide);
      }
    }
    uselocale(before);
  }
  freelocale(locale);
  return charset;
}

int locale_byte(const LocaleCharset& charset, char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
  if (ch < 0xA0) return -1;
  for (std::size_t i = 0; i < charset.upper.size(); ++i) {
    if (charset.upper[i] == ch) return static_cast<int>(0xA0 + i);
  }
  return -1;
}
