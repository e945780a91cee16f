#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Token texts of the calculator's token form, in TI-85 character codes.

// A one-byte token as listed: its byte and its text.
struct OneByteToken {
  uint8_t byte;
  const char* text;
};

constexpr size_t ONE_BYTE_TOKEN_COUNT = 239;
constexpr size_t TWO_BYTE_TOKEN_COUNT = 53;
constexpr size_t TOKEN_TEXT_MAX = 8;

// Class byte: bit 7 "space before" (the text begins with a letter), bit 6
// "space after" (it ends with a letter or digit), bits 0-3 the text's length.
constexpr uint8_t TOKEN_SPACE_BEFORE = 0x80;
constexpr uint8_t TOKEN_SPACE_AFTER = 0x40;
constexpr uint8_t TOKEN_LENGTH_MASK = 0x0F;

// A token's text with its class byte; class_byte 0 means no token.
struct TokenText {
  uint8_t class_byte;
  char text[TOKEN_TEXT_MAX];  // not terminated when it is 8 long
};

extern const std::array<OneByteToken, ONE_BYTE_TOKEN_COUNT> ONE_BYTE_TOKENS;
// Indexed by the byte that follows the prefix 0x3D.
extern const std::array<const char*, TWO_BYTE_TOKEN_COUNT> TWO_BYTE_TOKENS;

// Indexed by the token byte; the special bytes and 0x00 have class byte 0.
extern const std::array<TokenText, 256> ONE_BYTE_TOKEN_TABLE;
extern const std::array<TokenText, TWO_BYTE_TOKEN_COUNT> TWO_BYTE_TOKEN_TABLE;

constexpr size_t token_length(const TokenText& token) {
  return token.class_byte & TOKEN_LENGTH_MASK;
}

// A token as its text is looked up, for turning text back into tokens: the
// text and the bytes that stand for it.
struct TokenSpelling {
  TokenText text;
  uint8_t bytes[2];  // one-byte tokens {byte, 0}; two-byte tokens {0x3D, index}
  uint8_t byte_count;
};

// Every token whose text begins with first, the longest texts first.
std::span<const TokenSpelling> token_spellings_from(uint8_t first);
