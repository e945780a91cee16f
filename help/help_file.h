// The help file: VORNAK.hlp (Huffman-compressed) or VORNAK.TXT (plain text),
// its topic index, and the topic source that the kit's help window reads.
//
// Help text: lines before the first '<' line are ignored; "<name>" starts a
// topic, followed by optional link lines "[<<]<previous>" and "[>>]<next>",
// then the title line and the text lines up to the next '<' line; "<end>"
// (or the end of the file) ends the help text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit/help.h"

enum : int {
  HELP_LINE_SIZE = 160,  // read_help_line's buffer: a line, its line feed and a zero
};

constexpr const char* HELP_FILE_NAME = "VORNAK.hlp";
constexpr const char* HELP_TEXT_FILE_NAME = "VORNAK.TXT";

// A place in the help file. Compressed: the byte holding the next unread bit
// and how many of its bits are used (0 to 7), or the next byte and 8 when the
// current one is used up. Text: the byte offset, bit 0.
struct HelpPosition {
  long offset = 0;
  int bit = 0;
};

struct HelpIndexEntry {
  std::string name;
  std::string previous;   // from "[<<]<name>", or empty
  std::string next;       // from "[>>]<name>", or empty
  HelpPosition position;  // the title line
  int line_count = 0;     // text lines after the title
  int width = 0;          // display width of the widest text line
};

// Builds the topic index from the first of the data file roots (the current
// directory, then the program's data directory; environment/data_file_search.h)
// holding VORNAK.hlp or VORNAK.TXT (the compressed file wins within a
// directory). False when no help file opened: the index stays empty and no
// help is shown.
bool load_help_index();
bool load_help_index(const std::vector<std::filesystem::path>& roots);
// Releases the index and the decoding tree.
void release_help_index();

const std::vector<HelpIndexEntry>& help_index();
// The file the index was built from (empty when none), and its variant.
const std::string& help_file_path();
bool help_file_compressed();

// Opens the indexed help file for reading, positioned at the start of its
// text; every use opens it and closes it afterwards.
bool open_help_file();
void close_help_file();
// The next line of help text with its line feed and a terminating zero, into
// a buffer of HELP_LINE_SIZE bytes; false at the end of the text. A longer
// line is cut (the rest of it is skipped). Text files skip ';' comment lines.
bool read_help_line(char* buffer);
HelpPosition help_position();
void set_help_position(HelpPosition position);

// Letters compare without regard to case; '?' on either side matches any one
// character.
bool help_names_match(const char* asked, const char* topic);
// The first topic whose name matches, or nullptr.
const HelpIndexEntry* find_help_topic(const char* name);
// The line's length (line feed included) less 4 for every '[' and less every
// group from a '<' to the next '>'.
int help_line_width(const char* line);

// The kit's topic source (KitHooks::help_topic): the title, the text lines with
// their cross-reference markup and without line feeds, and the Prev/Next names.
bool help_topic_source(const char* name, HelpTopic* topic);
