#include "charset/text_form.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "charset/code_swap.h"
#include "charset/display_map.h"
#include "platform/utf8.h"

namespace {

constexpr char ESCAPE = '\\';

// Codes the text form spells otherwise than the screen shows them, where no
// one-cell character says what the calculator shows.
constexpr AlternativeSpelling WIDE_SPELLINGS[] = {
    {"\u207B\u00B9", 0x11},  // ⁻¹, the inverse, as every TI-85 listing writes it
};

// Other spellings of calculator characters, each read as one code.
constexpr AlternativeSpelling ALTERNATIVE_SPELLINGS[] = {
    {"\u00B9", 0x11},   // ¹, the inverse as the screen shows it
    {"x\u0304", 0xCB},  // x̄ with a combining macron
    {"x\u0305", 0xCB},  // x̄ with a combining overline
    {"y\u0304", 0xCC},  // ȳ spelt with a combining macron
    {"y\u0305", 0xCC},  // ȳ with a combining overline
    {"\u25B6", 0x05},   // ▶ for the conversion arrow ▸
    {"\u03C6", 0xC9},   // φ for ϕ
    {"\u00B5", 0xC3},   // µ, the micro sign, for μ
    {"\u2206", 0xBE},   // ∆, the increment sign, for Δ
    {"\u2126", 0xCA},   // Ω, the ohm sign, for Ω
    {"\u2211", 0xC6},   // ∑, the summation sign, for Σ
    {"\u03F5", 0xC0},   // ϵ for ε
    {"\u2588", 0xD8},   // █, the block cursor as earlier versions wrote it
};

// "\x{HH}": the code in hexadecimal.
std::string escape_of(uint8_t code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x{%02X}", code);
  return escape;
}

const AlternativeSpelling* wide_spelling_of(uint8_t code) {
  for (const AlternativeSpelling& wide : WIDE_SPELLINGS) {
    if (wide.ti85 == code) return &wide;
  }
  return nullptr;
}

// Spellings of more than one character, or other than the screen's, that the
// reader looks for before it takes a character alone: the wide spellings,
// then the alternatives.
template <typename Visit>
bool for_each_spelling_read(Visit visit) {
  for (const AlternativeSpelling& wide : WIDE_SPELLINGS) {
    if (visit(wide)) return true;
  }
  for (const AlternativeSpelling& alternative : ALTERNATIVE_SPELLINGS) {
    if (visit(alternative)) return true;
  }
  return false;
}

std::array<std::string, 256> build_spellings() {
  std::array<std::string, 256> spellings;
  for (int c = 0; c < 256; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    std::string& out = spellings[c];
    if (code == TI_NEWLINE) {
      out = "\n";
      continue;
    }
    if (code == static_cast<uint8_t>(ESCAPE)) {
      out = "\\\\";
      continue;
    }
    if (const AlternativeSpelling* wide = wide_spelling_of(code)) {
      out = wide->utf8;
      continue;
    }
    const uint8_t screen = swap_code(code);
    const char32_t ch = display_char(screen);
    if (ch != REPLACEMENT_CHARACTER && ch != U'\n' && screen_code_for(ch) == screen) {
      append_utf8(out, ch);
    }
    // A character that reads as another code is no spelling of this one.
    const bool read_as_other = !out.empty() && for_each_spelling_read([&](const AlternativeSpelling& other) {
      return other.utf8 == out && other.ti85 != code;
    });
    if (out.empty() || read_as_other) out = escape_of(code);
  }
  return spellings;
}

const std::array<std::string, 256>& spellings() {
  static const std::array<std::string, 256> table = build_spellings();
  return table;
}

bool is_combining_mark(char32_t ch) {
  return ch >= 0x0300 && ch <= 0x036F;
}

// Characters a user counts in a spelling: combining marks belong to the one
// before them.
size_t counted_characters(std::string_view utf8) {
  size_t count = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t ch = 0;
    const size_t length = decode_utf8(utf8, pos, ch);
    if (length == 0) return count + 1;
    if (!is_combining_mark(ch)) ++count;
    pos += length;
  }
  return count;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string code_point_name(char32_t ch) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(ch));
  return name;
}

