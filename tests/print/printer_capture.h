// Test doubles for printing: a printer service that captures bytes (and can
// refuse them), a recording stand-in for the dialogs, and fixture reading.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "print/print_job.h"
#include "print/printer_driver.h"

struct CapturedPrinter {
  std::vector<std::uint8_t> bytes;  // every byte accepted
  std::vector<int> ports;           // the port of each accepted byte
  std::uint8_t status = 0x90;       // what a status request answers
  int status_requests = 0;
  long refuse_from = -1;        // index of the first refused byte, -1: none
  std::uint8_t refusal = 0x30;  // the status a refused byte gets
  bool can_open = true;
  int opens = 0;
  int closes = 0;
};

inline PrinterSink capture_sink(std::shared_ptr<CapturedPrinter> printer) {
  PrinterSink sink;
  sink.send = [printer](int port, std::uint8_t byte) -> std::uint8_t {
    const long index = static_cast<long>(printer->bytes.size());
    // A refused byte is not kept, so every later one is refused too.
    if (printer->refuse_from >= 0 && index >= printer->refuse_from) return printer->refusal;
    printer->bytes.push_back(byte);
    printer->ports.push_back(port);
    return 0x90;
  };
  sink.status = [printer](int) {
    ++printer->status_requests;
    return printer->status;
  };
  sink.open = [printer](int) {
    ++printer->opens;
    return printer->can_open;
  };
  sink.close = [printer](int) -> std::uint8_t {
    ++printer->closes;
    return 0x90;
  };
  return sink;
}

struct RecordedUi {
  std::vector<std::string>
      events;  // "open Title", "progress 50", "close", "form feed?", "error ..."
  std::vector<int> percents;
  int stop_at_percent = -1;  // the user stops when this percentage shows
  bool form_feed = false;
};

inline PrintUi recorded_ui(std::shared_ptr<RecordedUi> ui) {
  PrintUi result;
  result.open_progress = [ui](std::string_view title) {
    ui->events.push_back("open " + std::string(title));
  };
  result.show_progress = [ui](int percent) {
    ui->percents.push_back(percent);
    return percent == ui->stop_at_percent;
  };
  result.close_progress = [ui] { ui->events.push_back("close"); };
  result.ask_form_feed = [ui] {
    ui->events.push_back("form feed?");
    return ui->form_feed;
  };
  result.show_error = [ui](const char* message) {
    ui->events.push_back(std::string("error ") + message);
  };
  return result;
}

// A fixture of hexadecimal byte pairs; '#' starts a comment line.
inline std::vector<std::uint8_t> read_hex_fixture(const std::string& name) {
  std::ifstream file(std::string(VORNAK_SOURCE_DIR) + "/tests/print/fixtures/" + name);
  std::vector<std::uint8_t> bytes;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoi(word, nullptr, 16)));
  }
  return bytes;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}
