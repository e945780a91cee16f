#include "print/print_job.h"

#include <gtest/gtest.h>

#include <map>

#include "print/printer_glyphs.h"
#include "print/printer_picture.h"
#include "tests/print/printer_capture.h"

namespace {

// Reads every graphics line of a captured stream back into calculator codes,
// through the dots the printer would have put on paper.
std::vector<std::string> printed_lines(const std::vector<std::uint8_t>& bytes,
                                       PrinterLanguage language) {
  std::map<PrinterGlyph, char> code_of;
  for (int code = 0xE0; code >= 1; --code) code_of[printer_glyph(std::uint8_t(code))] = char(code);
  const PrinterPicture picture = decode_printer_stream(bytes, language);
  std::vector<std::string> lines;
  for (const PictureStrip& strip : picture.strips) {
    std::string line;
    for (int cell = 0; cell < strip.cells; ++cell) {
      const auto found = code_of.find(picture_glyph(picture, strip, cell));
      line += found == code_of.end() ? '?' : found->second;
    }
    lines.push_back(line);
  }
  return lines;
}

std::uint8_t swap_line_end(std::uint8_t code) {
  if (code == 0x0A) return 0xD6;
  if (code == 0xD6) return 0x0A;
  return code;
}

// Program text with '\n' standing for the calculator's newline.
std::vector<std::uint8_t> program(std::string_view text) {
  std::vector<std::uint8_t> codes;
  for (char c : text) codes.push_back(c == '\n' ? CALCULATOR_NEWLINE : std::uint8_t(c));
  return codes;
}

struct PrintTest : testing::Test {
  std::shared_ptr<CapturedPrinter> printer = std::make_shared<CapturedPrinter>();
  std::shared_ptr<RecordedUi> recorded = std::make_shared<RecordedUi>();
  PrinterDriver driver;
  PrintUi ui = recorded_ui(recorded);
  PrintMargins margins;

  void SetUp() override { driver.sink = capture_sink(printer); }

