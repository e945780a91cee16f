// Any bytes read as a text file: the window's text stays within the limit,
// holds no NUL byte, and when it is not cut it is every other byte, with the
// CR of each CR LF pair taken out. Written back with the line ends it was
// read with, a whole file of one kind of line end comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text_conversion/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t limit = 1 + data[0] % 64;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const TextFile file = text_of_bytes(bytes, false, limit);
  if (file.text.size() > limit || file.text.find('\0') != std::string::npos) std::abort();
  std::size_t kept = 0, nul = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') {
      ++nul;
    } else if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      ++kept;
    }
  }
  if (!file.cut) {
    if (file.nul_bytes != nul) std::abort();
    if (kept == 0 ? file.text != "\n" : file.text.size() != kept) std::abort();
    if (kept > 0 && nul == 0 && !file.mixed_line_ends &&
        text_file_bytes(file.text, file.line_ends) != bytes)
      std::abort();
  }
  return 0;
}
