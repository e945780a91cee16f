#include "ti85file/testing/token_items.h"

TokenBytes operator+(TokenBytes a, const TokenBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TokenBytes name(const std::string& text) {
  TokenBytes item{static_cast<std::uint8_t>(0x32 + text.size())};
  item.insert(item.end(), text.begin(), text.end());
  return item;
}

TokenBytes number(const std::string& digits) {
  TokenBytes item{0x44};
  item.insert(item.end(), digits.begin(), digits.end());
  item.push_back(0x00);
  return item;
}

TokenBytes string(const std::string& text) {
  TokenBytes item{0x2D};
  item.insert(item.end(), text.begin(), text.end());
  item.push_back(0x00);
  return item;
}

TokenBytes token(std::uint8_t byte) { return {byte}; }

TokenBytes label(std::uint8_t command, const std::string& text) {
  TokenBytes item{command};
  if (command == 0xE1) item.insert(item.end(), {0x00, 0x00});
  item.push_back(0xFF);
  item.insert(item.end(), text.begin(), text.end());
  item.push_back(0x00);
  return item;
}
