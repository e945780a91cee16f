// The link's command-line modes as the parser reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

CommandLine parse(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("vornak")};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return parse_command_line(static_cast<int>(argv.size()) - 1, argv.data());
}

struct ParseCase {
  std::vector<std::string> words;
  RunMode mode;
  std::vector<std::string> files;
  std::string port;
};

TEST(LinkCommandLine, ModesFilesAndPort) {
  const ParseCase cases[] = {
      {{"--send", "A.85P", "B.85P"}, RunMode::SEND, {"A.85P", "B.85P"}, ""},
      {{"--send", "A.85P", "--port", "Com3"}, RunMode::SEND, {"A.85P"}, "Com3"},
      {{"--port=com1", "--receive"}, RunMode::RECEIVE, {}, "com1"},
      {{"--receive", "backups"}, RunMode::RECEIVE, {"backups"}, ""},
      {{"--capture", "--port", "COM4", "screen.png"}, RunMode::CAPTURE, {"screen.png"}, "COM4"},
      {{"--send", "--", "--odd.85P"}, RunMode::SEND, {"--odd.85P"}, ""},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = parse(c.words);
    EXPECT_EQ(line.mode, c.mode) << c.words[0];
    EXPECT_EQ(line.files, c.files) << c.words[0];
    EXPECT_EQ(line.port, c.port) << c.words[0];
  }
}

TEST(LinkCommandLine, MisusesAreRefused) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"--send"},
                                             {"--receive", "a", "b"},
                                             {"--capture"},
                                             {"--capture", "a.png", "b.png"},
                                             {"--send", "A.85P", "--port"},
                                             {"--port", "Com2", "PROG.85P"},
                                             {"--text", "A.85P", "--port", "Com2"},
                                             {"--send", "A.85P", "--receive"}}) {
    EXPECT_EQ(parse(words).mode, RunMode::MISUSE) << words[0] << " " << words.size();
  }
}

}  // namespace
