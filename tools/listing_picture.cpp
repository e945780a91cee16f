// listing_picture: draws a captured printer byte stream (Epson 8-dot graphics
// or HP PCL raster, as VORNAK prints listings) as a PBM picture, so a listing
// can be looked at without a printer.
//
//   listing_picture [--epson | --pcl] [--plain] INPUT [OUTPUT]
//
// INPUT or OUTPUT "-" (or OUTPUT left out) is standard input or output. The
// printer language is found from the stream unless given. --plain writes P1
// (text) instead of P4 (binary).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "print/printer_picture.h"

namespace {

constexpr std::size_t MAX_INPUT = 64 * 1024 * 1024;

int usage() {
  std::fputs("usage: listing_picture [--epson | --pcl] [--plain] INPUT [OUTPUT]\n", stderr);
  return 2;
}

bool read_all(const char* name, std::vector<std::uint8_t>& bytes) {
  const bool standard = std::strcmp(name, "-") == 0;
  std::FILE* file = standard ? stdin : std::fopen(name, "rb");
  if (file == nullptr) return false;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > MAX_INPUT) break;
  }
  const bool ok = !std::ferror(file) && bytes.size() <= MAX_INPUT;
  if (!standard) std::fclose(file);
  return ok;
}

bool write_all(const char* name, const std::string& text) {
  const bool standard = name == nullptr || std::strcmp(name, "-") == 0;
  std::FILE* file = standard ? stdout : std::fopen(name, "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = (standard ? std::fflush(file) : std::fclose(file)) == 0 && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  int language = -1;  // -1: from the stream
  std::vector<const char*> names;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strcmp(argument, "--plain") == 0) {
      plain = true;
    } else if (std::strcmp(argument, "--epson") == 0) {
      language = static_cast<int>(PrinterLanguage::EPSON);
    } else if (std::strcmp(argument, "--pcl") == 0) {
      language = static_cast<int>(PrinterLanguage::PCL);
    } else if (argument[0] == '-' && argument[1] != 0) {
      return usage();
    } else {
      names.push_back(argument);
    }
  }
  if (names.empty() || names.size() > 2) return usage();

  std::vector<std::uint8_t> bytes;
  if (!read_all(names[0], bytes)) {
    std::fprintf(stderr, "listing_picture: cannot read %s: %s\n", names[0], std::strerror(errno));
    return 1;
  }
  const PrinterLanguage chosen =
      language < 0 ? printer_stream_language(bytes) : static_cast<PrinterLanguage>(language);
  const PrinterPicture picture = decode_printer_stream(bytes, chosen);
  const char* output = names.size() > 1 ? names[1] : nullptr;
  if (!write_all(output, picture_pbm(picture, plain))) {
    std::fprintf(stderr, "listing_picture: cannot write %s: %s\n", output ? output : "output",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
