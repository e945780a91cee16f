#include <gtest/gtest.h>

#include <memory>

#include "charset/code_swap.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/windows.h"
#include "tests/app/print_ui/print_fixture.h"
#include "tests/print/printer_capture.h"
#include "ti85file/program_file.h"

namespace {

using PrintCommand = PrintTest;

// A program file from lines of calculator codes.
void write_program(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\xD6';
    text += lines[i];
  }
  ASSERT_EQ(write_program_file(reinterpret_cast<const std::uint8_t*>(text.data()), path.string(),
                               text.size()),
            0);
}

// What a listing with left margin 6 prints for a header and program lines.
std::string header_line(const std::string& name) {
  return as_printed("      PROGRAM: " + name);
}
std::string program_line(const std::string& codes) {
  return as_printed("     :" + codes);
}
std::string continuation_line(const std::string& codes) {
  return as_printed("      " + codes);
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(PrintCommand, NoPrinterSelectedForAPortOutsideTheList) {
  write_file("NOTES.TXT", "some notes\n");
  write_program(dir / "PROG.85P", {"Disp 1"});
  start({"NOTES.TXT", "PROG.85P"});
  for (const char* setting : {"", "LPT1", "lpt1", "Com1", "Lpt4", "Lpt"}) {
    for (const char* title : {"NOTES.TXT", "PROG.85P"}) {
      SCOPED_TRACE(std::string("port \"") + setting + "\", " + title);
      set_port_setting(setting);
      std::string box;
      script({look_then(&box, {VK_ENTER})});
      print(window_titled(title));
      EXPECT_NE(box.find("No printer selected"), std::string::npos) << box;
      EXPECT_NE(box.find("Error"), std::string::npos) << box;
    }
  }
  EXPECT_FALSE(port_written(0));
}

TEST_F(PrintCommand, NothingInFileForOneCharacterOrNone) {
  start();
  command(ID_NEW);
  Window w = program_windows().back();
  for (const char* typed : {"", "x"}) {
    type(typed);
    SCOPED_TRACE(window_text(w));
    std::string box;
    script({look_then(&box, {VK_ENTER})});
    print(w);
    EXPECT_NE(box.find("Nothing In File"), std::string::npos) << box;
    EXPECT_FALSE(port_written(0));
  }
  type("y");  // two characters are printed
  ASSERT_EQ(window_text(w), "xy");
  script({look_then(nullptr, {VK_ENTER})});
  print(w);
  EXPECT_EQ(text_of(printed()), "      xy\x0C");
}

TEST_F(PrintCommand, AProgramWindowPrintsAsAnEpsonListingOfItsCharacters) {
  // Calculator codes: store arrow, theta, pi, conversion arrow, a line of
  // exactly 64 characters, and one of 70 that wraps.
  const std::string line_64(64, 'A');
  const std::string line_70 = std::string(64, 'B') + "CDEFGH";
  const std::vector<std::string> lines = {
      "3\x1C"
      "A",
      "\xC1+\xC4",
      "1\x05Z",
      "",
      line_64,
      line_70,
      "Disp A"};
  write_program(dir / "PROG.85P", lines);

  struct Case {
    const char* answer;
    std::vector<int> keys;  // to "Form Feed?"
    std::string ending;
  };
  for (const Case& c :
       {Case{"Yes", {VK_ENTER}, "\r\n\x0C\r\n"}, Case{"No", {VK_TAB, VK_ENTER}, "\r\n\r\n"}}) {
    SCOPED_TRACE(c.answer);
    std::filesystem::remove(port_path(0));
    start({"PROG.85P"});
    Window w = program_windows().at(0);
    // The header names the file without its directories.
    ASSERT_EQ(program_file_name(w), (dir / "PROG.85P").string());
    const std::string name = "PROG.85P";
    std::string question;
    script({look_then(&question, c.keys)});
    print(w);
    EXPECT_NE(question.find("Form Feed?"), std::string::npos) << question;
    EXPECT_NE(question.find("Yes"), std::string::npos) << question;
    EXPECT_EQ(question.find("Printing"), std::string::npos) << "the progress box is gone\n"
                                                            << question;

    const std::vector<std::uint8_t> bytes = printed();
    const std::string stream = text_of(bytes);
    // Three line ends for the top margin, then the header as graphics.
    EXPECT_EQ(stream.substr(0, 8), std::string("\r\n\r\n\r\n\x1BK", 8));
    EXPECT_EQ(printer_stream_language(bytes), PrinterLanguage::EPSON);
    EXPECT_TRUE(ends_with(stream, c.ending));

    const PrinterPicture picture = decode_printer_stream(bytes, PrinterLanguage::EPSON);
    const std::vector<std::string> expected = {header_line(name),
                                               program_line(lines[0]),
                                               program_line(lines[1]),
                                               program_line(lines[2]),
                                               program_line(""),
                                               program_line(line_64),
                                               program_line(line_70.substr(0, 64)),
                                               continuation_line("CDEFGH"),
                                               program_line(lines[6]),
                                               program_line("")};
    EXPECT_EQ(printed_lines(picture), expected);
    // The calculator's own shapes, straight from the dots.
    ASSERT_GE(picture.strips.size(), 3u);
    EXPECT_EQ(picture_glyph(picture, picture.strips[1], 7), printer_glyph(0x1C));
    EXPECT_EQ(picture_glyph(picture, picture.strips[2], 6), printer_glyph(0xC1));
    EXPECT_EQ(picture_glyph(picture, picture.strips[2], 8), printer_glyph(0xC4));
    finish_editor();
    started = false;
  }
}

TEST_F(PrintCommand, LaserChosenInTheDialogPrintsPcl) {
  write_program(dir / "PROG.85P", {"Disp \xC4"});
  start({"PROG.85P"});
  script({[](Window dialog) {
    push_radio_button(dialog, ID_LASER);
    headless_post_key(VK_ENTER);
  }});
  command(ID_PRINTSETUP);
  script({look_then(nullptr, {VK_ENTER})});
  print(program_windows().at(0));
  const std::vector<std::uint8_t> bytes = printed();
  ASSERT_EQ(printer_stream_language(bytes), PrinterLanguage::PCL);
  const PrinterPicture picture = decode_printer_stream(bytes, PrinterLanguage::PCL);
  EXPECT_EQ(printed_lines(picture),
            (std::vector<std::string>{header_line("PROG.85P"),
                                      program_line("Disp \xC4"), program_line("")}));
}

TEST_F(PrintCommand, OtherWindowsPrintAsPlainText) {
  write_file("NOTES.TXT", "one\ntwo\n");
  const std::string spool = (dir / "spool.out").string();
  write_ports({port_path(0), port_path(1), "|cat > '" + spool + "'"});
  start({"NOTES.TXT"});
  command(ID_NEW);
  type("hi");

  struct Case {
    const char* title;
    const char* port;
    int answer_key;
    std::string printed;
  };
  const Case cases[] = {
      {"NOTES.TXT", "Lpt1", VK_ENTER, "      one\r\r\n      two\r\r\n\x0C"},
      {"Un-Named", "Lpt2", VK_ESC, "      hi\r"},
      {"NOTES.TXT", "Lpt3", VK_ESC, "      one\r\r\n      two\r\r\n\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    set_port_setting(c.port);
    std::string question;
    script({look_then(&question, {c.answer_key})});
    const int forgotten = headless_screens_forgotten();
    print(window_titled(c.title));
    EXPECT_NE(question.find("Form Feed?"), std::string::npos) << question;
    // What a printer command wrote to the terminal is painted over.
    EXPECT_EQ(headless_screens_forgotten(), forgotten + 1);
  }
  EXPECT_EQ(text_of(printed(0)), cases[0].printed);
  EXPECT_EQ(text_of(printed(1)), cases[1].printed);
  EXPECT_EQ(read_file("spool.out"), cases[2].printed) << "a spooler command got the job";
}

TEST_F(PrintCommand, APortThatCannotBeOpenedIsReported) {
  write_file("NOTES.TXT", "one\ntwo\n");
  write_program(dir / "PROG.85P", {"Disp 1"});
  const std::string missing = (dir / "no-such-directory" / "out.prn").string();
  write_ports({missing, missing, missing});
  start({"NOTES.TXT", "PROG.85P"});
  struct Case {
    const char* title;
    const char* message;
  };
  for (const Case& c :
       {Case{"NOTES.TXT", "Cannot open printer file"}, Case{"PROG.85P", "Printer Off-Line"}}) {
    std::string box, after;
    script({look_then(&box, {VK_ENTER}), look_then(&after, {VK_ENTER})});
    print(window_titled(c.title));
    EXPECT_NE(box.find(c.message), std::string::npos) << box;
    if (std::string(c.title) == "NOTES.TXT") {
      EXPECT_NE(box.find("no-such-directory/out.prn:"), std::string::npos) << "names the file\n" << box;
    }
    EXPECT_EQ(box.find("Printing"), std::string::npos) << box;
    EXPECT_EQ(after, "") << "no form-feed question follows";
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-directory"));
}

// Hands every byte to the ports of the ports file; at one byte it keeps the
// screen and the user presses a key.
struct WatchedPrinter {
  PrinterSink real = printer_port_sink();
  long bytes = 0;
  long watch_at = -1;
  int key = VK_ESC;
  std::string screen;
};

PrinterSink watched_sink(std::shared_ptr<WatchedPrinter> printer) {
  PrinterSink sink = printer->real;
  sink.send = [printer](int port, std::uint8_t byte) {
    if (++printer->bytes == printer->watch_at) {
      printer->screen = screen_text();
      if (printer->key) headless_post_key(printer->key);
    }
    return printer->real.send(port, byte);
  };
  return sink;
}

std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("Disp " + std::to_string(1000 + i));
  return lines;
}

TEST_F(PrintCommand, TheProgressBoxShowsAndItsCancelStopsTheListing) {
  const std::vector<std::string> lines = numbered_lines(200);
  write_program(dir / "LONG.85P", lines);
  start({"LONG.85P"});
  auto printer = std::make_shared<WatchedPrinter>();
  printer->watch_at = 5000;  // some thirty lines in
  printer_driver().sink = watched_sink(printer);
  std::string question;
  script({look_then(&question, {VK_ENTER})});
  print(program_windows().at(0));

  const std::string& box = printer->screen;
  EXPECT_NE(box.find("LONG.85P"), std::string::npos) << box;
  EXPECT_NE(box.find("Printing"), std::string::npos) << box;
  EXPECT_NE(box.find("Cancel"), std::string::npos) << box;
  EXPECT_NE(box.find("█"), std::string::npos) << "part of the bar is filled\n" << box;
  EXPECT_NE(box.find("░"), std::string::npos) << box;

  const PrinterPicture picture = decode_printer_stream(printed(), PrinterLanguage::EPSON);
  const std::vector<std::string> got = printed_lines(picture);
  ASSERT_GT(got.size(), 10u);
  EXPECT_LT(got.size(), 100u) << "the listing stopped";
  for (std::size_t i = 1; i + 1 < got.size(); ++i) EXPECT_EQ(got[i], program_line(lines[i - 1]));
  EXPECT_EQ(got.back(), program_line("")) << "the closing line still follows";
  EXPECT_NE(question.find("Form Feed?"), std::string::npos) << question;
  EXPECT_EQ(question.find("Printing"), std::string::npos) << question;
  EXPECT_TRUE(ends_with(text_of(printed()), "\x0C\r\n"));
}

TEST_F(PrintCommand, PlainTextStopsAtCancelToo) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
  write_file("LONG.TXT", text);
  start({"LONG.TXT"});
  auto printer = std::make_shared<WatchedPrinter>();
  printer->watch_at = 1000;
  printer_driver().sink = watched_sink(printer);
  script({look_then(nullptr, {VK_ESC})});
  print(program_windows().at(0));
  EXPECT_NE(printer->screen.find("Printing"), std::string::npos) << printer->screen;
  const std::string got = text_of(printed());
  EXPECT_GT(got.size(), 1000u);
  EXPECT_LT(got.size(), 3000u);
  EXPECT_TRUE(ends_with(got, "\r"));
}

TEST_F(PrintCommand, AStatusOtherThanReadyBeforeAListingSendsNothing) {
  write_program(dir / "PROG.85P", {"Disp 1"});
  start({"PROG.85P"});
  auto printer = std::make_shared<CapturedPrinter>();
  printer->status = 0xD0;  // acknowledge set besides ready
  printer_driver().sink = capture_sink(printer);
  std::string box, after;
  script({look_then(&box, {VK_ENTER}), look_then(&after, {VK_ENTER})});
  print(program_windows().at(0));
  EXPECT_NE(box.find("Printer Not Responding"), std::string::npos) << box;
  EXPECT_EQ(after, "") << "no form-feed question";
  EXPECT_EQ(printer->status_requests, 1);
  EXPECT_TRUE(printer->bytes.empty());
}

TEST_F(PrintCommand, AListingThatFailsPartWayClosesTheProgressBox) {
  write_program(dir / "LONG.85P", numbered_lines(200));
  start({"LONG.85P"});
  auto printer = std::make_shared<CapturedPrinter>();
  printer->refuse_from = 3000;
  printer->refusal = 0x30;  // out of paper
  printer_driver().sink = capture_sink(printer);
  std::string box, after;
  script({look_then(&box, {VK_ENTER}), look_then(&after, {VK_ENTER})});
  print(program_windows().at(0));
  EXPECT_NE(box.find("Printer Paper Out"), std::string::npos) << box;
  EXPECT_EQ(box.find("Printing"), std::string::npos) << box;
  EXPECT_EQ(after, "") << "no form-feed question";
  EXPECT_EQ(screen_text().find("Printing"), std::string::npos) << screen_text();
  EXPECT_EQ(printer->bytes.size(), 3000u) << "what was printed stays printed";
}

TEST_F(PrintCommand, ConfiguredMarginsOutsideTheListsStayInsideTheLine) {
  Configuration record = default_configuration();
  record.left_margin = 0;
  record.right_margin = 500;
  record.top_margin = 0;
  record.bottom_margin = 2;
  const auto image = encode_configuration(record);
  std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), image.size());
  const std::string long_line(100, 'X');
  write_program(dir / "PROG.85P", {long_line});
  start({"PROG.85P"});
  ASSERT_EQ(configuration().left_margin, 0);
  script({look_then(nullptr, {VK_ESC})});
  print(program_windows().at(0));
  const PrinterPicture picture = decode_printer_stream(printed(), PrinterLanguage::EPSON);
  // Left 1 and right 74, as the dialog would show them.
  EXPECT_EQ(
      printed_lines(picture),
      (std::vector<std::string>{as_printed(" PROGRAM: PROG.85P"),
                                as_printed(":" + long_line.substr(0, 73)),
                                as_printed(" " + long_line.substr(73)), as_printed(":")}));
}

// A ports file anyone may change: said once at start and again at Print,
// naming the file and its mode; nothing goes to the ports it names.
TEST_F(PrintCommand, APortsFileWritableByOthersIsRefusedWithItsName) {
  write_file("NOTES.TXT", "some notes\n");
  const std::filesystem::path ports = dir / "config" / "vornak" / "ports";
  ASSERT_EQ(chmod(ports.c_str(), 0666), 0);
  std::string at_start;
  script({look_then(&at_start, {VK_ENTER})});
  start({"NOTES.TXT"});
  EXPECT_NE(at_start.find("is writable by others (mode 0666)"), std::string::npos) << at_start;
  set_port_setting("Lpt1");
  std::string box;
  script({look_then(&box, {VK_ENTER})});
  print(window_titled("NOTES.TXT"));
  EXPECT_NE(box.find("The ports file"), std::string::npos) << box;
  EXPECT_NE(box.find("mode 0666"), std::string::npos) << box;
  EXPECT_FALSE(port_written(0));
}

}  // namespace
