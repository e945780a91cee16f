// Captured printer streams come from outside: decoding must be safe for any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "print/printer_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (PrinterLanguage language : {PrinterLanguage::EPSON, PrinterLanguage::PCL}) {
    const PrinterPicture picture = decode_printer_stream(bytes, language);
    for (const PictureStrip& strip : picture.strips) {
      for (int cell = 0; cell < strip.cells && cell < 256; ++cell)
        picture_glyph(picture, strip, cell);
    }
    std::size_t dots = 0;
    for (const PicturePage& page : picture.pages) dots += page.rows.size() * page.width();
    if (dots < (1u << 16)) picture_pbm(picture, size % 2 == 0);  // big pictures only cost time
  }
  printer_stream_language(bytes);
  return 0;
}
