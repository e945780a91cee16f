#include "link/screen_picture.h"

#include <array>
#include <string>

#include "platform/ascii_case.h"

namespace {

constexpr int ROW_BYTES = TI_SCREEN_WIDTH / 8;

// PNG's numbers and zlib's closing checksum are stored high byte first.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The table for the bit-reversed CRC-32 that PNG uses, which shifts towards the low bit.
std::array<std::uint32_t, 256> crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t count) {
  static const std::array<std::uint32_t, 256> table = crc_table();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    // Reducing at each step keeps both sums below 65536, so they pack into one 32-bit value.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the start is marked after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool screen_dot(const std::uint8_t picture[TI_SCREEN_BYTES], int x, int y) {
  // Dot x = 10, y = 1 is in byte 1 * 16 + 1 = 17 under mask 0x80 >> 2 = 0x20.
  return (picture[y * ROW_BYTES + x / 8] & (0x80 >> (x % 8))) != 0;
}

namespace {

std::vector<std::uint8_t> screen_pbm(const std::uint8_t picture[TI_SCREEN_BYTES]) {
  const std::string header = "P4\n128 64\n";
  std::vector<std::uint8_t> out(header.begin(), header.end());
  // PBM's set bit is black, as the calculator's is.
  out.insert(out.end(), picture, picture + TI_SCREEN_BYTES);
  return out;
}

std::vector<std::uint8_t> screen_png(const std::uint8_t picture[TI_SCREEN_BYTES]) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put_be32(header, TI_SCREEN_WIDTH);
  put_be32(header, TI_SCREEN_HEIGHT);
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit greyscale, no interlace
  put_chunk(out, "IHDR", header);

  // Rows with filter byte 0; greyscale 1 is white, so the bits are inverted.
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < TI_SCREEN_HEIGHT; ++y) {
    raw.push_back(0);
    for (int x = 0; x < ROW_BYTES; ++x) raw.push_back(static_cast<std::uint8_t>(~picture[y * ROW_BYTES + x]));
  }
  // A zlib stream of one stored block (the whole image is 1,088 bytes).
  std::vector<std::uint8_t> stream = {0x78, 0x01, 0x01};
  // 64 rows of 17 bytes make 1088, or 0x0440. A stored block wants it low byte first and then its
  // complement: 40 04 BF FB.
  const std::uint16_t length = static_cast<std::uint16_t>(raw.size());
  stream.insert(stream.end(), {static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8),
                               static_cast<std::uint8_t>(~length & 0xFF),
                               static_cast<std::uint8_t>((~length >> 8) & 0xFF)});
  stream.insert(stream.end(), raw.begin(), raw.end());
  // Taken over the raw rows, not over the block header before them.
  put_be32(stream, adler32(raw));
  put_chunk(out, "IDAT", stream);
  put_chunk(out, "IEND", {});
  return out;
}

bool ends_in(std::string_view path, std::string_view extension) {
  return path.size() >= extension.size() &&
         equal_ignoring_case(path.substr(path.size() - extension.size()), extension);
}

}  // namespace

bool screen_file_name_known(std::string_view path) {
  return ends_in(path, ".png") || ends_in(path, ".pbm");
}

std::vector<std::uint8_t> screen_file_bytes(std::string_view path,
                                            const std::uint8_t picture[TI_SCREEN_BYTES]) {
  return ends_in(path, ".png") ? screen_png(picture) : screen_pbm(picture);
}
