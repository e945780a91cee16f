/*
 * Turns rows of character codes into Epson dot columns or PCL raster rows and hands them to the
 * driver's sink one byte at a time. Each byte comes back with a status, and the first refused one
 * ends the line; the helpers pass that status up, with 0 meaning accepted, until it becomes a
 * result code. The printer type picks the encoder, while the line counter decides when a form feed
 * and a new top margin go out. The sink and port must be set before printing.
 */
#include "print/printer_driver.h"

#include <algorithm>
#include <initializer_list>

#include "print/port_sink.h"
#include "print/printer_glyphs.h"

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t FF = 0x0C;

// A refusing status has at least one of the tested bits set and so is not zero, which lets the
// senders below use 0 for accepted. 0x30 is refused for its 0x20 bit; 0x10 alone passes.
bool accepted(std::uint8_t status) {
  return (status & PRINTER_REFUSED_BITS) == 0;
}

// Sends one byte; 0 when accepted, else the status byte that refused it.
std::uint8_t send(PrinterDriver& driver, std::uint8_t byte) {
  const std::uint8_t status = driver.sink.send(driver.port_number, byte);
  return accepted(status) ? 0 : status;
}

// Sends bytes until one is refused; 0 when all were accepted.
std::uint8_t send_all(PrinterDriver& driver, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    if (const std::uint8_t refused = send(driver, byte)) return refused;
  }
  return 0;
}

std::uint16_t epson_line(PrinterDriver& driver, const std::uint8_t* cells, int count) {
  const int columns = 6 * count;
  // The column count goes out low byte first: 200 cells make 1200 columns, sent as 0xB0 and then
  // 0x04.
  if (const std::uint8_t refused = send_all(driver, {ESC, 'K', std::uint8_t(columns & 0xFF)})) {
    return refused;
  }
  if (send(driver, std::uint8_t(columns >> 8)) != 0) return PRINTER_ABORTED;
  for (int i = 0; i < count; ++i) {
    for (std::uint8_t column : printer_glyph(cells[i])) {
      if (const std::uint8_t refused = send(driver, column)) return refused;
    }
    if (const std::uint8_t refused = send(driver, 0x00)) return refused;  // 6 dots a character
  }
  if (const std::uint8_t refused = send_all(driver, {CR, LF})) return refused;
  return PRINTER_OK;
}

// The count in decimal digits, without leading zeros.
std::uint8_t send_decimal(PrinterDriver& driver, int value) {
  // Digits are stored from the units up and sent from the end, so 200 is held as 0, 0, 2. The do
  // loop gives 0 its one digit.
  char digits[12];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (length > 0) {
    if (const std::uint8_t refused = send(driver, std::uint8_t(digits[--length]))) return refused;
  }
  return 0;
}

// One raster byte of a cell: columns 0 to 4 of the glyph in bits 4 to 0, so
// each character is 8 dots wide with a 3-dot gap on its left.
std::uint8_t raster_byte(std::uint8_t code, std::uint8_t mask) {
  const PrinterGlyph& glyph = printer_glyph(code);
  std::uint8_t byte = 0;
  for (int column = 0; column < 5; ++column) {
    if (glyph[column] & mask) byte |= static_cast<std::uint8_t>(0x10 >> column);
  }
  return byte;
}

std::uint16_t laser_line(PrinterDriver& driver, const std::uint8_t* cells, int count) {
  if (const std::uint8_t refused = send_all(driver, {ESC, '*', 't', '7', '5', 'R',  //
                                                     ESC, '*', 'r', '0', 'A'})) {
    return refused;
  }
  // The mask walks the glyph columns from the top dot down, one raster row of count bytes at a
  // time. The eighth row is blank, since bit 0 of a glyph is clear, and with the five rows below
  // makes 13.
  for (int mask = 0x80; mask != 0; mask >>= 1) {
    if (const std::uint8_t refused = send_all(driver, {ESC, '*', 'b'})) return refused;
    if (const std::uint8_t refused = send_decimal(driver, count)) return refused;
    if (const std::uint8_t refused = send(driver, 'W')) return refused;
    for (int i = 0; i < count; ++i) {
      if (send(driver, raster_byte(cells[i], std::uint8_t(mask))) != 0)
        return PRINTER_RASTER_FAILED;
    }
    if (send_all(driver, {ESC, '*', 'r', 'B'}) != 0) return PRINTER_RASTER_FAILED;
  }
  // Five blank rows: a text line takes 13 dot rows.
  for (int row = 0; row < 5; ++row) {
    if (send_all(driver, {ESC, '*', 'b', '1', 'W', 0x00, ESC, '*', 'r', 'B'}) != 0) {
      return PRINTER_RASTER_FAILED;
    }
  }
  return PRINTER_OK;
}

void start_page(PrinterDriver& driver) {
  if (send(driver, FF) != 0) return;
  for (int line = 0; line < driver.top_margin; ++line) {
    if (send_all(driver, {CR, LF}) != 0) return;
  }
}

void count_line(PrinterDriver& driver) {
  ++driver.line_counter;
  // At or past the limit: margins may have shrunk since the previous listing
  // left the counter where it is.
  if (driver.line_counter >= driver.bottom_margin - driver.top_margin + 1) {
    start_page(driver);
    driver.line_counter = 0;
  }
}

std::uint16_t result_of(std::uint8_t refused) {
  return refused != 0 ? refused : PRINTER_OK;
}

}  // namespace

PrinterDriver& printer_driver() {
  static PrinterDriver driver = [] {
    PrinterDriver d;
    d.sink = printer_port_sink();
    return d;
  }();
  return driver;
}

void printer_set_type(int printer_type) {
  printer_driver().printer_type = static_cast<std::int16_t>(printer_type);
}

void printer_select_port(PrinterDriver& driver, int port) {
  driver.port_number = static_cast<std::int16_t>(port);
}

std::uint8_t printer_status(PrinterDriver& driver) {
  const std::uint8_t status = driver.sink.status(driver.port_number);
  driver.last_status = status;
  return status;
}

std::uint16_t printer_print_line(PrinterDriver& driver, const std::uint8_t* cells, int count) {
  // A negative count becomes 0, which still sends an Epson line's graphics header and line end.
  count = std::clamp(count, 0, PRINTER_LINE_CELLS);
  std::uint16_t result = PRINTER_ABORTED;
  // An empty abort_requested means no abort check. When the flag is set nothing of the line is
  // sent, yet it still counts below.
  if (!driver.abort_requested || !driver.abort_requested()) {
    result = driver.printer_type == PRINTER_LASER ? laser_line(driver, cells, count)
                                                  : epson_line(driver, cells, count);
  }
  count_line(driver);
  return result;
}

std::uint16_t printer_end_line(PrinterDriver& driver) {
  if (driver.printer_type == PRINTER_LASER) return PRINTER_OK;
  return result_of(send_all(driver, {CR, LF}));
}

std::uint16_t printer_new_line(PrinterDriver& driver) {
  const std::uint8_t refused = send_all(driver, {CR, LF});
  count_line(driver);
  return result_of(refused);
}

std::uint16_t printer_form_feed(PrinterDriver& driver) {
  return result_of(send(driver, FF));
}

std::uint16_t printer_finish(PrinterDriver& driver) {
  // Only close may be left empty, which counts as success; calling an empty send or status would
  // throw.
  if (!driver.sink.close) return PRINTER_OK;
  const std::uint8_t status = driver.sink.close(driver.port_number);
  return accepted(status) ? PRINTER_OK : status;
}
