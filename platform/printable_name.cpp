#include "platform/printable_name.h"

#include <cstdint>

namespace {

void append_escape(std::string& out, unsigned char byte) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  out += "\\x";
  out += HEX[byte >> 4];
  out += HEX[byte & 0x0F];
}

// Length of the valid UTF-8 sequence at the start of text, 0 when none.
std::size_t sequence_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string printable_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
    // Doubled so that a name holding the four characters \x1B cannot be mistaken for an escaped
    // ESC byte.
    if (byte == '\\') {
      out += "\\\\";
      name.remove_prefix(1);
    } else if (byte < 0x20 || byte == 0x7F) {
      append_escape(out, byte);
      name.remove_prefix(1);
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
      name.remove_prefix(1);
    } else if (const std::size_t length = sequence_length(name);
               length == 0 || (byte == 0xC2 && static_cast<unsigned char>(name[1]) < 0xA0)) {
      // Not UTF-8, or a C1 control (U+0080 to U+009F: CSI, OSC, ...).
      const std::size_t count = length == 0 ? 1 : length;
      // A stray byte goes alone, so decoding resumes at the next one.
      for (std::size_t i = 0; i < count; ++i) append_escape(out, static_cast<unsigned char>(name[i]));
      name.remove_prefix(count);
    } else {
      out.append(name.substr(0, length));
      name.remove_prefix(length);
    }
  }
  return out;
}
