#pragma once

#include <cstddef>
#include <cstdint>

// Turns a program in the calculator's token form into text in TI-85 character
// codes, deciding where spaces go so that adjacent names, numbers and words do
// not run together. One pass, no allocation.
//
// [start, end) are the program bytes; out receives at most capacity bytes and
// no terminating zero. Returns the number of bytes written. An item whose
// header says it continues past end is cut at end; nothing beyond end is read.
// When the text does not fit, writing stops at capacity and *overflow (when
// given) is set to true; otherwise it is set to false.
size_t detokenize(const uint8_t* start, const uint8_t* end, uint8_t* out, size_t capacity,
                  bool* overflow = nullptr);

// Bytes of the token form with a meaning of their own.
constexpr uint8_t TOKEN_STRING = 0x2D;
constexpr uint8_t TOKEN_NAME_WITH_LENGTH = 0x32;
constexpr uint8_t TOKEN_SHORT_NAME_FIRST = 0x33;
constexpr uint8_t TOKEN_SHORT_NAME_LAST = 0x3A;
constexpr uint8_t TOKEN_LIST_NAME = 0x3B;
constexpr uint8_t TOKEN_MATRIX_NAME = 0x3C;
constexpr uint8_t TOKEN_TWO_BYTE_PREFIX = 0x3D;
constexpr uint8_t TOKEN_CONVERSION = 0x3E;
constexpr uint8_t TOKEN_NUMBER = 0x44;
constexpr uint8_t TOKEN_LABEL = 0xE0;
constexpr uint8_t TOKEN_GOTO = 0xE1;
constexpr uint8_t TOKEN_RAW_TEXT = 0xFF;
// The conversion arrow written after a short name that follows 0x3E.
constexpr uint8_t TI_CONVERSION_ARROW = 0x05;
