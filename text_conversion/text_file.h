// Reading a plain text file into a program window: the bytes are the
// window's screen codes, the CR of each CR LF pair is dropped, and what the
// window cannot hold is counted rather than lost unseen. The file's line
// ends are remembered, and a save writes them back the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/regular_file.h"

// How a text file ends its lines: a window holds LF alone either way.
enum class LineEnds { LF, CR_LF };

const char* line_ends_name(LineEnds ends);  // "LF", "CR LF"

struct TextFile {
  OpenFault fault = OpenFault::NONE;  // NONE when the file was read
  std::string text;                   // at most the limit given
  std::uintmax_t file_size = 0;       // bytes on disk
  bool cut = false;                   // the text goes on beyond the limit
  std::size_t nul_bytes = 0;          // left out of text: a window cannot hold them
  bool binary = false;                // much of it is not UTF-8: not a text file
  LineEnds line_ends = LineEnds::LF;  // those of its first line end
  bool mixed_line_ends = false;       // it has both: a save writes the first kind throughout
  FileIdentity identity;              // the file read, as it was opened
};

// Reads the regular file at path (nothing else: a pipe or device would
// block or never end). An empty file gives one empty line.
TextFile read_text_file(const std::string& path, std::size_t limit);

// The window's text from a file's bytes (more: the file went on beyond
// them): what read_text_file does once the bytes are read.
TextFile text_of_bytes(const std::string& bytes, bool more, std::size_t limit);

// The bytes a window's text is saved as: each line end written as ends says.
std::string text_file_bytes(std::string_view text, LineEnds ends);
