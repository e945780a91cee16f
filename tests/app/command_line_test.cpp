// The command line's options as the parser reads them: help and version
// first, unknown options named as such, `--` ending the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/app/parse_words.h"

namespace {

struct Case {
  std::vector<std::string> words;
  RunMode mode;
  std::string error;  // a part of the message, for MISUSE
};

TEST(CommandLine, ModesAndMisuses) {
  const Case cases[] = {
      {{}, RunMode::EDITOR, ""},
      {{"-h"}, RunMode::HELP, ""},
      {{"x.85P", "--help", "--bogus"}, RunMode::HELP, ""},
      {{"--version"}, RunMode::VERSION, ""},
      {{"--", "-x", "--help"}, RunMode::EDITOR, ""},
      {{"-"}, RunMode::EDITOR, ""},
      {{"--bogus"}, RunMode::MISUSE, "unknown option '--bogus'"},
      // An unknown option beside a known one is still named as unknown.
      {{"--text", "-g.85P"}, RunMode::MISUSE, "unknown option '-g.85P'"},
      {{"-x", "--pack", "a", "b"}, RunMode::MISUSE, "unknown option '-x'"},
      {{"--text=a.85P"}, RunMode::MISUSE, "unknown option '--text=a.85P'"},
      {{"--text", "--pack", "a", "b"}, RunMode::MISUSE, "'--text' and '--pack' do not go together"},
      {{"--text", "--", "-g.85P"}, RunMode::TEXT, ""},
      {{"--text"}, RunMode::MISUSE, "--text takes one program file"},
      {{"--pack", "a.txt"}, RunMode::MISUSE, "--pack takes a text file and a program file"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += word + " ";
    const CommandLine line = parse_words(c.words);
    EXPECT_EQ(line.mode, c.mode) << shown;
    if (c.mode == RunMode::MISUSE) {
      EXPECT_NE(line.error.find(c.error), std::string::npos) << shown << line.error;
    }
  }
}

}  // namespace
