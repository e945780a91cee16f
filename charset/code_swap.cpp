/*
 * Converts a buffer between TI-85 and screen codes; a second pass restores it.
 */
#include "charset/code_swap.h"

void swap_codes(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = CODE_SWAP_TABLE[bytes[i]];
}
