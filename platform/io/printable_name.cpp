#include "platform/io/printable_name.h"

#include "platform/utf8.h"

namespace {

void append_escape(std::string& out, unsigned char byte) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  out += "\\x";
  out += HEX[byte >> 4];
  out += HEX[byte & 0x0F];
}

// Length of the valid UTF-8 sequence at the start of text, 0 when none.
std::size_t sequence_length(std::string_view text) {
  char32_t ignored = 0;
  return decode_utf8(text, 0, ignored);
}

}  // namespace

std::string printable_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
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
      for (std::size_t i = 0; i < count; ++i) append_escape(out, static_cast<unsigned char>(name[i]));
      name.remove_prefix(count);
    } else {
      out.append(name.substr(0, length));
      name.remove_prefix(length);
    }
  }
  return out;
}
