// Reading help text line by line from either variant, and help positions.
#include "help/help_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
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
  // The whole file, read when it is opened: decoding bit by bit from memory
  // instead of a stream keeps building the index at start-up cheap.
  bool open = false;
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;  // the next byte

  // Decoding tree, read on the first opening and kept until released.
  bool tree_read = false;
  bool tree_usable = false;  // false: a damaged header, the text is empty
  unsigned root = 0;
  std::vector<std::uint16_t> nodes;  // per node: value for a 1 bit, value for a 0 bit
  long stream_start = 0;
  // Per node and four bits read from it: what they decode to (the walk down
  // the tree four bits at a time; the help text is decoded whole at start-up).
  struct NibbleStep {
    std::uint8_t character[4] = {};
    std::uint16_t next = 0;      // the value reached after the four bits
    std::uint8_t count = 0;      // characters completed
    std::uint8_t kind = 0;       // PLAIN: no line feed or CR among them; LEAVES_TREE:
                                 // a value naming no node, taken bit by bit
  };
  enum : std::uint8_t { PLAIN = 1, LEAVES_TREE = 2 };
  std::vector<NibbleStep> steps;
  std::vector<std::uint32_t> step_bits;  // per step, a byte each: bits read when each was completed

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
  reader.steps.clear();
  reader.steps.shrink_to_fit();
  reader.step_bits.clear();
  reader.step_bits.shrink_to_fit();
  reader.stream_start = 0;
}

// The four-bit steps from every node.
void build_nibble_steps() {
  const std::size_t node_count = reader.nodes.size() / 2;
  reader.steps.assign(node_count * 16, HelpReader::NibbleStep{});
  reader.step_bits.assign(node_count * 16, 0);
  for (std::size_t node = 0; node < node_count; ++node) {
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
      HelpReader::NibbleStep& step = reader.steps[node * 16 + nibble];
      std::uint32_t& bits = reader.step_bits[node * 16 + nibble];
      unsigned value = static_cast<unsigned>(FIRST_NODE + node);
      bool plain = true;
      for (int bit = 0; bit < 4; ++bit) {
        const std::size_t at = value - FIRST_NODE;
        if (at >= node_count) {
          step.kind = HelpReader::LEAVES_TREE;
          break;
        }
        value = reader.nodes[at * 2 + (((nibble >> (3 - bit)) & 1) ? 0 : 1)];
        if (value < FIRST_NODE) {
          bits |= static_cast<std::uint32_t>(bit + 1) << (8 * step.count);
          plain = plain && value != '\n' && value != '\r';
          step.character[step.count++] = static_cast<std::uint8_t>(value);
          value = reader.root;
        }
      }
      step.next = static_cast<std::uint16_t>(value);
      if (step.kind != HelpReader::LEAVES_TREE && plain) step.kind = HelpReader::PLAIN;
    }
  }
}

// The next byte of the file, or EOF at its end.
int next_byte() {
  return reader.at < reader.bytes.size() ? reader.bytes[reader.at++] : EOF;
}

// Reads the three header words and the tree. Anything that would let decoding
// leave the tree makes the text empty instead: N below 256, a short file, or a
// root that is a character (decoding would then read no bits and never end).
void read_tree() {
  reader.tree_read = true;
  reader.tree_usable = false;
  const std::vector<std::uint8_t>& file = reader.bytes;
  if (file.size() < HEADER_SIZE) return;
  const std::vector<std::uint8_t> header(file.begin(), file.begin() + HEADER_SIZE);
  const unsigned count_word = *read_le16(header, 2);
  const unsigned root = *read_le16(header, 4);
  if (count_word < FIRST_NODE) return;
  const unsigned node_count = count_word - FIRST_NODE;
  const std::size_t table_size = static_cast<size_t>(node_count) * NODE_SIZE;
  if (file.size() - HEADER_SIZE < table_size) return;
  const std::vector<std::uint8_t> table(file.begin() + HEADER_SIZE,
                                        file.begin() + HEADER_SIZE + static_cast<long>(table_size));
  if (root < FIRST_NODE || root - FIRST_NODE >= node_count) return;
  reader.nodes.resize(static_cast<size_t>(node_count) * 2);
  for (size_t i = 0; i < reader.nodes.size(); ++i) reader.nodes[i] = *read_le16(table, i * 2);
  reader.root = root;
  reader.stream_start = HEADER_SIZE + static_cast<long>(table_size);
  reader.tree_usable = true;
  build_nibble_steps();
}

// The stream position in bits, and setting it.
std::size_t bit_position() {
  return reader.bits_used >= 8 ? reader.at * 8 : (reader.at - 1) * 8 + static_cast<std::size_t>(reader.bits_used);
}

void seek_bit(std::size_t position) {
  reader.at = position / 8;
  reader.bits_used = static_cast<int>(position % 8);
  if (reader.bits_used == 0) {
    reader.bits_used = 8;
  } else {
    reader.current_byte = reader.bytes[reader.at++];
  }
}

