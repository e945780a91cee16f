// help_compressor TEXT HLP: writes the help text TEXT as the compressed help
// file HLP. Comment lines (';') are left out. A line too long for the help
// reader's line buffer stops the build rather than being cut on screen.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "help/help_compression.h"
#include "help/help_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: help_compressor TEXT HLP\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "help_compressor: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = help_text_without_comments(source);

  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // The line, its line feed and the terminating zero must fit the buffer.
    if (line.size() + 2 > static_cast<size_t>(HELP_LINE_SIZE)) {
      std::fprintf(stderr,
                   "help_compressor: %s: text line %d is %zu characters long (at most %d)\n",
                   argv[1], number, line.size(), HELP_LINE_SIZE - 2);
      return 1;
    }
  }

  const auto image = compress_help_text(text);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "help_compressor: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
