#include "ti85file/detokenizer.h"

#include <cstring>

#include "ti85file/token_tables.h"

namespace {

// Bounded output: once a byte does not fit, nothing more is written.
struct TextOutput {
  uint8_t* next;
  uint8_t* limit;
  bool full;

  void put(uint8_t byte) {
    if (next == limit) {
      full = true;
      return;
    }
    *next++ = byte;
  }

  void put(const void* bytes, size_t count) {
    const size_t room = static_cast<size_t>(limit - next);
    if (count > room) {
      count = room;
      full = true;
    }
    if (count == 0) return;
    std::memcpy(next, bytes, count);
    next += count;
  }

  // Token texts are stored in zero-padded 8-byte slots: with room for a whole
  // slot, one fixed-size copy is cheaper than a copy of the text's own length,
  // and the bytes past the text stay zero for callers that look for the end.
  void put(const TokenText& token) {
    const size_t length = token_length(token);
    if (static_cast<size_t>(limit - next) >= TOKEN_TEXT_MAX) {
      std::memcpy(next, token.text, TOKEN_TEXT_MAX);
      next += length;
    } else {
      put(token.text, length);
    }
  }
};

// Copies the bytes up to the next 0x00 (or the end), and consumes the 0x00.
const uint8_t* copy_to_zero(const uint8_t* p, const uint8_t* end, TextOutput& out) {
  if (p == end) return end;
  const void* zero = std::memchr(p, 0, static_cast<size_t>(end - p));
  const uint8_t* stop = zero != nullptr ? static_cast<const uint8_t*>(zero) : end;
  out.put(p, static_cast<size_t>(stop - p));
  return stop == end ? end : stop + 1;
}

const uint8_t* copy_counted(const uint8_t* p, const uint8_t* end, size_t count, TextOutput& out) {
  const size_t available = static_cast<size_t>(end - p);
  if (count > available) count = available;
  out.put(p, count);
  return p + count;
}

}  // namespace

size_t detokenize(const uint8_t* start, const uint8_t* end, uint8_t* out, size_t capacity,
                  bool* overflow) {
  TextOutput text{out, out + capacity, false};
  bool pending_space = false;
  bool conversion = false;
  const uint8_t* p = start;

  while (p < end && !text.full) {
    const uint8_t b = *p++;
    if (b == TOKEN_NUMBER) {
      if (pending_space) text.put(' ');
      pending_space = false;
      p = copy_to_zero(p, end, text);
    } else if (b == TOKEN_STRING) {
      pending_space = false;
      text.put('"');
      p = copy_to_zero(p, end, text);
      text.put('"');
    } else if (b >= TOKEN_SHORT_NAME_FIRST && b <= TOKEN_SHORT_NAME_LAST) {
      if (pending_space) text.put(' ');
      pending_space = true;
      p = copy_counted(p, end, static_cast<size_t>(b - (TOKEN_SHORT_NAME_FIRST - 1)), text);
      if (conversion) {
        text.put(TI_CONVERSION_ARROW);
        conversion = false;
        pending_space = false;
      }
    } else if (b == TOKEN_TWO_BYTE_PREFIX) {
      if (p == end) break;
      const uint8_t index = *p++;
      // Indices without a text write nothing and leave the flag alone.
      if (index >= TWO_BYTE_TOKEN_COUNT) continue;
      if (pending_space) text.put(' ');
      pending_space = true;
      text.put(TWO_BYTE_TOKEN_TABLE[index]);
    } else if (b == TOKEN_NAME_WITH_LENGTH || b == TOKEN_LIST_NAME || b == TOKEN_MATRIX_NAME) {
      if (pending_space) text.put(' ');
      pending_space = true;
      if (p == end) break;
      const size_t count = *p++;
      p = copy_counted(p, end, count, text);
    } else if (b == TOKEN_RAW_TEXT) {
      p = copy_to_zero(p, end, text);
    } else if (b == TOKEN_CONVERSION) {
      conversion = true;
      text.put(' ');
      pending_space = false;
    } else {
      const TokenText& token = ONE_BYTE_TOKEN_TABLE[b];
      if (token.class_byte == 0) continue;  // 0x00 has no token
      if ((token.class_byte & TOKEN_SPACE_BEFORE) != 0 && pending_space) text.put(' ');
      pending_space = (token.class_byte & TOKEN_SPACE_AFTER) != 0;
      text.put(token);
      if (b == TOKEN_LABEL || b == TOKEN_GOTO) {
        if (b == TOKEN_GOTO) p += (end - p < 2) ? (end - p) : 2;
        if (p < end && *p == TOKEN_RAW_TEXT) ++p;
        p = copy_to_zero(p, end, text);
      }
    }
  }

  if (overflow != nullptr) *overflow = text.full;
  return static_cast<size_t>(text.next - out);
}
