#include "print/printer_driver.h"

#include <gtest/gtest.h>

#include "print/printer_glyphs.h"
#include "tests/print/printer_capture.h"

namespace {

const std::vector<std::uint8_t> TEN_CELLS = {0x30, 0x3A, 0x41, 0x61, 0xC1,
                                             0xC4, 0x1C, 0x05, 0x20, 0xE0};

struct DriverTest : testing::Test {
  std::shared_ptr<CapturedPrinter> printer = std::make_shared<CapturedPrinter>();
  PrinterDriver driver;
  void SetUp() override { driver.sink = capture_sink(printer); }
  std::uint16_t print(const std::vector<std::uint8_t>& cells) {
    return printer_print_line(driver, cells.data(), static_cast<int>(cells.size()));
  }
};

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(DriverTest, EpsonLineOfTenMatchesGoldenStream) {
  EXPECT_EQ(print(TEN_CELLS), PRINTER_OK);
  EXPECT_EQ(printer->bytes, read_hex_fixture("epson_line_10.hex"));
  EXPECT_EQ(driver.line_counter, 1);
}

TEST_F(DriverTest, LaserLineOfTenMatchesGoldenStream) {
  driver.printer_type = PRINTER_LASER;
  EXPECT_EQ(print(TEN_CELLS), PRINTER_OK);
  EXPECT_EQ(printer->bytes, read_hex_fixture("laser_line_10.hex"));
}

TEST_F(DriverTest, LaserCountKeepsAllItsDigits) {
  driver.printer_type = PRINTER_LASER;
  for (int count : {1, 100, 120, 200}) {
    printer->bytes.clear();
    const std::vector<std::uint8_t> cells(count, 'A');
    EXPECT_EQ(print(cells), PRINTER_OK);
    const std::string intro = "\x1B*b" + std::to_string(count) + "W";
    const std::string start = "\x1B*t75R\x1B*r0A";
    const std::string stream(printer->bytes.begin(), printer->bytes.end());
    ASSERT_EQ(stream.compare(0, start.size(), start), 0);
    std::size_t at = start.size();
    for (int row = 0; row < 8; ++row) {
      ASSERT_EQ(stream.compare(at, intro.size(), intro), 0) << count << " row " << row;
      at += intro.size() + count;
      ASSERT_EQ(stream.compare(at, 4, "\x1B*rB"), 0);
      at += 4;
    }
    EXPECT_EQ(stream.size() - at, 5u * 10u);
  }
}

TEST_F(DriverTest, NewPageAfterFiftyThreeLinesWithMarginsThreeAndFiftyFive) {
  driver.top_margin = 3;
  driver.bottom_margin = 55;
  const std::vector<std::uint8_t> cells = {'X'};
  for (int line = 1; line <= 52; ++line) print(cells);
  EXPECT_EQ(driver.line_counter, 52);
  const std::size_t before = printer->bytes.size();
  print(cells);
  EXPECT_EQ(driver.line_counter, 0);
  const std::vector<std::uint8_t> tail(printer->bytes.end() - 7, printer->bytes.end());
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x0C, 0x0D, 0x0A, 0x0D, 0x0A, 0x0D, 0x0A}));
  EXPECT_EQ(printer->bytes.size() - before, 4 + 6 + 2 + 7u);
  // Counting goes on from 0: the next page also takes 53 lines.
  for (int line = 1; line <= 52; ++line) print(cells);
  EXPECT_EQ(driver.line_counter, 52);
}

TEST_F(DriverTest, CounterPastShrunkPageStartsPageAtOnce) {
  driver.line_counter = 40;  // left by a listing with larger margins
  driver.top_margin = 3;
  driver.bottom_margin = 30;
  print({'X'});
  EXPECT_EQ(driver.line_counter, 0);
  EXPECT_EQ(printer->bytes[printer->bytes.size() - 7], 0x0C);
}

TEST_F(DriverTest, FailedLineStillCounts) {
  printer->refuse_from = 0;
  printer->refusal = 0x30;
  EXPECT_EQ(print(TEN_CELLS), 0x30);
  EXPECT_EQ(driver.line_counter, 1);
  EXPECT_TRUE(printer->bytes.empty());
}

TEST_F(DriverTest, AbortFlagSendsNothingAndCounts) {
  driver.abort_requested = [] { return true; };
  EXPECT_EQ(print(TEN_CELLS), PRINTER_ABORTED);
  EXPECT_TRUE(printer->bytes.empty());
  EXPECT_EQ(driver.line_counter, 1);
}

