// Builders of token-form program bytes, for tests and for the example
// programs: a variable name, a number, a string, a label; joined with +.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TokenBytes = std::vector<std::uint8_t>;

TokenBytes operator+(TokenBytes a, const TokenBytes& b);

TokenBytes name(const std::string& text);      // a variable name: 32h + length, the letters
TokenBytes number(const std::string& digits);  // 44h, the digits, 00h
TokenBytes string(const std::string& text);    // 2Dh, the text, 00h
TokenBytes token(std::uint8_t byte);           // one token byte
// Lbl (E0h) or Goto (E1h, with its two zero bytes) and the label's name.
TokenBytes label(std::uint8_t command, const std::string& text);