  PrintResult listing(std::string_view text, std::string_view name = "X.85P") {
    return print_listing(driver, program(text), name, "X.85P", margins, ui);
  }
  std::vector<std::string> lines() const {
    return printed_lines(printer->bytes, PrinterLanguage::EPSON);
  }
  PrintResult command(std::string_view port, std::string_view name, std::string_view text) {
    PrintRequest request;
    request.port_setting = port;
    request.margins = margins;
    request.file_name = name;
    request.title = "Title";
    const std::vector<std::uint8_t> bytes = bytes_of(text);
    request.text = bytes;
    request.to_calculator_code = swap_line_end;
    return print_command(request, driver, ui);
  }
};

TEST(PrinterStatusMessage, FirstRuleThatAppliesWins) {
  struct Case {
    std::uint16_t code;
    const char* message;
  };
  const Case cases[] = {
      {0xD0, "Printer Not Responding"},
      {0x40, "Printer Not Responding"},
      {0xFFFF, "Printer Not Responding"},
      {0x30, "Printer Paper Out"},
      {0xB0, "Printer Paper Out"},
      {0x02, "Printer Off-Line"},
      {0x08, "Printer Off-Line"},
      {0x18, "Printer I/O Error"},
      {0x10, "Printer Busy"},
      {0x11, "Printer Busy"},
      {0x91, "Printer Timed Out"},
      {0x90, "Printer Not Responding"},
      {0x1290, "Printer Not Responding"},
  };
  for (const Case& c : cases) EXPECT_STREQ(printer_status_message(c.code), c.message) << c.code;
}

TEST_F(PrintTest, PortSettingMustBeAListEntryExactly) {
  for (const char* port : {"", "LPT1", "lpt1", "Com1", "Lpt4"}) {
    recorded->events.clear();
    EXPECT_STREQ(command(port, "X.85P", "AB\n").message, MSG_NO_PRINTER) << port;
    EXPECT_EQ(recorded->events, std::vector<std::string>{"error No printer selected"});
  }
  EXPECT_TRUE(printer->bytes.empty());
  EXPECT_EQ(printer->status_requests, 0);
}

TEST_F(PrintTest, ListPositionSelectsThePort) {
  EXPECT_EQ(command("Lpt3", "X.85P", "AB\n").message, nullptr);
  EXPECT_EQ(driver.port_number, 2);
  for (int port : printer->ports) EXPECT_EQ(port, 2);
}

TEST_F(PrintTest, TextOfOneCharacterOrNoneIsNothingInFile) {
  EXPECT_STREQ(command("Lpt1", "X.85P", "").message, MSG_NOTHING_IN_FILE);
  EXPECT_STREQ(command("Lpt1", "X.TXT", "A").message, MSG_NOTHING_IN_FILE);
  EXPECT_TRUE(printer->bytes.empty());
  EXPECT_EQ(command("Lpt1", "X.TXT", "AB").message, nullptr);
  EXPECT_FALSE(printer->bytes.empty());
}

TEST_F(PrintTest, FileNameChoosesListingOrPlainText) {
  struct Case {
    const char* name;
    bool listing;
  };
  const Case cases[] = {{"X.85P", true},  {"X.85p", true}, {"/home/u/prog.85P", true},
                        {"X.TXT", false}, {"", false},     {"X.85", false},
                        {"X.85PX", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(print_as_listing(c.name), c.listing) << c.name;
    printer->status_requests = 0;
    printer->opens = 0;
    command("Lpt1", c.name, "AB\n");
    // A listing asks for the status; plain text opens the port as a stream.
    EXPECT_EQ(printer->status_requests, c.listing ? 1 : 0) << c.name;
    EXPECT_EQ(printer->opens, c.listing ? 0 : 1) << c.name;
  }
}

TEST_F(PrintTest, StatusOtherThanReadyBeforeAListingSendsNothing) {
  printer->status = 0xD0;
  const PrintResult result = listing("A\n");
  EXPECT_STREQ(result.message, "Printer Not Responding");
  EXPECT_TRUE(printer->bytes.empty());
  EXPECT_EQ(recorded->events, std::vector<std::string>{"error Printer Not Responding"});
}

TEST_F(PrintTest, ListingLayout) {
  EXPECT_EQ(listing("Disp 1\nA\x1C"
                    "B\n")
                .message,
            nullptr);
  EXPECT_EQ(lines(), (std::vector<std::string>{"      PROGRAM: X.85P", "     :Disp 1",
                                               "     :A\x1C"
                                               "B",
                                               "     :"}));
  // Three line ends of top margin before the header, one line end after.
  const std::vector<std::uint8_t> start(printer->bytes.begin(), printer->bytes.begin() + 8);
  EXPECT_EQ(start, (std::vector<std::uint8_t>{0x0D, 0x0A, 0x0D, 0x0A, 0x0D, 0x0A, 0x1B, 0x4B}));
  const std::vector<std::uint8_t> end(printer->bytes.end() - 4, printer->bytes.end());
  EXPECT_EQ(end, (std::vector<std::uint8_t>{0x0D, 0x0A, 0x0D, 0x0A}));
  EXPECT_EQ(recorded->events, (std::vector<std::string>{"open X.85P", "close", "form feed?"}));
  EXPECT_EQ(printer->closes, 1);
}

TEST_F(PrintTest, LongLinesWrapWithoutColon) {
  margins.left = 6;
  margins.right = 27;  // 21 characters a printed line
  const std::string text(45, 'x');
  listing(text + "\n");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"      PROGRAM: X.85P", "     :" + std::string(21, 'x'),
                                      "      " + std::string(21, 'x'),
                                      "      " + std::string(3, 'x'), "     :"}));
}

TEST_F(PrintTest, LineExactlyAsLongAsThePrintedLineGivesOneLine) {
  margins.left = 6;
  margins.right = 27;
  const std::string full(21, 'y');
  listing(full + "\n" + "\n" + "Z\n");
  // No empty continuation line; the empty program line after it still prints.
  EXPECT_EQ(lines(), (std::vector<std::string>{"      PROGRAM: X.85P", "     :" + full, "     :",
                                               "     :Z", "     :"}));
}

TEST_F(PrintTest, TextAfterTheLastNewlineIsPrinted) {
  listing("A\nLast");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"      PROGRAM: X.85P", "     :A", "     :Last", "     :"}));
}

