/*
 * Turns a print request into printer output along one of two paths. Names ending in 85P become
 * listings: the text is converted to calculator codes, gathered in a line buffer and drawn line by
 * line through the graphics driver. Other text goes byte by byte to the driver's sink, with
 * margins and page breaks counted here. Both paths limit the margins first, advance the progress
 * box per character, ask about a form feed after the text, and finish the port before reporting a
 * result.
 */
#include "print/print_job.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/path_parts.h"
#include "print/printer_setup.h"

namespace {

constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t FF = 0x0C;
constexpr std::uint8_t SPACE = 0x20;

// Margins as the dialog lists would show them: a configuration file may hold
// anything, and the listing's line buffer must not be written outside.
PrintMargins margins_within_lists(PrintMargins margins) {
  margins.left = margin_within_list(margins.left, HORIZONTAL_MARGIN_LIST_TOP);
  margins.right = margin_within_list(margins.right, HORIZONTAL_MARGIN_LIST_TOP);
  margins.top = margin_within_list(margins.top, VERTICAL_MARGIN_LIST_TOP);
  margins.bottom = margin_within_list(margins.bottom, VERTICAL_MARGIN_LIST_TOP);
  return margins;
}

struct Progress {
  const PrintUi& ui;
  std::uint64_t total;
  std::uint64_t handled = 0;
  // Starting at 100 makes the first small percentage count as a change: with 1,000 characters the
  // first shows 0 and the tenth shows 1.
  int last_shown = 100;
  bool open = false;

  void start(std::string_view title) {
    if (ui.open_progress) ui.open_progress(title);
    open = true;
  }
  bool show(int percent) {
    last_shown = percent;
    return ui.show_progress && ui.show_progress(percent);
  }
  // Counts one character; true when the user chose to stop.
  bool advance() {
    ++handled;
    // The total must not be zero; advance() is called only from loops over the text, which do not
    // run when it is empty.
    const int percent = static_cast<int>(handled * 100 / total);
    return percent != last_shown && show(percent);
  }
  void complete(bool stopped) {
    if (!stopped && last_shown < 100) show(100);
  }
  void close() {
    if (open && ui.close_progress) ui.close_progress();
    open = false;
  }
};

// Some messages come with PRINTER_OK as their code, such as a missing printer, so a caller has to
// look at message to tell whether something went wrong.
PrintResult report(const PrintUi& ui, std::uint16_t code, const char* message) {
  if (ui.show_error) ui.show_error(message);
  return PrintResult{code, message, false};
}

PrintResult report_status(const PrintUi& ui, std::uint16_t code) {
  return report(ui, code, printer_status_message(code));
}

bool ask_form_feed(const PrintUi& ui) {
  return ui.ask_form_feed && ui.ask_form_feed();
}

struct ListingLine {
  std::array<std::uint8_t, PRINTER_LINE_CELLS> cells{};
  int left;

  // Needs left to be at least 1. With left 6, cells 0 to 4 become spaces, cell 5 takes the mark
  // and text starts at cell 6.
  void prefix(std::uint8_t mark) {
    std::fill(cells.begin(), cells.begin() + (left - 1), SPACE);
    cells[left - 1] = mark;
  }
};

}  // namespace

const char* printer_status_message(std::uint16_t code) {
  const std::uint8_t status = static_cast<std::uint8_t>(code & 0xFF);
  // The order of the rules decides: 0x08 alone gives "Printer Off-Line", because the clear 0x10
  // bit matches first, while 0x18 reaches "Printer I/O Error". A status such as 0x90 matches no
  // rule and gets the message below.
  for (const PrinterStatusRule& rule : PRINTER_STATUS_RULES) {
    if (((status & rule.bit) != 0) == rule.set) return rule.message;
  }
  return MSG_PRINTER_NOT_RESPONDING;
}

bool print_as_listing(std::string_view file_name) {
  return file_name.ends_with("85P") || file_name.ends_with("85p");
}

