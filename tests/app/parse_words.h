// The command line as the parser reads it, from words as a shell would pass them.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

inline CommandLine parse_words(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("vornak")};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return parse_command_line(static_cast<int>(argv.size()) - 1, argv.data());
}
