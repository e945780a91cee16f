#include "help/help_compression.h"

#include <array>
#include <cstddef>

namespace {

enum : unsigned {
  FIRST_NODE = 256,
};

struct Node {
  unsigned one = 0;   // value taken for a 1 bit
  unsigned zero = 0;  // value taken for a 0 bit
};

struct Tree {
  std::vector<Node> nodes;
  unsigned root = FIRST_NODE;
};

// Huffman tree over the byte counts. Ties go to the value made first, so the
// same text always gives the same file.
Tree build_tree(const std::array<std::size_t, 256>& counts) {
  struct Item {
    std::size_t weight;
    unsigned value;
  };
  std::vector<Item> pending;
  for (unsigned c = 0; c < 256; ++c) {
    if (counts[c] > 0) pending.push_back({counts[c], c});
  }
  Tree tree;
  if (pending.empty()) pending.push_back({1, '\n'});
  if (pending.size() == 1) {
    // One character still needs one node, so that every character costs a bit.
    // The other branch is a space, never a line feed, so padding makes no line.
    tree.nodes.push_back({pending[0].value, ' '});
    tree.root = FIRST_NODE;
    return tree;
  }
  auto take_lightest = [&pending] {
    std::size_t best = 0;
    for (std::size_t i = 1; i < pending.size(); ++i) {
      if (pending[i].weight < pending[best].weight) best = i;
    }
    Item item = pending[best];
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(best));
    return item;
  };
  while (pending.size() > 1) {
    const Item zero = take_lightest();
    const Item one = take_lightest();
    tree.nodes.push_back({one.value, zero.value});
    pending.push_back(
        {zero.weight + one.weight, FIRST_NODE + static_cast<unsigned>(tree.nodes.size() - 1)});
  }
  tree.root = pending[0].value;
  return tree;
}

void collect_codes(const Tree& tree, unsigned value, std::vector<bool>& path,
                   std::array<std::vector<bool>, 256>& codes) {
  if (value < FIRST_NODE) {
    if (codes[value].empty()) codes[value] = path;
    return;
  }
  const Node& node = tree.nodes[value - FIRST_NODE];
  path.push_back(true);
  collect_codes(tree, node.one, path, codes);
  path.back() = false;
  collect_codes(tree, node.zero, path, codes);
  path.pop_back();
}

void put_le16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

struct BitWriter {
  std::vector<std::uint8_t>& out;
  int used = 8;
  void put(bool bit) {
    if (used == 8) {
      out.push_back(0);
      used = 0;
    }
    if (bit) out.back() = static_cast<std::uint8_t>(out.back() | (0x80 >> used));
    ++used;
  }
};

// Padding bits for the last byte that decode to no line feed: the reader drops
// a line that the end of the file cuts short, so they never show as text.
void pad(BitWriter& bits, const Tree& tree) {
  unsigned value = tree.root;
  while (bits.used != 8) {
    const Node& node = tree.nodes[value - FIRST_NODE];
    // Deeper into the tree where possible; otherwise any character but a line feed.
    bool bit;
    if (node.zero >= FIRST_NODE)
      bit = false;
    else if (node.one >= FIRST_NODE)
      bit = true;
    else
      bit = node.zero == '\n';
    bits.put(bit);
    value = bit ? node.one : node.zero;
    if (value < FIRST_NODE) value = tree.root;
  }
}

}  // namespace

std::string help_text_without_comments(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.front() == ';') continue;
    for (char c : line) {
      if (c != '\r') out.push_back(c);
    }
    out.push_back('\n');
  }
  return out;
}

std::vector<std::uint8_t> compress_help_text(std::string_view text) {
  std::array<std::size_t, 256> counts{};
  for (char c : text) ++counts[static_cast<unsigned char>(c)];
  const Tree tree = build_tree(counts);

  std::array<std::vector<bool>, 256> codes;
  std::vector<bool> path;
  collect_codes(tree, tree.root, path, codes);

  std::vector<std::uint8_t> out;
  put_le16(out, 0);
  put_le16(out, FIRST_NODE + static_cast<unsigned>(tree.nodes.size()));
  put_le16(out, tree.root);
  for (const Node& node : tree.nodes) {
    put_le16(out, node.one);
    put_le16(out, node.zero);
  }
  BitWriter bits{out};
  for (char c : text) {
    for (bool bit : codes[static_cast<unsigned char>(c)]) bits.put(bit);
  }
  pad(bits, tree);
  return out;
}
