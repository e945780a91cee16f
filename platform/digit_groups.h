// Numbers as messages show them: digits in groups of three ("32,001").
#pragma once

#include <cstdint>
#include <string>

inline std::string with_commas(std::uintmax_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}
