// File, Print of an example program in the real binary, with Lpt1 sent to a
// file by the ports file in the scratch HOME.
#include <gtest/gtest.h>

#include <map>

#include "print/printer_glyphs.h"
#include "print/printer_picture.h"
#include "tests/e2e/tmux_editor.h"
#include "ti85file/program_file.h"

namespace {

class PrintEndToEnd : public TmuxEditor {
 protected:
  // Lpt1 goes to the target given (a file, or "|command"), Lpt2 and Lpt3 to
  // files: no printer of the machine is ever reached.
  void write_ports(const std::string& lpt1, const std::string& comment = "") {
    std::ofstream(dir + "/home/.config/vornak/ports")
        << comment << "Lpt1 = " << lpt1 << "\nLpt2 = " << dir << "/lpt2.prn\nLpt3 = " << dir
        << "/lpt3.prn\n";
  }

  // File, Print, and Yes at "Form Feed?".
  void print_with_form_feed() {
    keys("M-f");
    ASSERT_TRUE(wait_for("Printer Setup")) << screen();
    keys("p");
    ASSERT_TRUE(wait_for("Form Feed?")) << screen();
    keys("Enter");
    ASSERT_TRUE(wait_for("Form Feed?", false)) << screen();
  }
};

// The glyphs of a graphics line read back as calculator codes; a glyph shared
// by several codes reads as the smallest of them.
char code_of(const PrinterGlyph& glyph) {
  static const std::map<PrinterGlyph, char> codes = [] {
    std::map<PrinterGlyph, char> m;
    for (int code = 0xE0; code >= 1; --code) m[printer_glyph(std::uint8_t(code))] = char(code);
    return m;
  }();
  const auto found = codes.find(glyph);
  return found == codes.end() ? '?' : found->second;
}

std::string as_printed(const std::string& codes) {
  std::string line;
  for (char c : codes) line += code_of(printer_glyph(std::uint8_t(c)));
  return line;
}

std::vector<std::string> printed_lines(const PrinterPicture& picture) {
  std::vector<std::string> lines;
  for (const PictureStrip& strip : picture.strips) {
    std::string line;
    for (int cell = 0; cell < strip.cells; ++cell)
      line += code_of(picture_glyph(picture, strip, cell));
    lines.push_back(line);
  }
  return lines;
}

// The program's lines in calculator codes.
std::vector<std::string> program_lines(const std::string& path) {
  std::vector<std::uint8_t> file(PROGRAM_BUFFER_SIZE), text(PROGRAM_BUFFER_SIZE);
  std::size_t length = 0;
  EXPECT_EQ(read_program_file(path, file.data(), text.data(), &length), 0) << path;
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == 0xD6) {
      lines.emplace_back();
    } else {
      lines.back() += char(text[i]);
    }
  }
  return lines;
}

TEST_F(PrintEndToEnd, FilePrintSendsAnEpsonListingOfTheProgramToTheLptFile) {
  write_ports(dir + "/listing.prn", "# printer capture\n");
  copy_example("ANGLES.85P", "ANGLES.85P");
  start("ANGLES.85P");
  ASSERT_TRUE(wait_for("ANGLES.85P")) << screen();
  print_with_form_feed();
  // The job reaches the file when it ends, just after the question.
  const std::string stream = wait_for_file(
      "listing.prn",
      [](const std::string& bytes) {
        return bytes.size() >= 3 && bytes.compare(bytes.size() - 3, 3, "\x0C\r\n") == 0;
      },
      9);
  const std::vector<std::uint8_t> bytes(stream.begin(), stream.end());
  ASSERT_EQ(printer_stream_language(bytes), PrinterLanguage::EPSON);
  ASSERT_EQ(stream.substr(0, 8), std::string("\r\n\r\n\r\n\x1BK", 8))
      << "top margin, then graphics";
  EXPECT_EQ(stream.substr(stream.size() - 3), "\x0C\r\n") << "Yes fed the page";

  const PrinterPicture picture = decode_printer_stream(bytes, PrinterLanguage::EPSON);
  const std::vector<std::string> got = printed_lines(picture);
  const std::vector<std::string> lines = program_lines(dir + "/ANGLES.85P");
  ASSERT_GE(lines.size(), 5u);
  // The header names the file; then each line behind five spaces and a colon.
  ASSERT_FALSE(got.empty());
  // The header names the file as the user knows it, without directories.
  EXPECT_EQ(got[0], as_printed("      PROGRAM: ANGLES.85P"));
  std::vector<std::string> expected = {got[0]};
  for (const std::string& line : lines) {
    if (!line.empty() || &line != &lines.back()) expected.push_back(as_printed("     :" + line));
  }
  expected.push_back(as_printed("     :"));
  EXPECT_EQ(got, expected);
  // The calculator's own shapes: the angle sign and the store arrow of line 2.
  ASSERT_GE(picture.strips.size(), 3u);
  for (std::size_t cell = 0; cell < lines[1].size(); ++cell) {
    EXPECT_EQ(picture_glyph(picture, picture.strips[2], 6 + static_cast<int>(cell)),
              printer_glyph(std::uint8_t(lines[1][cell])))
        << "cell " << cell;
  }
}

// A printer command that writes to the terminal itself (here through
// /dev/tty, as a spooler's prompt or message would) does not stay on the
// editor's screen once the job is over.
TEST_F(PrintEndToEnd, WhatAPrinterCommandWritesToTheTerminalIsPaintedOver) {
  write_ports("|cat > /dev/null; printf 'PAINTED BY THE PRINTER' > /dev/tty; touch " + dir +
              "/printed");
  std::ofstream(dir + "/notes.txt") << "first line\nsecond line\n";
  start("notes.txt");
  ASSERT_TRUE(wait_for("second line")) << screen();
  print_with_form_feed();
  const auto start_wait = std::chrono::steady_clock::now();
  while (!std::filesystem::exists(dir + "/printed") &&
         std::chrono::steady_clock::now() - start_wait < std::chrono::seconds(9))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(dir + "/printed")) << screen();
  EXPECT_TRUE(wait_for("PAINTED BY THE PRINTER", false, 3)) << screen();
  EXPECT_TRUE(wait_for("first line")) << screen();
  EXPECT_TRUE(wait_for("Line:   1  Column:  1")) << screen();
}

TEST_F(PrintEndToEnd, ThePrinterSetupDialogShowsTheSettings) {
  write_ports(dir + "/lpt1.prn");
  start("");
  keys("M-f");
  ASSERT_TRUE(wait_for("Printer Setup")) << screen();
  keys("i");
  ASSERT_TRUE(wait_for("Margins")) << screen();
  const std::string shown = screen();
  for (const char* text :
       {"Printer Setup", "Port:   Lpt1", "Left:        6", "Right:      70", "Top:         3",
        "Bottom:     55", "Printers", "( ) Laser", "(*) Epson", "OK", "Cancel", "Help"}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
  keys("M-r");
  keys("Up");
  ASSERT_TRUE(wait_for("Right:      71")) << screen();
  keys("Escape");
  ASSERT_TRUE(wait_for("Margins", false)) << screen();
}

}  // namespace
