// Listings and plain text through the printer ports: a spooler command and a
// file.
#include "print/port_sink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/io/printer_port.h"
#include "print/print_job.h"
#include "print/printer_picture.h"
#include "tests/support/scratch_directory.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(PrinterPorts, ListingThroughASpoolerCommandDecodes) {
  ScratchDirectory scratch{"vornak-printer"};
  PrinterPortTable table;
  table.ports[1].command = "cat > '" + scratch.file("listing.prn") + "'";
  PrinterDriver driver;
  driver.sink = printer_port_sink(table);
  driver.printer_type = PRINTER_LASER;
  const std::string text = "Disp \"Hi\"\n";
  PrintRequest request;
  request.port_setting = "Lpt2";
  request.file_name = "HI.85P";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  request.text = bytes;
  request.to_calculator_code = [](std::uint8_t c) -> std::uint8_t { return c == 0x0A ? 0xD6 : c; };
  PrintUi ui;
  EXPECT_EQ(print_command(request, driver, ui).message, nullptr);

  const std::string captured = read_file(scratch.file("listing.prn"));
  const std::vector<std::uint8_t> stream(captured.begin(), captured.end());
  ASSERT_EQ(printer_stream_language(stream), PrinterLanguage::PCL);
  const PrinterPicture picture = decode_printer_stream(stream, PrinterLanguage::PCL);
  ASSERT_EQ(picture.strips.size(), 3u);
  const std::string line = "     :Disp \"Hi\"";
  ASSERT_EQ(picture.strips[1].cells, static_cast<int>(line.size()));
  for (int cell = 0; cell < picture.strips[1].cells; ++cell) {
    EXPECT_EQ(picture_glyph(picture, picture.strips[1], cell),
              printer_glyph(std::uint8_t(line[cell])))
        << cell;
  }
}

TEST(PrinterPorts, PlainTextThroughAFilePort) {
  ScratchDirectory scratch{"vornak-printer"};
  PrinterPortTable table;
  table.ports[0].device = scratch.file("plain.prn");
  PrinterDriver driver;
  driver.sink = printer_port_sink(table);
  const std::vector<std::uint8_t> text = {'h', 'i', '\n'};
  PrintUi ui;
  ui.ask_form_feed = [] { return true; };
  EXPECT_EQ(print_plain_text(driver, 0, text, "t", PrintMargins{}, ui).message, nullptr);
  EXPECT_EQ(read_file(scratch.file("plain.prn")), "      hi\r\r\n\x0C");
}

}  // namespace