// True when writing code a's spelling and then b's would read as a spelling
// of its own (such as x then a combining macron).
bool would_join(std::string_view a, std::string_view b) {
  return for_each_spelling_read([&](const AlternativeSpelling& spelling) {
    const std::string_view text = spelling.utf8;
    return text.size() > a.size() && text.starts_with(a) && b.starts_with(text.substr(a.size()));
  });
}

// The codes as text: each code's spelling, or its escape where the spelling
// would join the next one's, or (ascii) where it is not ASCII.
std::string spelt(const uint8_t* ti85, size_t length, bool ascii) {
  const auto& table = spellings();
  std::string out;
  out.reserve(length + length / 2);
  for (size_t i = 0; i < length; ++i) {
    const std::string& spelling = table[ti85[i]];
    const bool escaped =
        ascii ? !std::all_of(spelling.begin(), spelling.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; })
              : i + 1 < length && would_join(spelling, table[ti85[i + 1]]);
    out += escaped ? escape_of(ti85[i]) : spelling;
  }
  return out;
}

}  // namespace

std::span<const AlternativeSpelling> alternative_spellings() {
  return ALTERNATIVE_SPELLINGS;
}

std::string_view text_form_spelling(uint8_t ti85) {
  return spellings()[ti85];
}

std::string text_form_of(const uint8_t* ti85, size_t length) {
  return spelt(ti85, length, false);
}

std::string text_form_in_ascii(const uint8_t* ti85, size_t length) {
  return spelt(ti85, length, true);
}

TextFormReading read_text_form(std::string_view utf8) {
  TextFormReading reading;
  reading.codes.reserve(utf8.size());
  reading.columns.reserve(utf8.size() + 1);
  size_t line = 1;
  size_t column = 1;
  const auto refuse = [&](const std::string& why) {
    reading.codes.clear();
    reading.columns.clear();
    reading.line = line;
    reading.column = column;
    reading.error =
        "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
    return reading;
  };
  // One code, spelt by `characters` characters of the text.
  const auto take = [&](uint8_t code, size_t characters) {
    reading.codes.push_back(code);
    reading.columns.push_back(static_cast<uint32_t>(column));
    column += characters;
  };
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char c = utf8[pos];
    if (c == '\n' || (c == '\r' && pos + 1 < utf8.size() && utf8[pos + 1] == '\n')) {
      take(TI_NEWLINE, 0);
      pos += c == '\r' ? 2 : 1;
      ++line;
      column = 1;
      continue;
    }
    if (c == ESCAPE) {
      if (utf8.substr(pos, 2) == "\\\\") {
        take(static_cast<uint8_t>(ESCAPE), 2);
        pos += 2;
        continue;
      }
      const std::string_view escape = utf8.substr(pos, 6);
      const int high = escape.size() == 6 ? hex_value(escape[3]) : -1;
      const int low = escape.size() == 6 ? hex_value(escape[4]) : -1;
      if (escape.size() < 6 || escape.substr(0, 3) != "\\x{" || escape[5] != '}' || high < 0 ||
          low < 0) {
        return refuse("a backslash starts \\x{HH} or \\\\");
      }
      take(static_cast<uint8_t>(high * 16 + low), 6);
      pos += 6;
      continue;
    }
    const std::string_view rest = utf8.substr(pos);
    const AlternativeSpelling* found = nullptr;
    for_each_spelling_read([&](const AlternativeSpelling& spelling) {
      if (rest.starts_with(spelling.utf8)) found = &spelling;
      return found != nullptr;
    });
    if (found) {
      take(found->ti85, counted_characters(found->utf8));
      pos += found->utf8.size();
      continue;
    }
    char32_t ch = 0;
    const size_t length = decode_utf8(utf8, pos, ch);
    if (length == 0) return refuse("not UTF-8");
    const int screen = ch == U'\n' ? -1 : screen_code_for(ch);
    if (screen < 0) return refuse("character " + code_point_name(ch) + " has no TI-85 code");
    take(swap_code(static_cast<uint8_t>(screen)), 1);
    pos += length;
  }
  reading.columns.push_back(static_cast<uint32_t>(column));
  return reading;
}
