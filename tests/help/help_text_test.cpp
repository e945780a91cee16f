// The help text VORNAK ships: every topic the program asks for is there, and
// the markup, links and line sizes are sound, in the built VORNAK.hlp and in
// the source VORNAK.TXT alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "help/help_file.h"
#include "platform/kit/help.h"
#include "ti85file/program_messages.h"

namespace {

const std::string COMPRESSED_DIRECTORY = VORNAK_BINARY_DIR;
const std::string TEXT_DIRECTORY = std::string(VORNAK_SOURCE_DIR) + "/data/help";

// Topic names asked for besides the command identifiers' names and the
// function-menu dialogs' help names: the dialog templates, the label of the
// menus' name field, the program window, the application window and Check
// Program's list.
const char* const OTHER_TOPICS[] = {
    "FileOpen",   "SaveAs",      "ExitApp", "SearchTextDB", "ReplaceTextDB", "MsgBox",
    "InputBoxDB", "SliderBoxDB", "Display", "Windows",      "HelpBox",       "PrintSetup",
    "SendSetup",  "0",           "workspace", "VORNAK",        "CheckList",
};

std::vector<std::string> asked_topics() {
  std::vector<std::string> names;
  // The program's identifiers and the kit's range above them.
  for (int command = 0; command <= KIT_COMMAND_LAST; ++command) {
    if (const char* name = command_name(command)) names.emplace_back(name);
  }
  for (const FunctionMenu& menu : FUNCTION_MENUS) names.emplace_back(menu.help_name);
  for (const char* name : OTHER_TOPICS) names.emplace_back(name);
  // Each message of the program checker and the tokenizer explains itself.
  for (int code = 1; code <= static_cast<int>(ProgramMessage::UNREACHABLE); ++code) {
    names.emplace_back(program_message(static_cast<ProgramMessage>(code)).help_topic);
  }
  return names;
}

struct LoadedHelp {
  std::vector<HelpIndexEntry> index;
  std::map<std::string, HelpTopic> topics;
};

LoadedHelp load_from(const std::string& directory, bool compressed) {
  LoadedHelp help;
  EXPECT_TRUE(load_help_index({directory})) << directory;
  EXPECT_EQ(help_file_compressed(), compressed) << help_file_path();
  help.index = help_index();
  for (const HelpIndexEntry& entry : help.index) {
    HelpTopic topic;
    EXPECT_TRUE(help_topic_source(entry.name.c_str(), &topic)) << entry.name;
    help.topics[entry.name] = topic;
  }
  return help;
}

class ShippedHelp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = new LoadedHelp(load_from(TEXT_DIRECTORY, false));
    compressed_ = new LoadedHelp(load_from(COMPRESSED_DIRECTORY, true));
    release_help_index();
  }
  static void TearDownTestSuite() {
    delete text_;
    delete compressed_;
  }
  static LoadedHelp* text_;
  static LoadedHelp* compressed_;
};

LoadedHelp* ShippedHelp::text_ = nullptr;
LoadedHelp* ShippedHelp::compressed_ = nullptr;

// A cross-reference in a text line: '[', '.' or '*', one more character, the
// shown text, ']', then '<name>'.
struct Reference {
  bool jump;
  std::string text;
  std::string target;
};

std::vector<Reference> references_in(const std::string& line, std::string* fault) {
  std::vector<Reference> found;
  for (size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1)) {
    // The help window takes only "[.." and "[**" as markup: "[,step]" is text.
    if (at + 1 < line.size() && line[at + 1] != '.' && line[at + 1] != '*') continue;
    if (at + 3 > line.size()) {
      *fault = "a '[' that starts no reference";
      return found;
    }
    const size_t close = line.find(']', at + 3);
    if (close == std::string::npos || close == at + 3) {
      *fault = "a reference without ']' or text";
      return found;
    }
    Reference reference{line[at + 1] == '.', line.substr(at + 3, close - at - 3), ""};
    if (reference.text.find('[') != std::string::npos) {
      *fault = "a '[' inside a reference";
      return found;
    }
    if (close + 1 >= line.size() || line[close + 1] != '<' ||
        line.find('>', close + 2) == std::string::npos) {
      *fault = "a reference without '<topic>'";
      return found;
    }
    const size_t end = line.find('>', close + 2);
    reference.target = line.substr(close + 2, end - close - 2);
    found.push_back(reference);
    at = end;
  }
  return found;
}

TEST_F(ShippedHelp, EveryTopicTheProgramAsksForExists) {
  ASSERT_FALSE(text_->index.empty());
  for (const LoadedHelp* help : {text_, compressed_}) {
    // find_help_topic needs the index loaded: check by the same matching rule.
    for (const std::string& name : asked_topics()) {
      bool found = false;
      for (const HelpIndexEntry& entry : help->index) {
        found = found || help_names_match(name.c_str(), entry.name.c_str());
      }
      EXPECT_TRUE(found) << "no help topic " << name;
    }
  }
  EXPECT_GE(asked_topics().size(), 99u + FUNCTION_MENU_COUNT + std::size(OTHER_TOPICS));
}

