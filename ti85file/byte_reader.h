#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Bounds-checked little-endian reads over a byte span: an offset that reaches
// past the end gives no value instead of touching memory beyond the span.

inline std::optional<uint8_t> read_u8(std::span<const uint8_t> bytes, size_t offset) {
  if (offset >= bytes.size()) return std::nullopt;
  return bytes[offset];
}

inline std::optional<uint16_t> read_le16(std::span<const uint8_t> bytes, size_t offset) {
  if (offset >= bytes.size() || bytes.size() - offset < 2) return std::nullopt;
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline void write_le16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>(value >> 8);
}
