// Feeds arbitrary token streams to the detokenizer, with a full-size text
// buffer and with a small one to exercise the capacity limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ti85file/detokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly sized copy, so that a read past the end is caught.
  std::vector<uint8_t> input(data, data + size);
  std::vector<uint8_t> out(32767);
  bool overflow = false;
  const size_t length =
      detokenize(input.data(), input.data() + input.size(), out.data(), out.size(), &overflow);
  if (length > out.size()) std::abort();

  const size_t capacity = size > 0 ? data[0] : 0;
  std::vector<uint8_t> small(capacity);
  bool small_overflow = false;
  const size_t small_length = detokenize(input.data(), input.data() + input.size(), small.data(),
                                         capacity, &small_overflow);
  // A cut text is the beginning of the whole one.
  if (small_length > capacity) std::abort();
  if (!overflow && small_length > 0 && std::memcmp(small.data(), out.data(), small_length) != 0) {
    std::abort();
  }
  if (!overflow && !small_overflow && small_length != length) std::abort();
  return 0;
}
