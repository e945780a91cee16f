// Reading help text line by line from either variant, and help positions.
#include "help/help_reader.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "help/help_file.h"
#include "platform/io/regular_file.h"
#include "ti85file/byte_reader.h"

namespace {

enum : int {
  HEADER_SIZE = 6,
  NODE_SIZE = 4,
  FIRST_NODE = 256,  // values below are characters, from here on tree nodes
};

struct HelpReader {
  std::string path;
  bool compressed = false;
  std::FILE* file = nullptr;

  // Decoding tree, read on the first opening and kept until released.
  bool tree_read = false;
  bool tree_usable = false;  // false: a damaged header, the text is empty
  unsigned root = 0;
  std::vector<std::uint16_t> nodes;  // per node: value for a 1 bit, value for a 0 bit
  long stream_start = 0;

  // Bit stream state.
  int current_byte = 0;
  int bits_used = 8;
  bool text_ended = false;  // a damaged stream ended the text until the next set position
};

HelpReader reader;

void release_tree() {
  reader.tree_read = false;
  reader.tree_usable = false;
  reader.root = 0;
  reader.nodes.clear();
  reader.nodes.shrink_to_fit();
  reader.stream_start = 0;
}

// Reads the three header words and the tree. Anything that would let decoding
// leave the tree makes the text empty instead: N below 256, a short file, or a
// root that is a character (decoding would then read no bits and never end).
void read_tree(std::FILE* file) {
  reader.tree_read = true;
  reader.tree_usable = false;
  std::vector<std::uint8_t> header(HEADER_SIZE);
  if (std::fread(header.data(), 1, header.size(), file) != header.size()) return;
  const unsigned count_word = *read_le16(header, 2);
  const unsigned root = *read_le16(header, 4);
  if (count_word < FIRST_NODE) return;
  const unsigned node_count = count_word - FIRST_NODE;
  std::vector<std::uint8_t> table(static_cast<size_t>(node_count) * NODE_SIZE);
  if (std::fread(table.data(), 1, table.size(), file) != table.size()) return;
  if (root < FIRST_NODE || root - FIRST_NODE >= node_count) return;
  reader.nodes.resize(static_cast<size_t>(node_count) * 2);
  for (size_t i = 0; i < reader.nodes.size(); ++i) reader.nodes[i] = *read_le16(table, i * 2);
  reader.root = root;
  reader.stream_start = HEADER_SIZE + static_cast<long>(table.size());
  reader.tree_usable = true;
}

// The next bit of the stream (most significant first), or -1 at the end.
int next_bit() {
  if (reader.bits_used >= 8) {
    const int byte = std::fgetc(reader.file);
    if (byte == EOF) return -1;
    reader.current_byte = byte;
    reader.bits_used = 0;
  }
  const int bit = (reader.current_byte >> (7 - reader.bits_used)) & 1;
  ++reader.bits_used;
  return bit;
}

// The next decoded character, or -1 when the text has ended (the end of the
// file, or a value naming no node).
int next_character() {
  unsigned value = reader.root;
  const size_t node_count = reader.nodes.size() / 2;
  while (value >= FIRST_NODE) {
    const size_t node = value - FIRST_NODE;
    if (node >= node_count) {
      reader.text_ended = true;
      return -1;
    }
    const int bit = next_bit();
    if (bit < 0) return -1;
    value = bit ? reader.nodes[node * 2] : reader.nodes[node * 2 + 1];
  }
  return static_cast<int>(value);
}

// Stores a line into the buffer, cutting it so that its line feed and the
// terminating zero always fit; the rest of a cut line is read and dropped.
struct LineBuilder {
  char* buffer;
  int length = 0;
  void add(int c) {
    if (length < HELP_LINE_SIZE - 2) buffer[length++] = static_cast<char>(c);
  }
  void finish() {
    buffer[length++] = '\n';
    buffer[length] = '\0';
  }
};

bool read_compressed_line(char* buffer) {
  if (!reader.tree_usable || reader.text_ended) return false;
  LineBuilder line{buffer};
  for (;;) {
    const int c = next_character();
    // The end inside a line drops it: the last byte's padding bits decode to
    // a partial line that is no text.
    if (c < 0) return false;
    if (c == '\r') continue;
    if (c == '\n') break;
    line.add(c);
  }
  line.finish();
  return true;
}

// One physical line of the text variant; false at the end of the file. A last
// line without a line feed still counts, and gets one.
bool read_text_line_raw(char* buffer) {
  LineBuilder line{buffer};
  int c = std::fgetc(reader.file);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::fgetc(reader.file)) {
    if (c != '\r') line.add(c);
  }
  line.finish();
  return true;
}

bool read_text_line(char* buffer) {
  for (;;) {
    if (!read_text_line_raw(buffer)) return false;
    if (buffer[0] != ';') return true;
  }
}

}  // namespace

void set_help_file(const std::string& path, bool compressed) {
  close_help_file();
  release_tree();
  reader.path = path;
  reader.compressed = compressed;
}

void forget_help_file() {
  close_help_file();
  release_tree();
  reader.path.clear();
  reader.compressed = false;
}

const std::string& help_file_path() {
  return reader.path;
}

bool help_file_compressed() {
  return reader.compressed;
}

bool open_help_file() {
  close_help_file();
  if (reader.path.empty()) return false;
  reader.file = fopen_regular(reader.path);
  if (reader.file == nullptr) return false;
  reader.bits_used = 8;
  reader.text_ended = false;
  if (reader.compressed) {
    // Later openings keep the tree and only position the file. A damaged
    // header leaves the text empty; the file still counts as open.
    if (!reader.tree_read) read_tree(reader.file);
    if (reader.tree_usable) std::fseek(reader.file, reader.stream_start, SEEK_SET);
  }
  return true;
}

void close_help_file() {
  if (reader.file != nullptr) std::fclose(reader.file);
  reader.file = nullptr;
}

bool read_help_line(char* buffer) {
  buffer[0] = '\0';
  if (reader.file == nullptr) return false;
  return reader.compressed ? read_compressed_line(buffer) : read_text_line(buffer);
}

HelpPosition help_position() {
  if (reader.file == nullptr) return {};
  const long offset = std::ftell(reader.file);
  if (!reader.compressed) return {offset, 0};
  if (reader.bits_used >= 8) return {offset, 8};
  return {offset - 1, reader.bits_used};
}

void set_help_position(HelpPosition position) {
  if (reader.file == nullptr) return;
  reader.text_ended = false;
  reader.bits_used = 8;
  if (position.offset < 0 || std::fseek(reader.file, position.offset, SEEK_SET) != 0) {
    std::fseek(reader.file, 0, SEEK_END);
    return;
  }
  if (!reader.compressed || position.bit >= 8 || position.bit < 0) return;
  const int byte = std::fgetc(reader.file);
  if (byte == EOF) return;
  reader.current_byte = byte;
  reader.bits_used = position.bit;
}
