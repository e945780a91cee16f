#include "text_conversion/text_file.h"

#include <unistd.h>

namespace {

// Enough to fill a window several times over, whatever the line ends; a
// larger file is cut in any case.
constexpr std::size_t kReadLimit = 1 << 20;

// The length of a well-formed UTF-8 sequence at bytes[pos], 0 if there is none.
std::size_t utf8_length(const std::string& bytes, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (bytes.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// True when text reads as something other than text: a good part of it
// (one byte in eight, and at least 16 bytes) is not UTF-8.
bool looks_binary(const std::string& bytes) {
  std::size_t invalid = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t length = utf8_length(bytes, pos);
    if (length == 0) {
      ++invalid;
      ++pos;
    } else {
      pos += length;
    }
  }
  return invalid >= 16 && invalid * 8 >= bytes.size();
}

}  // namespace

TextFile read_text_file(const std::string& path, std::size_t limit) {
  TextFile file;
  FileIdentity identity;
  const int fd = open_regular_file(path, &file.fault, &identity);
  if (fd < 0) return file;
  std::string bytes;
  bool more = false;
  if (!read_at_most(fd, kReadLimit, &bytes, &more)) {
    ::close(fd);
    file.fault = OpenFault::OTHER;
    return file;
  }
  ::close(fd);
  TextFile text = text_of_bytes(bytes, more, limit);
  text.file_size = static_cast<std::uintmax_t>(identity.size);
  text.identity = identity;
  return text;
}

TextFile text_of_bytes(const std::string& bytes, bool more, std::size_t limit) {
  TextFile file;
  file.file_size = bytes.size();
  file.binary = looks_binary(bytes);
  file.text.reserve(std::min(bytes.size(), limit));
  bool seen_lf = false, seen_cr_lf = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    const bool cr_lf = i > 0 && bytes[i - 1] == '\r';
    if (!seen_lf && !seen_cr_lf) file.line_ends = cr_lf ? LineEnds::CR_LF : LineEnds::LF;
    (cr_lf ? seen_cr_lf : seen_lf) = true;
  }
  file.mixed_line_ends = seen_lf && seen_cr_lf;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      ++file.nul_bytes;
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (file.text.size() == limit) {
      file.cut = true;
      break;
    }
    file.text += c;
  }
  if (more) file.cut = true;
  if (file.text.empty() && !file.cut) file.text = "\n";
  return file;
}

const char* line_ends_name(LineEnds ends) {
  return ends == LineEnds::CR_LF ? "CR LF" : "LF";
}

std::string text_file_bytes(std::string_view text, LineEnds ends) {
  if (ends == LineEnds::LF) return std::string(text);
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}
