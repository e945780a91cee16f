// The editor with its printer ports sent to files in the scratch directory:
// a ports file under the fixture's configuration directory names them, so no
// test reaches a printer of the machine.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "print/port_sink.h"
#include "print/printer_driver.h"
#include "print/printer_glyphs.h"
#include "print/printer_picture.h"
#include "tests/app/editor_fixture.h"

class PrintTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    write_ports({port_path(0), port_path(1), port_path(2)});
    // The driver lives for the whole run; each test starts from a fresh one.
    PrinterDriver& driver = printer_driver();
    driver.sink = printer_port_sink();
    driver.port_number = 0;
    driver.printer_type = PRINTER_EPSON;
    driver.line_counter = 0;
  }

  void TearDown() override {
    printer_driver().sink = printer_port_sink();
    EditorTest::TearDown();
  }

  std::string port_path(int port) {
    return (dir / ("lpt" + std::to_string(port + 1) + ".prn")).string();
  }

  // Lpt1 to Lpt3 go to these targets ("|command" for a spooler command).
  void write_ports(const std::vector<std::string>& targets) { write_ports_file(targets); }

  std::vector<std::uint8_t> printed(int port = 0) {
    std::ifstream in(port_path(port), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool port_written(int port) { return std::filesystem::exists(port_path(port)); }

  void set_port_setting(const char* text) {
    std::memset(configuration().printer_port, 0, sizeof configuration().printer_port);
    const std::size_t length =
        std::min(std::strlen(text), sizeof configuration().printer_port - 1);
    std::memcpy(configuration().printer_port, text, length);
  }

  Window window_titled(const char* title) {
    for (Window w : program_windows()) {
      if (std::string(window_title(w)) == title) return w;
    }
    return nullptr;
  }

  // Brings the window to the front and prints it.
  void print(Window w) {
    send_message(w, MSG_SETFOCUS, 1);
    kit_run_until_idle();
    command(ID_PRINT);
  }

  std::optional<std::string> old_xdg;
};

// A modal step that keeps the screen and then presses the keys.
inline ModalAction look_then(std::string* screen, std::vector<int> keys) {
  return [screen, keys](Window) {
    if (screen) *screen = screen_text();
    for (int k : keys) headless_post_key(k);
  };
}

// Reads glyphs back as calculator codes; a glyph shared by several codes
// (the blank one, say) reads as the smallest of them.
inline const std::map<PrinterGlyph, char>& glyph_codes() {
  static const std::map<PrinterGlyph, char> codes = [] {
    std::map<PrinterGlyph, char> m;
    for (int code = 0xE0; code >= 1; --code) m[printer_glyph(std::uint8_t(code))] = char(code);
    return m;
  }();
  return codes;
}

// Calculator codes as they read back from paper.
inline std::string as_printed(const std::string& codes) {
  std::string line;
  for (char c : codes) line += glyph_codes().at(printer_glyph(std::uint8_t(c)));
  return line;
}

// Every graphics line of a picture read back as calculator codes through the
// dots that would reach the paper, '?' where no glyph matches.
inline std::vector<std::string> printed_lines(const PrinterPicture& picture) {
  std::vector<std::string> lines;
  for (const PictureStrip& strip : picture.strips) {
    std::string line;
    for (int cell = 0; cell < strip.cells; ++cell) {
      const auto found = glyph_codes().find(picture_glyph(picture, strip, cell));
      line += found == glyph_codes().end() ? '?' : found->second;
    }
    lines.push_back(line);
  }
  return lines;
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
