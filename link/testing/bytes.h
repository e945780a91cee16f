// Byte strings of link tests: packets and images, built little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Low byte first, so 0x0187 becomes 87 01; bits above the lowest sixteen are dropped.
inline void append_le16(Bytes& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Adds bytes modulo 65536, with to exclusive; the defaults cover the whole string.
inline std::uint16_t sum_of(const Bytes& bytes, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::uint16_t sum = 0;
  for (std::size_t i = from; i < bytes.size() && i < to; ++i)
    sum = static_cast<std::uint16_t>(sum + bytes[i]);
  return sum;
}
