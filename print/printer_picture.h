// Turns a captured printer byte stream (Epson or HP PCL, as the graphics
// driver or a plain-text print sends it) back into pictures of its pages, so
// that a listing can be looked at, and checked, without a printer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "print/printer_glyphs.h"

enum class PrinterLanguage { EPSON, PCL };

// Epson: 60 dots an inch across (8-dot graphics), 72 down, a line feed 1/6 inch.
// PCL: 75 dots an inch both ways, a line feed 12.5 rows.
struct PicturePage {
  std::vector<std::vector<bool>> rows;  // true where a dot is printed
  int width() const;
  int height() const { return static_cast<int>(rows.size()); }
  bool dot(int x, int y) const;
};

// Where one graphics line landed, so that its characters can be read back.
struct PictureStrip {
  int page = 0;
  int x = 0;
  int y = 0;             // the top dot row
  int cells = 0;         // characters in the line
  int cell_width = 6;    // dots per character
  int glyph_offset = 0;  // blank dots left of a glyph's first column
};

struct PrinterPicture {
  PrinterLanguage language = PrinterLanguage::EPSON;
  std::vector<PicturePage> pages;
  std::vector<PictureStrip> strips;
};

// PCL when the stream's first escape sequence is a PCL one, else Epson.
PrinterLanguage printer_stream_language(std::span<const std::uint8_t> bytes);

// Draws graphics, and printable ASCII through the glyph table; other bytes and
// unknown escape sequences are passed over. Pictures are bounded in size, so
// any input is safe.
PrinterPicture decode_printer_stream(std::span<const std::uint8_t> bytes, PrinterLanguage language);

// The five dot columns of one character of a strip, in the glyph table's
// layout (bit 7 the top dot).
PrinterGlyph picture_glyph(const PrinterPicture& picture, const PictureStrip& strip, int cell);

// The pages one below the other, parted by a dotted row, as a PBM image:
// binary (P4) or plain (P1).
std::string picture_pbm(const PrinterPicture& picture, bool plain);
