/*
 * Encodes the text as base64, so that no byte of it can end the control sequence early, then wraps
 * it in the introducer and terminator.
 */
#include "platform/term/clipboard_sequence.h"

std::string base64(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    // The cast keeps bytes from 0x80 up from sign-extending over the first byte's bits.
    if (left > 1) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) value |= static_cast<unsigned char>(bytes[i + 2]);
    out += DIGITS[(value >> 18) & 63];
    out += DIGITS[(value >> 12) & 63];
    // Padding replaces missing bytes: "A" alone gives "QQ==".
    out += left > 1 ? DIGITS[(value >> 6) & 63] : '=';
    out += left > 2 ? DIGITS[value & 63] : '=';
  }
  return out;
}

std::string clipboard_sequence(std::string_view utf8) {
  // "c": the clipboard selection; BEL ends it (older tmux and screen know
  // no other ending).
  return "\x1b]52;c;" + base64(utf8) + "\x07";
}
