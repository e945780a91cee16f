// Help topic lines come from the help file: the markup parser must take any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/help_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    line += static_cast<char>(data[i]);
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  ShownHelpText shown = strip_help_markup(lines);
  for (const HelpReference& r : shown.references) {
    const std::string& text = shown.lines.at(static_cast<std::size_t>(r.line));
    if (r.start < 0 || r.length <= 0 || static_cast<std::size_t>(r.start + r.length) > text.size())
      __builtin_trap();
  }
  return 0;
}
