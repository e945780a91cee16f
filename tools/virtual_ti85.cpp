// A simulated TI-85 on the far end of the cable library's virtual link, for
// trying the link without a calculator and for the end-to-end tests. It
// opens its end, says "ready", then takes commands, one a line, on standard
// input:
//   take              take one transmission ("took NAME" for each variable),
//                     or answer one screen request
//   send FILE...      send the variables of these files, as XMIT does
//   send-taken        send back everything taken so far
//   quit
// Each command ends with "done" or "failed" on standard output. Whoever
// drives it holds the virtual link's lock.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "link/testing/virtual/virtual_calculator.h"

namespace {

bool read_variables(const std::string& path, std::vector<SentVariable>& out) {
  std::ifstream in(path, std::ios::binary);
  return file_variables(Bytes{std::istreambuf_iterator<char>(in), {}}, out);
}

// What the display shows when the computer asks: a frame and a diagonal.
Bytes display_picture() {
  Bytes picture(1024, 0);
  auto set = [&](int x, int y) { picture[static_cast<std::size_t>(y * 16 + x / 8)] |= 0x80 >> (x % 8); };
  for (int x = 0; x < 128; ++x) {
    set(x, 0);
    set(x, 63);
    set(x, x / 2);
  }
  for (int y = 0; y < 64; ++y) {
    set(0, y);
    set(127, y);
  }
  return picture;
}

void answer(bool ok) {
  std::printf("%s\n", ok ? "done" : "failed");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int port = 2;
  if (argc == 3 && std::strcmp(argv[1], "--port") == 0) port = std::atoi(argv[2]);
  VirtualCalculator calculator;
  if (!calculator.open(port)) {
    std::fprintf(stderr, "virtual_ti85: cannot open port %d of the virtual link\n", port);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::vector<SentVariable> taken;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "quit") break;
    CalculatorSession session;
    session.upload.screen = display_picture();
    if (command == "take") {
      const bool ok = calculator.run(session, false, 60000);
      for (const SentVariable& variable : session.taken) {
        std::printf("took %s\n", variable.name.c_str());
        taken.push_back(variable);
      }
      answer(ok);
    } else if (command == "send" || command == "send-taken") {
      bool ok = true;
      if (command == "send-taken") {
        session.upload.variables = taken;
      } else {
        for (std::string file; words >> file;) ok = ok && read_variables(file, session.upload.variables);
      }
      answer(ok && calculator.run(session, true, 5000));
    } else if (!command.empty()) {
      answer(false);
    }
  }
  calculator.close();
  return 0;
}
