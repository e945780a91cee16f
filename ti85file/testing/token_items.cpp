#include "ti85file/testing/token_items.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The lead bytes, the text, the closing bytes. Sized once and then written:
// growing a short vector of bytes makes GCC 12 at -O3 report a false
// -Warray-bounds.
TokenBytes item_of(std::initializer_list<std::uint8_t> lead, const std::string& text,
                   std::initializer_list<std::uint8_t> close) {
  TokenBytes item(lead.size() + text.size() + close.size());
  auto at = std::copy(lead.begin(), lead.end(), item.begin());
  at = std::copy(text.begin(), text.end(), at);
  std::copy(close.begin(), close.end(), at);
  return item;
}

}  // namespace

TokenBytes operator+(TokenBytes a, const TokenBytes& b) {
  TokenBytes joined(a.size() + b.size());
  std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), joined.begin()));
  return joined;
}

TokenBytes name(const std::string& text) {
  return item_of({static_cast<std::uint8_t>(0x32 + text.size())}, text, {});
}

TokenBytes number(const std::string& digits) {
  return item_of({0x44}, digits, {0x00});
}

TokenBytes string(const std::string& text) {
  return item_of({0x2D}, text, {0x00});
}

TokenBytes token(std::uint8_t byte) {
  return TokenBytes(1, byte);
}

TokenBytes label(std::uint8_t command, const std::string& text) {
  if (command == 0xE1) return item_of({command, 0x00, 0x00, 0xFF}, text, {0x00});
  return item_of({command, 0xFF}, text, {0x00});
}
