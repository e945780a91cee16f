// Prints lines of calculator codes as dot graphics, in Epson 8-dot graphics or
// HP PCL raster graphics, one byte at a time through the printer service, and
// counts the lines on the page.
#pragma once

#include <cstdint>
#include <functional>

// Result codes: PRINTER_OK, or a failure whose low byte reads as a status byte.
inline constexpr std::uint16_t PRINTER_OK = 0x90;
// The link's abort flag was set, or the printer refused the high byte of an
// Epson graphics count.
inline constexpr std::uint16_t PRINTER_ABORTED = 0x02;
// A Laser raster byte, row end or blank row was refused.
inline constexpr std::uint16_t PRINTER_RASTER_FAILED = 0xFFFF;

// A status byte counts as accepted when time-out, I/O error and out of paper
// are all clear.
inline constexpr std::uint8_t PRINTER_REFUSED_BITS = 0x29;

inline constexpr std::int16_t PRINTER_EPSON = 0;
inline constexpr std::int16_t PRINTER_LASER = 1;  // any value other than 1 prints Epson

inline constexpr int PRINTER_LINE_CELLS = 200;  // most cells in one printed line

// The printer service, for the port selected by number (0 to 2).
struct PrinterSink {
  std::function<std::uint8_t(int port, std::uint8_t byte)> send;  // the status after the byte
  std::function<std::uint8_t(int port)> status;                   // sends nothing
  // Opens the port for a plain-text stream; false when it cannot be opened.
  std::function<bool(int port)> open;
  // Ends a job, so that a spooler command receives it; the status of the end.
  std::function<std::uint8_t(int port)> close;
};

struct PrinterDriver {
  std::int16_t port_number = 0;
  std::uint16_t last_status = 0;  // of the latest status request
  std::int16_t printer_type = PRINTER_EPSON;
  std::int16_t top_margin = 3;  // copies, refreshed by every listing
  std::int16_t bottom_margin = 55;
  std::int16_t line_counter = 0;  // lines on the current page, kept between listings
  PrinterSink sink;
  // The link driver's abort flag; no line is printed while it is set.
  std::function<bool()> abort_requested;
};

// The driver of the run, printing through the ports of the ports file.
PrinterDriver& printer_driver();
// Sets the run's copy of the printer type (the configuration's listener).
void printer_set_type(int printer_type);

void printer_select_port(PrinterDriver& driver, int port);
// The printer's status byte, also kept as last status.
std::uint8_t printer_status(PrinterDriver& driver);
// Prints count cells (at most PRINTER_LINE_CELLS) as one graphics line and
// counts it for the page, whatever the outcome.
std::uint16_t printer_print_line(PrinterDriver& driver, const std::uint8_t* cells, int count);
// Epson: carriage return and line feed; Laser: nothing. Not counted.
std::uint16_t printer_end_line(PrinterDriver& driver);
// Carriage return and line feed, counted for the page.
std::uint16_t printer_new_line(PrinterDriver& driver);
// A form feed; the line counter stays as it is.
std::uint16_t printer_form_feed(PrinterDriver& driver);
// Ends the job at the selected port (closes the device, lets a spooler command
// finish) and returns how it ended.
std::uint16_t printer_finish(PrinterDriver& driver);