PrintResult print_command(const PrintRequest& request, PrinterDriver& driver, const PrintUi& ui) {
  const int port = printer_port_number(request.port_setting);
  if (port < 0) return report(ui, PRINTER_OK, MSG_NO_PRINTER);
  if (request.text.size() <= 1) return report(ui, PRINTER_OK, MSG_NOTHING_IN_FILE);
  if (!print_as_listing(request.file_name)) {
    return print_plain_text(driver, port, request.text, request.title, request.margins, ui);
  }
  printer_select_port(driver, port);
  // Copied because the request only views the window's text. The conversion must come before
  // print_listing, which looks for CALCULATOR_NEWLINE.
  std::vector<std::uint8_t> codes(request.text.begin(), request.text.end());
  if (request.to_calculator_code != nullptr) {
    for (std::uint8_t& code : codes) code = request.to_calculator_code(code);
  }
  return print_listing(driver, codes, request.file_name, request.title, request.margins, ui);
}

PrintResult print_listing(PrinterDriver& driver, std::span<const std::uint8_t> text,
                          std::string_view file_name, std::string_view title, PrintMargins margins,
                          const PrintUi& ui) {
  margins = margins_within_lists(margins);
  const int left = margins.left;
  driver.top_margin = static_cast<std::int16_t>(margins.top);
  driver.bottom_margin = static_cast<std::int16_t>(margins.bottom);

  Progress progress{ui, text.size()};
  // Ends the listing on a failure; what was printed stays printed.
  const auto fail = [&](std::uint16_t code) {
    // The box is closed before the error is shown, and the driver is finished so that the job does
    // not stay open.
    progress.close();
    printer_finish(driver);
    return report_status(ui, code);
  };

  const std::uint8_t status = printer_status(driver);
  if (status != PRINTER_OK) return fail(status);

  ListingLine line{{}, left};
  for (int i = 0; i < margins.top; ++i) printer_end_line(driver);

  line.cells.fill(0);
  line.prefix(SPACE);
  // The header's leading space falls on the mark's cell, so the header text lines up with the
  // program text.
  int header_length = left - 1;
  // The file as the user knows it: its name, not the directories before it.
  const std::string_view shown = path_file_name(file_name);
  for (std::string_view part : {std::string_view(LISTING_HEADER), shown}) {
    for (char c : part) {
      // A name longer than the line is cut at the line's end.
      if (header_length == PRINTER_LINE_CELLS) break;
      line.cells[header_length++] = static_cast<std::uint8_t>(c);
    }
  }
  if (const std::uint16_t result = printer_print_line(driver, line.cells.data(), header_length);
      result != PRINTER_OK) {
    return fail(result);
  }

  // Header characters remain in the later cells, but each print stops at the given end, so only
  // cells written since are drawn.
  line.prefix(LISTING_COLON);
  progress.start(title);
  int position = left;
  bool wrapped = false;
  bool stopped = false;
  const auto print_up_to = [&](int end) {
    return printer_print_line(driver, line.cells.data(), end);
  };

  for (std::size_t i = 0; i < text.size() && !stopped; ++i) {
    const std::uint8_t code = text[i];
    std::uint16_t result = PRINTER_OK;
    if (code == CALCULATOR_NEWLINE) {
      // With margins 6 and 70, a line of 64 characters is printed as soon as it is full; the
      // newline right after it must not print an empty line.
      if (!wrapped) result = print_up_to(position);
      line.cells[left - 1] = LISTING_COLON;
      position = left;
      // A line that filled its printed line exactly has ended; the next empty
      // program line still prints.
      wrapped = false;
    } else {
      line.cells[position++] = code;
      wrapped = false;
      if (position >= margins.right) {
        result = print_up_to(position);
        // Continuation lines carry a space where a new program line has a colon.
        line.prefix(SPACE);
        position = left;
        wrapped = true;
      }
    }
    if (result != PRINTER_OK) return fail(result);
    stopped = progress.advance();
  }

  // Text after the last newline is a line of its own.
  if (position > left) {
    if (const std::uint16_t result = print_up_to(position); result != PRINTER_OK)
      return fail(result);
    line.cells[left - 1] = LISTING_COLON;
  }
  // A closing line with just the margin and the mark.
  if (const std::uint16_t result = print_up_to(left); result != PRINTER_OK) return fail(result);

  progress.complete(stopped);
  progress.close();
  if (ask_form_feed(ui)) {
    printer_form_feed(driver);
    // The driver starts counting lines afresh on the new page.
    driver.line_counter = 0;
  }
  if (printer_new_line(driver) != PRINTER_OK) {
    printer_finish(driver);
    PrintResult result = report_status(ui, PRINTER_NOT_RESPONDING);
    // The report leaves stopped false, so the user's choice is put back.
    result.stopped = stopped;
    return result;
  }
  // The job reaches a spooler command only now; it may still fail.
  if (const std::uint16_t end = printer_finish(driver); end != PRINTER_OK) {
    PrintResult result = report_status(ui, end);
    result.stopped = stopped;
    return result;
  }
  return PrintResult{PRINTER_OK, nullptr, stopped};
}