TEST_F(DriverTest, EpsonFailureCodes) {
  struct Case {
    long refused_byte;
    std::uint16_t result;
  };
  // ESC, K, count low, count high, first glyph byte, blank column, CR, LF.
  const Case cases[] = {{0, 0x18}, {1, 0x18}, {2, 0x18},  {3, PRINTER_ABORTED},
                        {4, 0x18}, {9, 0x18}, {64, 0x18}, {65, 0x18}};
  for (const Case& c : cases) {
    printer->bytes.clear();
    printer->refuse_from = c.refused_byte;
    printer->refusal = 0x18;
    EXPECT_EQ(print(TEN_CELLS), c.result) << "byte " << c.refused_byte;
    EXPECT_EQ(printer->bytes.size(), static_cast<std::size_t>(c.refused_byte));
  }
}

TEST_F(DriverTest, LaserFailureCodes) {
  driver.printer_type = PRINTER_LASER;
  struct Case {
    long refused_byte;
    std::uint16_t result;
  };
  // Start sequence 0-10; the first row's ESC *b 1 0 W at 11-16, its raster
  // bytes 17-26 and ESC *rB 27-30; blank rows from 171.
  const Case cases[] = {{0, 0x28},    {10, 0x28},    {11, 0x28},   {14, 0x28},
                        {16, 0x28},   {17, 0xFFFF},  {26, 0xFFFF}, {27, 0xFFFF},
                        {30, 0xFFFF}, {171, 0xFFFF}, {220, 0xFFFF}};
  for (const Case& c : cases) {
    printer->bytes.clear();
    printer->refuse_from = c.refused_byte;
    printer->refusal = 0x28;
    EXPECT_EQ(print(TEN_CELLS), c.result) << "byte " << c.refused_byte;
  }
}

TEST_F(DriverTest, EndLineNewLineAndFormFeed) {
  EXPECT_EQ(printer_end_line(driver), PRINTER_OK);
  EXPECT_EQ(printer->bytes, (std::vector<std::uint8_t>{0x0D, 0x0A}));
  EXPECT_EQ(driver.line_counter, 0);

  printer->bytes.clear();
  driver.printer_type = PRINTER_LASER;
  EXPECT_EQ(printer_end_line(driver), PRINTER_OK);
  EXPECT_TRUE(printer->bytes.empty());

  EXPECT_EQ(printer_new_line(driver), PRINTER_OK);
  EXPECT_EQ(printer->bytes, (std::vector<std::uint8_t>{0x0D, 0x0A}));
  EXPECT_EQ(driver.line_counter, 1);

  printer->bytes.clear();
  EXPECT_EQ(printer_form_feed(driver), PRINTER_OK);
  EXPECT_EQ(printer->bytes, (std::vector<std::uint8_t>{0x0C}));
  EXPECT_EQ(driver.line_counter, 1);
}

TEST_F(DriverTest, FailedNewLineStillCounts) {
  printer->refuse_from = 0;
  printer->refusal = 0x08;
  EXPECT_EQ(printer_new_line(driver), 0x08);
  EXPECT_EQ(printer_form_feed(driver), 0x08);
  EXPECT_EQ(driver.line_counter, 1);
}

TEST_F(DriverTest, FailedPageStartIsNotReported) {
  driver.top_margin = 1;
  driver.bottom_margin = 2;  // a page of two lines
  print({'X'});
  printer->refuse_from = static_cast<long>(printer->bytes.size()) + 4 + 6 + 2;  // the form feed
  EXPECT_EQ(print({'X'}), PRINTER_OK);
  EXPECT_EQ(driver.line_counter, 0);
}

TEST_F(DriverTest, StatusIsRememberedAndSendsNothing) {
  printer->status = 0xD0;
  EXPECT_EQ(printer_status(driver), 0xD0);
  EXPECT_EQ(driver.last_status, 0xD0);
  EXPECT_TRUE(printer->bytes.empty());
}

TEST_F(DriverTest, SelectedPortReceivesTheBytes) {
  printer_select_port(driver, 2);
  print({'A'});
  ASSERT_FALSE(printer->ports.empty());
  for (int port : printer->ports) EXPECT_EQ(port, 2);
}

TEST_F(DriverTest, CodesWithoutGlyphPrintBlank) {
  print({0x00, 0xE1, 0xFF});
  const std::vector<std::uint8_t> expected =
      concat({{0x1B, 0x4B, 18, 0}, std::vector<std::uint8_t>(18, 0), {0x0D, 0x0A}});
  EXPECT_EQ(printer->bytes, expected);
}

}  // namespace

namespace {

TEST(RunDriver, PrinterTypeCopyFollowsTheSetting) {
  printer_set_type(PRINTER_LASER);
  EXPECT_EQ(printer_driver().printer_type, PRINTER_LASER);
  printer_set_type(PRINTER_EPSON);
  EXPECT_EQ(printer_driver().printer_type, PRINTER_EPSON);
  EXPECT_EQ(printer_driver().line_counter, 0);
}

}  // namespace