// The next decoded character from the walk at `value` (the root for a new
// character), or -1 when the text has ended (the end of the file, or a value
// naming no node).
int next_character(unsigned value) {
  const std::uint16_t* const nodes = reader.nodes.data();
  const std::size_t node_count = reader.nodes.size() / 2;
  const std::uint8_t* const bytes = reader.bytes.data();
  const std::size_t size = reader.bytes.size();
  std::size_t at = reader.at;
  int used = reader.bits_used;
  unsigned byte = static_cast<unsigned>(reader.current_byte);
  int result = 0;
  for (;;) {
    if (value < FIRST_NODE) {
      result = static_cast<int>(value);
      break;
    }
    const std::size_t node = value - FIRST_NODE;
    if (node >= node_count) {
      reader.text_ended = true;
      result = -1;
      break;
    }
    if (used >= 8) {
      if (at >= size) {
        result = -1;
        break;
      }
      byte = bytes[at++];
      used = 0;
    }
    const unsigned bit = (byte >> (7 - used)) & 1;
    ++used;
    value = nodes[node * 2 + (bit ? 0 : 1)];
  }
  reader.at = at;
  reader.bits_used = used;
  reader.current_byte = static_cast<int>(byte);
  return result;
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
  // All in locals: the line's characters are stored through a char pointer,
  // which could alias anything whose address is known elsewhere.
  const std::uint8_t* const bytes = reader.bytes.data();
  const std::size_t size = reader.bytes.size();
  const HelpReader::NibbleStep* const steps = reader.steps.data();
  const std::size_t node_count = reader.nodes.size() / 2;
  const std::size_t end = size * 8;
  std::size_t position = bit_position();
  unsigned value = reader.root;
  int length = 0;
  // Takes a decoded character into the line (cut as LineBuilder cuts it);
  // true at its line feed, which ends the line.
  const auto take = [buffer, &length](int c) {
    if (c == '\n') {
      buffer[length++] = '\n';
      buffer[length] = '\0';
      return true;
    }
    if (c != '\r' && length < HELP_LINE_SIZE - 2) buffer[length++] = static_cast<char>(c);
    return false;
  };
  // Four bits at a time while four are left, then bit by bit (which also
  // meets a value naming no node).
  while (position + 4 <= end && value - FIRST_NODE < node_count) {
    const std::size_t byte = position / 8;
    const unsigned window = static_cast<unsigned>(bytes[byte]) << 8 | (byte + 1 < size ? bytes[byte + 1] : 0u);
    const unsigned nibble = (window >> (12 - position % 8)) & 0xF;
    const std::size_t index = (value - FIRST_NODE) * 16 + nibble;
    const HelpReader::NibbleStep& step = steps[index];
    if (step.kind == HelpReader::LEAVES_TREE) break;
    if (step.kind == HelpReader::PLAIN && length + 4 <= HELP_LINE_SIZE - 2) {
      // The common case: characters that only go into the line.
      std::memcpy(buffer + length, step.character, 4);
      length += step.count;
    } else {
      for (int k = 0; k < step.count; ++k) {
        if (take(step.character[k])) {
          seek_bit(position + ((reader.step_bits[index] >> (8 * k)) & 0xFF));
          return true;
        }
      }
    }
    position += 4;
    value = step.next;
  }
  seek_bit(position);
  for (;;) {
    const int c = next_character(value);
    value = reader.root;
    // The end inside a line drops it: the last byte's padding bits decode to
    // a partial line that is no text.
    if (c < 0) return false;
    if (take(c)) return true;
  }
}

// One physical line of the text variant; false at the end of the file. A last
// line without a line feed still counts, and gets one.
bool read_text_line_raw(char* buffer) {
  LineBuilder line{buffer};
  int c = next_byte();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = next_byte()) {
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
  std::FILE* file = fopen_regular(reader.path);
  if (file == nullptr) return false;
  // Far more than any help text; what a file holds beyond is not read.
  constexpr std::size_t MAX_HELP_FILE = 8 * 1024 * 1024;
  char block[16384];
  for (std::size_t got; reader.bytes.size() < MAX_HELP_FILE &&
                        (got = std::fread(block, 1, sizeof block, file)) > 0;)
    reader.bytes.insert(reader.bytes.end(), block, block + got);
  std::fclose(file);
  reader.open = true;
  reader.at = 0;
  reader.bits_used = 8;
  reader.text_ended = false;
  if (reader.compressed) {
    // Later openings keep the tree and only position the file. A damaged
    // header leaves the text empty; the file still counts as open.
    if (!reader.tree_read) read_tree();
    if (reader.tree_usable) reader.at = static_cast<std::size_t>(reader.stream_start);
  }
  return true;
}

void close_help_file() {
  reader.open = false;
  reader.bytes.clear();
  reader.bytes.shrink_to_fit();
  reader.at = 0;
}

bool read_help_line(char* buffer) {
  buffer[0] = '\0';
  if (!reader.open) return false;
  return reader.compressed ? read_compressed_line(buffer) : read_text_line(buffer);
}

HelpPosition help_position() {
  if (!reader.open) return {};
  const long offset = static_cast<long>(reader.at);
  if (!reader.compressed) return {offset, 0};
  if (reader.bits_used >= 8) return {offset, 8};
  return {offset - 1, reader.bits_used};
}

void set_help_position(HelpPosition position) {
  if (!reader.open) return;
  reader.text_ended = false;
  reader.bits_used = 8;
  if (position.offset < 0 || static_cast<std::size_t>(position.offset) > reader.bytes.size()) {
    reader.at = reader.bytes.size();
    return;
  }
  reader.at = static_cast<std::size_t>(position.offset);
  if (!reader.compressed || position.bit >= 8 || position.bit < 0) return;
  const int byte = next_byte();
  if (byte == EOF) return;
  reader.current_byte = byte;
  reader.bits_used = position.bit;
}