PrintResult print_plain_text(PrinterDriver& driver, int port, std::span<const std::uint8_t> text,
                             std::string_view title, PrintMargins margins, const PrintUi& ui) {
  margins = margins_within_lists(margins);
  PrinterSink& sink = driver.sink;
  if (sink.open && !sink.open(port)) {
    // A port sink counts the job as begun even when its open fails; closing ends it, so the next
    // print looks the port up again.
    if (sink.close) sink.close(port);
    return report(ui, PRINTER_OK, MSG_CANNOT_OPEN_PRINTER);
  }

  Progress progress{ui, text.size()};
  std::uint8_t refused = 0;
  // Sends one byte unless an earlier one was refused.
  const auto send = [&](std::uint8_t byte) {
    // Zero can stand for "nothing refused", as a refused status has at least one bit set. After
    // the first refusal the remaining bytes are dropped.
    if (refused != 0) return;
    const std::uint8_t status = sink.send(port, byte);
    if ((status & PRINTER_REFUSED_BITS) != 0) refused = status;
  };
  // As in a text stream, a line end reaches the printer as CR LF.
  const auto write = [&](std::uint8_t byte) {
    if (byte == LF) send(CR);
    send(byte);
  };

  int column = 0;
  int line = 0;
  const auto put_character = [&](std::uint8_t c) {
    // A full line is broken only when another character arrives, so a newline right after it makes
    // one line end, not two. A character that causes the break goes on to the new line.
    if (c == TEXT_NEWLINE || column >= margins.right) {
      write(CR);
      write(LF);
      ++line;
      // With top 3 and bottom 55, the first page takes 55 lines and later ones 52, since their
      // count starts after the top margin.
      if (line == margins.bottom) {
        write(FF);
        for (int i = 0; i < margins.top; ++i) write(LF);
        line = margins.top;
      }
      column = 0;
      if (c == TEXT_NEWLINE) return;
    }
    if (column == 0) {
      for (int i = 0; i < margins.left; ++i) write(SPACE);
      column += margins.left;
    }
    ++column;
    write(c);
  };

  progress.start(title);
  bool stopped = false;
  for (std::size_t i = 0; i < text.size() && !stopped && refused == 0; ++i) {
    put_character(text[i]);
    stopped = progress.advance();
  }
  if (refused == 0) {
    progress.complete(stopped);
    // Closed before the question, so the two boxes do not stand together.
    progress.close();
    write(ask_form_feed(ui) ? FF : CR);
  }
  progress.close();
  const std::uint8_t end = sink.close ? sink.close(port) : PRINTER_OK;
  // An earlier refusal takes precedence over the status of the close.
  if (refused == 0 && (end & PRINTER_REFUSED_BITS) != 0) refused = end;
  if (refused != 0) {
    PrintResult result = report_status(ui, refused);
    result.stopped = stopped;
    return result;
  }
  return PrintResult{PRINTER_OK, nullptr, stopped};
}