TEST_F(PrintTest, LaserListingComesOutWithTheSameShapes) {
  driver.printer_type = PRINTER_LASER;
  margins.left = 3;
  listing("\xC4r\x12\n");
  EXPECT_EQ(printed_lines(printer->bytes, PrinterLanguage::PCL),
            (std::vector<std::string>{"   PROGRAM: X.85P", "  :\xC4r\x12", "  :"}));
}

TEST_F(PrintTest, FormFeedAnswerYesFeedsAndClearsTheCounter) {
  recorded->form_feed = true;
  listing("A\n");
  EXPECT_EQ(driver.line_counter, 1);  // the closing line end
  const std::vector<std::uint8_t> end(printer->bytes.end() - 3, printer->bytes.end());
  EXPECT_EQ(end, (std::vector<std::uint8_t>{0x0C, 0x0D, 0x0A}));
}

TEST_F(PrintTest, LineCounterCarriesIntoTheNextListing) {
  listing("A\n");
  EXPECT_EQ(driver.line_counter, 4);  // header, one line, closing line, line end
  listing("A\n");
  EXPECT_EQ(driver.line_counter, 8);
}

TEST_F(PrintTest, FailurePartWayEndsWithoutFormFeedQuestion) {
  printer->refuse_from = 6 + 4 + 20 * 6 + 2 + 10;  // inside the first program line
  printer->refusal = 0x30;
  const PrintResult result = listing("AB\nCD\n");
  EXPECT_EQ(result.code, 0x30);
  EXPECT_STREQ(result.message, "Printer Paper Out");
  EXPECT_EQ(recorded->events,
            (std::vector<std::string>{"open X.85P", "close", "error Printer Paper Out"}));
  EXPECT_EQ(printer->closes, 1);
}

TEST_F(PrintTest, FailedHeaderIsReported) {
  printer->refuse_from = 6;
  printer->refusal = 0x08;
  EXPECT_STREQ(listing("A\n").message, "Printer Off-Line");
  EXPECT_EQ(recorded->events, std::vector<std::string>{"error Printer Off-Line"});
}

TEST_F(PrintTest, FailedLastLineEndShowsNotResponding) {
  listing("A\n");
  const long total = static_cast<long>(printer->bytes.size());
  printer->bytes.clear();
  printer->refuse_from = total - 2;
  printer->refusal = 0x30;
  const PrintResult result = listing("A\n");
  EXPECT_EQ(result.code, PRINTER_NOT_RESPONDING);
  EXPECT_STREQ(result.message, "Printer Not Responding");
}

TEST_F(PrintTest, ProgressCountsFromOneHundredDown) {
  listing("ABC\n");
  EXPECT_EQ(recorded->percents, (std::vector<int>{25, 50, 75, 100}));
  recorded->percents.clear();
  listing(std::string(300, 'a'));
  // 0 first (it differs from the starting 100), then each change once.
  EXPECT_EQ(recorded->percents.size(), 101u);
  EXPECT_EQ(recorded->percents.front(), 0);
  EXPECT_EQ(recorded->percents.back(), 100);
}

TEST_F(PrintTest, StoppingSkipsTheRestButClosesTheListing) {
  recorded->stop_at_percent = 50;
  const PrintResult result = listing("A\nB\nC\nD\n");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.message, nullptr);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"      PROGRAM: X.85P", "     :A", "     :B", "     :"}));
  EXPECT_EQ(recorded->percents.back(), 50);
  EXPECT_EQ(recorded->events.back(), "form feed?");
}

TEST_F(PrintTest, MarginsOutsideTheListsStayInsideTheLine) {
  margins = PrintMargins{0, 500, -3, 1000};  // a damaged configuration file
  listing(std::string(300, 'q') + "\n");
  const std::vector<std::string> printed = lines();
  ASSERT_GE(printed.size(), 3u);
  EXPECT_EQ(printed[1], ":" + std::string(73, 'q'));  // left 1, right 74
  EXPECT_EQ(driver.top_margin, 1);
  EXPECT_EQ(driver.bottom_margin, 60);
}

TEST_F(PrintTest, LongFileNameIsCutAtTheLineEnd) {
  const std::string name = "/home/" + std::string(300, 'n') + ".85P";
  listing("A\n", name);
  const std::vector<std::string> printed = lines();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0].size(), static_cast<std::size_t>(PRINTER_LINE_CELLS));
}

