#include "print/printer_picture.h"

#include <gtest/gtest.h>

#include "print/printer_glyphs.h"
#include "tests/print/printer_capture.h"

namespace {

TEST(PrinterPicture, LanguageFromTheFirstEscape) {
  EXPECT_EQ(printer_stream_language(read_hex_fixture("epson_line_10.hex")), PrinterLanguage::EPSON);
  EXPECT_EQ(printer_stream_language(read_hex_fixture("laser_line_10.hex")), PrinterLanguage::PCL);
  EXPECT_EQ(printer_stream_language(bytes_of("\r\n\x1B*\x04\x02")), PrinterLanguage::EPSON);
  EXPECT_EQ(printer_stream_language(bytes_of("plain text")), PrinterLanguage::EPSON);
}

TEST(PrinterPicture, GoldenLinesDecodeToTheirGlyphs) {
  const std::vector<std::uint8_t> cells = {0x30, 0x3A, 0x41, 0x61, 0xC1,
                                           0xC4, 0x1C, 0x05, 0x20, 0xE0};
  for (const char* fixture : {"epson_line_10.hex", "laser_line_10.hex"}) {
    const std::vector<std::uint8_t> stream = read_hex_fixture(fixture);
    const PrinterPicture picture = decode_printer_stream(stream, printer_stream_language(stream));
    ASSERT_EQ(picture.strips.size(), 1u) << fixture;
    ASSERT_EQ(picture.strips[0].cells, 10) << fixture;
    for (int cell = 0; cell < 10; ++cell) {
      EXPECT_EQ(picture_glyph(picture, picture.strips[0], cell), printer_glyph(cells[cell]))
          << fixture << " cell " << cell;
    }
  }
}

TEST(PrinterPicture, PlainBytesPrintInTheGlyphShapesAndFormFeedStartsAPage) {
  const PrinterPicture picture = decode_printer_stream(bytes_of("A\r\n\x0C"
                                                                "B"),
                                                       PrinterLanguage::EPSON);
  ASSERT_EQ(picture.pages.size(), 2u);
  const PrinterGlyph& a = printer_glyph('A');
  for (int column = 0; column < 5; ++column) {
    for (int row = 0; row < 7; ++row) {
      EXPECT_EQ(picture.pages[0].dot(column, row), (a[column] & (0x80 >> row)) != 0);
    }
  }
  EXPECT_TRUE(picture.pages[1].dot(0, 0));  // B's upright
}

TEST(PrinterPicture, PlainPbmOfASmallPicture) {
  // One graphics column with the top and third dots.
  const PrinterPicture picture =
      decode_printer_stream(bytes_of(std::string("\x1BK\x01\x00\xA0", 5)), PrinterLanguage::EPSON);
  EXPECT_EQ(picture_pbm(picture, true), "P1\n1 3\n1\n0\n1\n");
  EXPECT_EQ(picture_pbm(picture, false), std::string("P4\n1 3\n\x80\x00\x80", 10));
}

TEST(PrinterPicture, TruncatedAndHostileStreamsAreSafe) {
  const std::vector<std::string> streams = {
      "\x1B",
      "\x1BK",
      "\x1BK\xFF\xFF\x01",
      "\x1B*b99999999999W\x01",
      "\x1B*r",
      "\x1B*b-5W",
      std::string(5000, '\x0C') + "X",
      std::string(3000, '\n') + "X",
  };
  for (const std::string& stream : streams) {
    for (PrinterLanguage language : {PrinterLanguage::EPSON, PrinterLanguage::PCL}) {
      const PrinterPicture picture = decode_printer_stream(bytes_of(stream), language);
      EXPECT_LE(picture.pages.size(), 64u);
      picture_pbm(picture, false);
    }
  }
}

}  // namespace
