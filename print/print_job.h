// The Print command: program files as listings drawn by the graphics driver,
// other files as plain text, with the progress box, the form-feed question and
// the printer's status messages. The dialogs themselves are the caller's: they
// come in through PrintUi.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "print/printer_driver.h"

inline constexpr char PRINT_ERROR_TITLE[] = "Error";
inline constexpr char PRINT_ERROR_BUTTON[] = "   OK   ";
inline constexpr char MSG_NO_PRINTER[] = "No printer selected";
inline constexpr char MSG_NOTHING_IN_FILE[] = "Nothing In File";
inline constexpr char MSG_CANNOT_OPEN_PRINTER[] = "Cannot open printer file";
inline constexpr char MSG_FORM_FEED[] = "Form Feed?";  // question box without a title
inline constexpr char PRINT_PROGRESS_TEXT[] = "Printing";
inline constexpr int PRINT_PROGRESS_CELLS = 20;

inline constexpr char LISTING_HEADER[] = " PROGRAM: ";
inline constexpr std::uint8_t LISTING_COLON = 0x3A;
inline constexpr std::uint8_t CALCULATOR_NEWLINE = 0xD6;
inline constexpr std::uint8_t TEXT_NEWLINE = 0x0A;
// Reported when the listing's last line end fails, whatever the printer said.
inline constexpr std::uint16_t PRINTER_NOT_RESPONDING = 0x40;

// The status message for the low byte of a failure code: the first rule
// whose bit is as given.
struct PrinterStatusRule {
  std::uint8_t bit;
  bool set;
  const char* message;
};
inline constexpr PrinterStatusRule PRINTER_STATUS_RULES[] = {
    {0x40, true, "Printer Not Responding"}, {0x20, true, "Printer Paper Out"},
    {0x10, false, "Printer Off-Line"},      {0x08, true, "Printer I/O Error"},
    {0x80, false, "Printer Busy"},          {0x01, true, "Printer Timed Out"},
};
inline constexpr char MSG_PRINTER_NOT_RESPONDING[] = "Printer Not Responding";

const char* printer_status_message(std::uint16_t code);

// The window kit's part, supplied by the caller.
struct PrintUi {
  // The progress box: a bar of PRINT_PROGRESS_CELLS cells, the program window's
  // title, the text PRINT_PROGRESS_TEXT.
  std::function<void(std::string_view title)> open_progress;
  // Shows a percentage; true when the user has chosen to stop.
  std::function<bool(int percent)> show_progress;
  std::function<void()> close_progress;
  // MSG_FORM_FEED with "  Yes   " and "   No   "; true for Yes.
  std::function<bool()> ask_form_feed;
  // A PRINT_ERROR_TITLE box with the message and one PRINT_ERROR_BUTTON.
  std::function<void(const char* message)> show_error;
};

struct PrintMargins {
  int left = 6;
  int right = 70;
  int top = 3;
  int bottom = 55;
};

struct PrintResult {
  std::uint16_t code = PRINTER_OK;  // the failure behind message, or PRINTER_OK
  const char* message = nullptr;    // what was shown with show_error, if anything
  bool stopped = false;             // the user stopped in the progress box
};

// True for a file name ending in "85P" (the P in either case).
bool print_as_listing(std::string_view file_name);

struct PrintRequest {
  std::string_view port_setting;  // the printer port setting
  PrintMargins margins;
  std::string_view file_name;          // empty for a window that has none yet
  std::string_view title;              // the program window's title
  std::span<const std::uint8_t> text;  // the window's text, in screen codes
  // Screen code to calculator code (the code swap table) for listings.
  std::uint8_t (*to_calculator_code)(std::uint8_t) = nullptr;
};

// The Print command for one program window.
PrintResult print_command(const PrintRequest& request, PrinterDriver& driver, const PrintUi& ui);

// A program listing of text in calculator codes, at the driver's selected
// port with the driver's printer type.
PrintResult print_listing(PrinterDriver& driver, std::span<const std::uint8_t> text,
                          std::string_view file_name, std::string_view title, PrintMargins margins,
                          const PrintUi& ui);

// Plain text, written unchanged as a text stream (a line end reaches the
// printer as CR LF) to the port numbered port.
PrintResult print_plain_text(PrinterDriver& driver, int port, std::span<const std::uint8_t> text,
                             std::string_view title, PrintMargins margins, const PrintUi& ui);
