#include "help/help_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "help/help_compression.h"
#include "platform/kit/help.h"
#include "platform/kit/window_classes.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The help files of one test; the index is released before they go.
class HelpDirectory {
 public:
  ~HelpDirectory() { release_help_index(); }
  const std::string& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(scratch_.file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  ScratchDirectory scratch_{"help_file_test"};
  std::string path_ = scratch_.path().string();
};

std::vector<std::string> names_of_index() {
  std::vector<std::string> names;
  for (const HelpIndexEntry& entry : help_index()) names.push_back(entry.name);
  return names;
}

HelpTopic topic_named(const char* name) {
  HelpTopic topic;
  EXPECT_TRUE(help_topic_source(name, &topic)) << name;
  return topic;
}

// Every line of the open file, from its start.
std::vector<std::string> all_lines() {
  std::vector<std::string> lines;
  char line[HELP_LINE_SIZE];
  while (read_help_line(line)) lines.emplace_back(line);
  return lines;
}

// A text that touches every rule of the format; ';' lines are comments.
const char* const SAMPLE_TEXT =
    "; help text for the tests\n"
    "lines before the first topic are ignored\n"
    "<First>\n"
    "[>>]<Second>\n"
    "The First Topic\n"
    "See [..the second]<Second> and a [**term]<Term>.\n"
    "; a comment inside a topic\n"
    "Plain line\n"
    "<Second>\n"
    "[<<]<First>\n"
    "[>>]<Fi?e>\n"
    "Second Topic\n"
    "one\n"
    "<broken header without its closing bracket\n"
    "a line that belongs to no topic\n"
    "another one\n"
    "<Fi?e>\n"
    "[<<]<Second>\n"
    "[this bracket line ends the link lines]\n"
    "[Title in brackets]\n"
    "wild\r\n"
    "<Term>\n"
    "A term\n"
    "<end>\n"
    "<After>\n"
    "never indexed\n";

enum class Variant { COMPRESSED, TEXT };

void write_variant(const HelpDirectory& directory, Variant variant, const std::string& text) {
  if (variant == Variant::COMPRESSED) {
    directory.write(HELP_FILE_NAME, compress_help_text(help_text_without_comments(text)));
  } else {
    directory.write(HELP_TEXT_FILE_NAME, text);
  }
}

class BothVariants : public ::testing::TestWithParam<Variant> {};

INSTANTIATE_TEST_SUITE_P(Help, BothVariants, ::testing::Values(Variant::COMPRESSED, Variant::TEXT),
                         [](const auto& info) {
                           return info.param == Variant::COMPRESSED ? "Compressed" : "Text";
                         });

TEST_P(BothVariants, IndexesTopicsWithLinksCountsAndWidths) {
  HelpDirectory directory;
  write_variant(directory, GetParam(), SAMPLE_TEXT);
  ASSERT_TRUE(load_help_index({directory.path()}));
  EXPECT_EQ(help_file_compressed(), GetParam() == Variant::COMPRESSED);

  // The header without '>' makes no entry and "<After>" follows "<end>".
  ASSERT_THAT(names_of_index(), ElementsAre("First", "Second", "Fi?e", "Term"));
  const auto& index = help_index();
  EXPECT_EQ(index[0].previous, "");
  EXPECT_EQ(index[0].next, "Second");
  EXPECT_EQ(index[1].previous, "First");
  EXPECT_EQ(index[1].next, "Fi?e");
  EXPECT_EQ(index[2].previous, "Second");
  EXPECT_EQ(index[2].next, "");

  // Comment lines are not counted; the broken topic's lines count nowhere.
  EXPECT_EQ(index[0].line_count, 2);
  EXPECT_EQ(index[1].line_count, 1);
  EXPECT_EQ(index[2].line_count, 1);
  EXPECT_EQ(index[3].line_count, 0);
  // "See the second and a term.\n": the markup is not counted.
  EXPECT_EQ(index[0].width, 27);
  EXPECT_EQ(index[1].width, 4);
}

TEST_P(BothVariants, TopicSourceGivesTitleLinesAndNeighbours) {
  HelpDirectory directory;
  write_variant(directory, GetParam(), SAMPLE_TEXT);
  ASSERT_TRUE(load_help_index({directory.path()}));

  const HelpTopic first = topic_named("first");
  EXPECT_EQ(first.title, "The First Topic");
  EXPECT_THAT(first.lines,
              ElementsAre("See [..the second]<Second> and a [**term]<Term>.", "Plain line"));
  // Next without Prev.
  EXPECT_EQ(first.previous, "");
  EXPECT_EQ(first.next, "Second");

  // The text stops at the broken header, whose lines belong to no topic.
  const HelpTopic second = topic_named("SECOND");
  EXPECT_EQ(second.title, "Second Topic");
  EXPECT_THAT(second.lines, ElementsAre("one"));

  // A '[' line that is no link ends the link lines; the next line is the title,
  // and a carriage return before the line feed is dropped.
  const HelpTopic wild = topic_named("File");
  EXPECT_EQ(wild.title, "[Title in brackets]");
  EXPECT_THAT(wild.lines, ElementsAre("wild"));
  EXPECT_EQ(wild.previous, "Second");
  EXPECT_EQ(wild.next, "");

  const HelpTopic term = topic_named("Term");
  EXPECT_EQ(term.title, "A term");
  EXPECT_THAT(term.lines, IsEmpty());

  HelpTopic missing;
  EXPECT_FALSE(help_topic_source("After", &missing));
  EXPECT_FALSE(help_topic_source("broken header without its closing bracket", &missing));
}

TEST_P(BothVariants, PositionsBringBackTheSameLine) {
  HelpDirectory directory;
  write_variant(directory, GetParam(), SAMPLE_TEXT);
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_TRUE(open_help_file());
  char line[HELP_LINE_SIZE];
  char again[HELP_LINE_SIZE];
  int lines = 0;
  for (;;) {
    const HelpPosition position = help_position();
    if (!read_help_line(line)) break;
    const HelpPosition after = help_position();
    set_help_position(position);
    ASSERT_TRUE(read_help_line(again));
    EXPECT_STREQ(again, line);
    set_help_position(after);
    ++lines;
  }
  close_help_file();
  EXPECT_EQ(lines, 24);  // the 26 lines less the 2 comments
}

TEST_P(BothVariants, LongLinesAreCutAtTheBuffer) {
  HelpDirectory directory;
  const std::string long_line(300, 'x');
  write_variant(directory, GetParam(), "<Long>\nTitle\n" + long_line + "\nafter\n<end>\n");
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_TRUE(open_help_file());
  char line[HELP_LINE_SIZE + 16];
  std::fill(std::begin(line), std::end(line), '#');
  ASSERT_TRUE(read_help_line(line));
  ASSERT_TRUE(read_help_line(line));
  ASSERT_TRUE(read_help_line(line));
  EXPECT_EQ(std::string(line), std::string(HELP_LINE_SIZE - 2, 'x') + "\n");
  EXPECT_EQ(line[HELP_LINE_SIZE], '#');  // nothing written past the buffer
  // The rest of the long line is skipped, not read as a line of its own.
  ASSERT_TRUE(read_help_line(line));
  EXPECT_STREQ(line, "after\n");
  close_help_file();
  EXPECT_EQ(help_index()[0].line_count, 2);
}

TEST_P(BothVariants, EndOfFileEndsTheTopicAndTheIndex) {
  HelpDirectory directory;
  write_variant(directory, GetParam(), "<A>\nTitle A\ntext\n<B>\n[<<]<A>\nTitle B\nlast");
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_THAT(names_of_index(), ElementsAre("A", "B"));
  EXPECT_THAT(topic_named("B").lines, ElementsAre("last"));
}

TEST(HelpNames, CaseAndQuestionMarksMatch) {
  struct Case {
    const char* asked;
    const char* topic;
    bool match;
  };
  const Case cases[] = {
      {"ID_OPEN", "ID_OPEN", true},
      {"id_open", "ID_OPEN", true},
      {"Id_OpEn", "id_oPeN", true},
      {"ID_?PEN", "ID_OPEN", true},
      {"ID_OPEN", "ID_?PEN", true},
      {"????", "Mode", true},
      {"Mode", "M??e", true},
      {"ID_OPEN", "ID_OPENX", false},
      {"ID_OPE", "ID_OPEN", false},
      {"ID_OPEN?", "ID_OPEN", false},
      {"Mode", "Node", false},
      {"", "", true},
      {"", "?", false},
      {"0", "0", true},
      {"ID_ROWS25", "ID_ROWS43", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(help_names_match(c.asked, c.topic), c.match) << c.asked << " / " << c.topic;
  }
}

TEST(HelpNames, FindTakesTheFirstMatchingTopic) {
  HelpDirectory directory;
  directory.write(HELP_TEXT_FILE_NAME,
                  "<Mode>\nFirst\n<MODE>\nSecond\n<M?de>\nThird\n<Fi?e>\nwild\n<end>\n");
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_NE(find_help_topic("mode"), nullptr);
  EXPECT_EQ(topic_named("mode").title, "First");
  EXPECT_EQ(topic_named("M?DE").title, "First");
  EXPECT_EQ(topic_named("Made").title, "Third");
  EXPECT_EQ(topic_named("FILE").title, "wild");
  EXPECT_EQ(find_help_topic("Modes"), nullptr);
  EXPECT_EQ(find_help_topic(nullptr), nullptr);
}

TEST(HelpLineWidth, LeavesOutTheMarkup) {
  EXPECT_EQ(help_line_width("abc\n"), 4);
  EXPECT_EQ(help_line_width("[..Open]<ID_OPEN>\n"), 5);
  EXPECT_EQ(help_line_width("a [**b]<B> c [..d]<D>\n"), 8);
  EXPECT_EQ(help_line_width("[..Open] no name\n"), 13);
  EXPECT_EQ(help_line_width("a < b\n"), 6);  // no closing '>': no group
}

// A hand-made tree whose codes are 1 to 9 bits long, so that characters run
// over byte boundaries of the stream.
struct HandTree {
  std::map<char, std::string> codes;
  std::vector<std::uint8_t> header;
};

HandTree chain_tree() {
  const std::string symbols = "\n<>aTqzyw";  // codes 1, 01, 001, ... ; 'v' shares the last node
  HandTree tree;
  const int nodes = static_cast<int>(symbols.size());
  auto le16 = [&tree](int value) {
    tree.header.push_back(static_cast<std::uint8_t>(value & 0xFF));
    tree.header.push_back(static_cast<std::uint8_t>(value >> 8));
  };
  le16(0);
  le16(256 + nodes);
  le16(256);
  for (int k = 0; k < nodes; ++k) {
    le16(static_cast<unsigned char>(symbols[k]));  // 1 bit
    le16(k + 1 < nodes ? 256 + k + 1 : 'v');       // 0 bit
    tree.codes[symbols[k]] = std::string(k, '0') + "1";
  }
  tree.codes['v'] = std::string(nodes, '0');
  return tree;
}

std::vector<std::uint8_t> encode_by_hand(const HandTree& tree, const std::string& text,
                                         const std::string& tail_bits = "") {
  std::string bits;
  for (char c : text) bits += tree.codes.at(c);
  bits += tail_bits;
  std::vector<std::uint8_t> file = tree.header;
  for (size_t i = 0; i < bits.size(); i += 8) {
    std::uint8_t byte = 0;
    for (size_t b = 0; b < 8; ++b) {
      byte = static_cast<std::uint8_t>(byte << 1);
      if (i + b < bits.size() && bits[i + b] == '1') byte |= 1;
    }
    file.push_back(byte);
  }
  return file;
}

TEST(CompressedHelp, CharactersRunOverByteBoundaries) {
  const HandTree tree = chain_tree();
  // "<a>\n" is 10 bits; 'w' (9 bits) and 'v' (9 bits) cross boundaries again.
  const std::string text = "<a>\nTq\nwvzyw\n<>\nvv\n";
  HelpDirectory directory;
  // Trailing bits that end in no line feed are no line.
  directory.write(HELP_FILE_NAME, encode_by_hand(tree, text, "0000"));
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_TRUE(open_help_file());
  EXPECT_THAT(all_lines(), ElementsAre("<a>\n", "Tq\n", "wvzyw\n", "<>\n", "vv\n"));
  close_help_file();
  ASSERT_THAT(names_of_index(), ElementsAre("a", ""));
  EXPECT_EQ(topic_named("a").title, "Tq");
  EXPECT_THAT(topic_named("a").lines, ElementsAre("wvzyw"));
}

TEST(CompressedHelp, PositionsInsideAByteAndAtItsEnd) {
  const HandTree tree = chain_tree();
  // "a>\n" takes 8 bits exactly, so the position after it is the next byte
  // with all its bits unused (bit number 8); "T\n" then uses 6 bits of that
  // byte and "q\n" (7 bits) runs over into the one after.
  const std::string text = "a>\nT\nq\nwv\n";
  HelpDirectory directory;
  directory.write(HELP_FILE_NAME, encode_by_hand(tree, text));
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_TRUE(open_help_file());
  auto position_is = [](long offset, int bit) {
    const HelpPosition position = help_position();
    EXPECT_EQ(position.offset, offset);
    EXPECT_EQ(position.bit, bit);
  };
  char line[HELP_LINE_SIZE];
  const long stream = static_cast<long>(tree.header.size());
  position_is(stream, 8);
  ASSERT_TRUE(read_help_line(line));
  EXPECT_STREQ(line, "a>\n");
  position_is(stream + 1, 8);
  ASSERT_TRUE(read_help_line(line));
  EXPECT_STREQ(line, "T\n");
  position_is(stream + 1, 6);
  const HelpPosition inside = help_position();
  ASSERT_TRUE(read_help_line(line));
  EXPECT_STREQ(line, "q\n");
  position_is(stream + 2, 5);
  ASSERT_TRUE(read_help_line(line));
  EXPECT_STREQ(line, "wv\n");
  EXPECT_FALSE(read_help_line(line));

  const struct {
    HelpPosition position;
    const char* line;
  } returns[] = {
      {inside, "q\n"},
      {{stream + 1, 8}, "T\n"},
      {{stream + 1, 0}, "T\n"},
      {{stream, 8}, "a>\n"},
  };
  for (const auto& r : returns) {
    set_help_position(r.position);
    ASSERT_TRUE(read_help_line(line));
    EXPECT_STREQ(line, r.line) << r.position.offset << "." << r.position.bit;
  }
  close_help_file();
}

TEST(CompressedHelp, DamagedFilesNeverLeaveTheTree) {
  const std::string text = "<A>\nTitle A\nsome text\n<B>\nTitle B\nmore\n<end>\n";
  const std::vector<std::uint8_t> good = compress_help_text(text);
  const unsigned node_count = (good[2] | (good[3] << 8)) - 256;
  auto with_word = [&good](size_t offset, unsigned value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    size_t topics;
  };
  std::vector<Case> cases = {
      {"intact", good, 2},
      {"N below 256", with_word(2, 255), 0},
      {"N of zero", with_word(2, 0), 0},
      {"N larger than the file", with_word(2, 0xFFFF), 0},
      {"root naming no node", with_word(4, 256 + node_count), 0},
      {"root far outside", with_word(4, 0xFFFF), 0},
      {"root a character", with_word(4, '\n'), 0},
      {"empty file", {}, 0},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 6), 0},
      {"tree cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), 0},
  };
  // Every node value pointing outside the tree: the text ends where it is met.
  for (unsigned node = 0; node < node_count; ++node) {
    cases.push_back({"node one-value outside", with_word(6 + node * 4, 256 + node_count), 99});
    cases.push_back({"node zero-value outside", with_word(8 + node * 4, 0xFFFF), 99});
  }
  // The stream cut at every length.
  for (size_t size = 6 + 4 * node_count; size < good.size(); ++size) {
    cases.push_back(
        {"stream cut", std::vector<std::uint8_t>(good.begin(), good.begin() + size), 99});
  }
  for (const Case& c : cases) {
    HelpDirectory directory;
    directory.write(HELP_FILE_NAME, c.bytes);
    EXPECT_TRUE(load_help_index({directory.path()})) << c.what;
    if (c.topics != 99) {
      EXPECT_EQ(help_index().size(), c.topics) << c.what;
    }
    EXPECT_LE(help_index().size(), 2u) << c.what;
    for (const HelpIndexEntry& entry : help_index()) {
      HelpTopic topic;
      EXPECT_TRUE(help_topic_source(entry.name.c_str(), &topic)) << c.what;
      EXPECT_LE(topic.lines.size(), 2u) << c.what;
    }
  }
}

TEST(HelpFileSearch, CompressedFileFirstThenTextThenNextDirectory) {
  HelpDirectory first;
  HelpDirectory second;
  second.write(HELP_TEXT_FILE_NAME, "<Text>\nfrom the text file\n");
  second.write(HELP_FILE_NAME, compress_help_text("<Packed>\nfrom the compressed file\n"));
  ASSERT_TRUE(load_help_index({first.path(), second.path()}));
  EXPECT_THAT(names_of_index(), ElementsAre("Packed"));
  EXPECT_EQ(help_file_path(), (fs::path(second.path()) / HELP_FILE_NAME).string());

  first.write(HELP_TEXT_FILE_NAME, "<Near>\nbeside the program\n");
  ASSERT_TRUE(load_help_index({first.path(), second.path()}));
  EXPECT_THAT(names_of_index(), ElementsAre("Near"));
  EXPECT_FALSE(help_file_compressed());
}

TEST(HelpFileSearch, NoFileMeansNoHelp) {
  HelpDirectory empty;
  EXPECT_FALSE(load_help_index({empty.path()}));
  EXPECT_THAT(help_index(), IsEmpty());
  HelpTopic topic;
  EXPECT_FALSE(help_topic_source("VORNAK", &topic));
  EXPECT_FALSE(open_help_file());
  char line[HELP_LINE_SIZE];
  EXPECT_FALSE(read_help_line(line));
  EXPECT_FALSE(load_help_index(std::vector<std::filesystem::path>{}));
}

TEST(HelpFileSearch, ReleaseForgetsTheIndex) {
  HelpDirectory directory;
  directory.write(HELP_TEXT_FILE_NAME, "<A>\nTitle\n");
  ASSERT_TRUE(load_help_index({directory.path()}));
  ASSERT_NE(find_help_topic("A"), nullptr);
  release_help_index();
  EXPECT_THAT(help_index(), IsEmpty());
  EXPECT_EQ(find_help_topic("A"), nullptr);
  HelpTopic topic;
  EXPECT_FALSE(help_topic_source("A", &topic));
  EXPECT_EQ(help_file_path(), "");
}

// The help file is looked for where the data files are (data_file_roots):
// the current directory first, then beside the program.
TEST(HelpFileSearch, FoundInTheCurrentDirectoryLikeTheDataFiles) {
  HelpDirectory here;
  here.write(HELP_TEXT_FILE_NAME, "<Here>\nin the current directory\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(here.path());
  const bool loaded = load_help_index();
  std::filesystem::current_path(before);
  ASSERT_TRUE(loaded);
  EXPECT_THAT(names_of_index(), ElementsAre("Here"));
  EXPECT_TRUE(std::filesystem::equivalent(help_file_path(),
                                          std::filesystem::path(here.path()) / HELP_TEXT_FILE_NAME))
      << help_file_path();
}

TEST(HelpCompression, RoundTripsEveryByteButComments) {
  std::string low;
  std::string high;
  for (int c = 1; c < 128; ++c) {
    if (c != '\n' && c != '\r') low += static_cast<char>(c);
  }
  for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
  const std::string text =
      "; comment\r\n<All>\r\nTitle\n" + low + "\n" + high + "\nno final line feed";
  const std::string plain = help_text_without_comments(text);
  EXPECT_EQ(plain, "<All>\nTitle\n" + low + "\n" + high + "\nno final line feed\n");
  HelpDirectory directory;
  directory.write(HELP_FILE_NAME, compress_help_text(plain));
  ASSERT_TRUE(load_help_index({directory.path()}));
  EXPECT_THAT(topic_named("All").lines, ElementsAre(low, high, "no final line feed"));
}

TEST(HelpCompression, TinyAlphabetsStillDecode) {
  for (const std::string text : {"", "\n", "<\n", "<a>\nb\n"}) {
    HelpDirectory directory;
    directory.write(HELP_FILE_NAME, compress_help_text(text));
    ASSERT_TRUE(load_help_index({directory.path()}));
    ASSERT_TRUE(open_help_file());
    std::string decoded;
    for (const std::string& line : all_lines()) decoded += line;
    close_help_file();
    EXPECT_EQ(decoded, text);
  }
}

}  // namespace
