// UTF-8 encoding and decoding of one Unicode character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writes the character's bytes (1 to 4) to out and returns their number.
inline int encode_utf8(char32_t ch, char out[4]) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

inline void append_utf8(std::string& out, char32_t ch) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(encode_utf8(ch, bytes)));
}

// Decodes the character at text[pos] into ch; returns its length in bytes, or
// 0 when the bytes there are not well-formed UTF-8 (cut short, overlong, a
// surrogate, beyond U+10FFFF).
inline std::size_t decode_utf8(std::string_view text, std::size_t pos, char32_t& ch) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, ch = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

// The longest start of text of at most limit bytes that ends between two
// characters: a character is never cut in half. A byte that is not part of
// well-formed UTF-8 counts as a character of its own.
inline std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    char32_t ch = 0;
    const std::size_t length = std::max<std::size_t>(decode_utf8(text, end, ch), 1);
    if (end + length > limit) break;
    end += length;
  }
  return text.substr(0, end);
}