TEST_F(ShippedHelp, BothVariantsHoldTheSameText) {
  ASSERT_EQ(text_->index.size(), compressed_->index.size());
  for (size_t i = 0; i < text_->index.size(); ++i) {
    const HelpIndexEntry& a = text_->index[i];
    const HelpIndexEntry& b = compressed_->index[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.previous, b.previous) << a.name;
    EXPECT_EQ(a.next, b.next) << a.name;
    EXPECT_EQ(a.line_count, b.line_count) << a.name;
    EXPECT_EQ(a.width, b.width) << a.name;
    const HelpTopic& x = text_->topics[a.name];
    const HelpTopic& y = compressed_->topics[a.name];
    EXPECT_EQ(x.title, y.title) << a.name;
    EXPECT_EQ(x.lines, y.lines) << a.name;
  }
}

TEST_F(ShippedHelp, NamesAreDistinctAndTopicsHaveTitles) {
  const auto& index = text_->index;
  for (size_t i = 0; i < index.size(); ++i) {
    for (size_t j = i + 1; j < index.size(); ++j) {
      EXPECT_FALSE(help_names_match(index[i].name.c_str(), index[j].name.c_str()))
          << index[j].name << " is hidden behind " << index[i].name;
    }
    const HelpTopic& topic = text_->topics.at(index[i].name);
    EXPECT_FALSE(topic.title.empty()) << index[i].name;
    EXPECT_LE(topic.title.size(), 60u) << index[i].name;
    EXPECT_FALSE(topic.lines.empty()) << index[i].name;
    // The help window is the widest line plus 6 columns: it must fit 80.
    EXPECT_LE(index[i].width, 66) << index[i].name;
  }
}

TEST_F(ShippedHelp, CrossReferencesAreWellFormedAndLeadToTopics) {
  for (const auto& [name, topic] : text_->topics) {
    for (const std::string& line : topic.lines) {
      std::string fault;
      for (const Reference& reference : references_in(line, &fault)) {
        EXPECT_TRUE(text_->topics.count(reference.target))
            << name << ": " << reference.text << " leads to no topic " << reference.target;
      }
      EXPECT_EQ(fault, "") << name << ": " << line;
      // A "<topic>" outside a reference is one whose "[.." was lost; a lone
      // '<' or '>' (IS>, DS<) is text.
      std::string outside = line;
      for (const Reference& reference : references_in(line, &fault)) {
        const std::string whole = "]<" + reference.target + ">";
        const std::size_t at = outside.find(whole);
        if (at != std::string::npos) outside.erase(at, whole.size());
      }
      static const std::regex topic_name("<[^ <>]+>");
      EXPECT_FALSE(std::regex_search(outside, topic_name))
          << name << ": a topic name outside a reference: " << line;
    }
  }
}

TEST_F(ShippedHelp, PrevAndNextMakeOneChainThroughTheManual) {
  const auto& index = text_->index;
  std::set<std::string> in_chain;
  for (const HelpIndexEntry& entry : index) {
    if (!entry.previous.empty() || !entry.next.empty()) in_chain.insert(entry.name);
    if (!entry.next.empty()) {
      ASSERT_TRUE(text_->topics.count(entry.next)) << entry.name << " -> " << entry.next;
      EXPECT_EQ(text_->topics.at(entry.next).previous, entry.name) << entry.next;
    }
    if (!entry.previous.empty()) {
      ASSERT_TRUE(text_->topics.count(entry.previous)) << entry.name << " <- " << entry.previous;
      EXPECT_EQ(text_->topics.at(entry.previous).next, entry.name) << entry.previous;
    }
  }
  // From the index, Next visits every chained topic once.
  ASSERT_EQ(index.front().name, "ID_HELPINDEX");
  EXPECT_TRUE(index.front().previous.empty());
  std::set<std::string> visited;
  for (std::string name = "ID_HELPINDEX"; !name.empty(); name = text_->topics.at(name).next) {
    ASSERT_TRUE(visited.insert(name).second) << "the chain loops at " << name;
  }
  EXPECT_EQ(visited, in_chain);
  // Every command identifier's topic is part of the manual.
  for (int command = 0; command < 256; ++command) {
    if (const char* name = command_name(command)) {
      EXPECT_TRUE(in_chain.count(name)) << name;
    }
  }
}

TEST_F(ShippedHelp, EveryTopicCanBeReachedFromTheIndex) {
  std::set<std::string> reached{"ID_HELPINDEX"};
  std::vector<std::string> pending{"ID_HELPINDEX"};
  while (!pending.empty()) {
    const HelpTopic& topic = text_->topics.at(pending.back());
    pending.pop_back();
    std::vector<std::string> targets;
    for (const std::string& line : topic.lines) {
      std::string fault;
      for (const Reference& reference : references_in(line, &fault))
        targets.push_back(reference.target);
    }
    for (const std::string& target : targets) {
      if (text_->topics.count(target) && reached.insert(target).second) pending.push_back(target);
    }
  }
  for (const HelpIndexEntry& entry : text_->index) {
    EXPECT_TRUE(reached.count(entry.name)) << entry.name << " is reached by no reference";
  }
}

TEST(ShippedHelpSource, IsPlainAsciiInLinesThatFit) {
  std::ifstream in(TEXT_DIRECTORY + "/" + HELP_TEXT_FILE_NAME, std::ios::binary);
  ASSERT_TRUE(in);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  size_t line_start = 0;
  int number = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      EXPECT_LE(i - line_start + 2, static_cast<size_t>(HELP_LINE_SIZE)) << "line " << number;
      line_start = i + 1;
      ++number;
      continue;
    }
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "line " << number << " holds byte " << int(c);
  }
}

}  // namespace