TEST_F(PrintTest, TheHeaderNamesTheFileWithoutItsDirectories) {
  listing("A\n", "/" + std::string(300, 'd') + "/x.85P");
  const std::vector<std::string> printed = lines();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0], "      PROGRAM: x.85P");
}

TEST_F(PrintTest, ScreenCodesAreSwappedForAListingOnly) {
  command("Lpt1", "X.85P", "A\nB\n");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"      PROGRAM: X.85P", "     :A", "     :B", "     :"}));
}

// --- plain text

std::vector<std::string> split_printed(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines(1);
  for (std::uint8_t byte : bytes) {
    lines.back() += char(byte);
    if (byte == 0x0A) lines.emplace_back();
  }
  return lines;
}

TEST_F(PrintTest, PlainTextKeepsSixtyFourCharactersBetweenMarginsSixAndSeventy) {
  const std::string text = std::string(130, 'p') + "\nend\n";
  EXPECT_EQ(command("Lpt1", "notes.txt", text).message, nullptr);
  const std::vector<std::string> lines = split_printed(printer->bytes);
  ASSERT_EQ(lines.size(), 5u);
  const std::string spaces(6, ' ');
  EXPECT_EQ(lines[0], spaces + std::string(64, 'p') + "\r\r\n");
  EXPECT_EQ(lines[1], spaces + std::string(64, 'p') + "\r\r\n");
  EXPECT_EQ(lines[2], spaces + "pp\r\r\n");
  EXPECT_EQ(lines[3], spaces + "end\r\r\n");
  EXPECT_EQ(lines[4], "\r");  // the answer No to "Form Feed?"
  EXPECT_EQ(printer->opens, 1);
  EXPECT_EQ(printer->closes, 1);
  EXPECT_EQ(recorded->events, (std::vector<std::string>{"open Title", "close", "form feed?"}));
}

TEST_F(PrintTest, PlainTextPagesWithMarginsThreeAndFiftyFive) {
  std::string text;
  for (int line = 0; line < 55 + 52 + 1; ++line) text += "L\n";
  recorded->form_feed = true;
  command("Lpt1", "notes.txt", text);
  const std::vector<std::string> lines = split_printed(printer->bytes);
  const std::string text_line = "      L\r\r\n";
  for (int i = 0; i < 55; ++i) ASSERT_EQ(lines[i], text_line) << i;
  EXPECT_EQ(lines[55], "\x0C\r\n");
  EXPECT_EQ(lines[56], "\r\n");
  EXPECT_EQ(lines[57], "\r\n");
  for (int i = 58; i < 58 + 52; ++i) ASSERT_EQ(lines[i], text_line) << i;
  EXPECT_EQ(lines[110], "\x0C\r\n");
  EXPECT_EQ(lines[113], text_line);
  EXPECT_EQ(lines.back(), "\x0C");  // Yes to "Form Feed?"
}

TEST_F(PrintTest, PlainTextGoesOutUnchanged) {
  command("Lpt1", "", "\xC9\xCD\x0A");
  EXPECT_EQ(printer->bytes, bytes_of("      \xC9\xCD\r\r\n\r"));
}

TEST_F(PrintTest, PlainTextPortThatCannotOpen) {
  printer->can_open = false;
  EXPECT_STREQ(command("Lpt2", "a.txt", "text").message, MSG_CANNOT_OPEN_PRINTER);
  EXPECT_EQ(recorded->events, std::vector<std::string>{"error Cannot open printer file"});
}

TEST_F(PrintTest, PlainTextWriteFailureIsReported) {
  printer->refuse_from = 20;
  printer->refusal = 0x30;
  const PrintResult result = command("Lpt1", "a.txt", std::string(100, 'w'));
  EXPECT_STREQ(result.message, "Printer Paper Out");
  EXPECT_EQ(recorded->events,
            (std::vector<std::string>{"open Title", "close", "error Printer Paper Out"}));
  EXPECT_EQ(printer->closes, 1);
}

TEST_F(PrintTest, PlainTextStopped) {
  recorded->stop_at_percent = 50;
  const PrintResult result = command("Lpt1", "a.txt", "abcd");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(printer->bytes, bytes_of("      ab\r"));
}

}  // namespace
