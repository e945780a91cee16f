// Writing VORNAK.hlp: the help text Huffman-coded in the layout the reader
// decodes (three 16-bit header words, 4-byte tree nodes, an MSB-first stream).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The help text as the compressed file carries it: carriage returns and ';'
// comment lines dropped, the last line ended by a line feed.
std::string help_text_without_comments(std::string_view text);

// The whole file image for `text` (coded as given).
std::vector<std::uint8_t> compress_help_text(std::string_view text);
