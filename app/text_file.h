// Reading a plain text file into a program window: the bytes are the
// window's screen codes, the CR of each CR LF pair is dropped, and what the
// window cannot hold is counted rather than lost unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/regular_file.h"

struct TextFile {
  OpenFault fault = OpenFault::NONE;  // NONE when the file was read
  std::string text;                   // at most the limit given
  std::uintmax_t file_size = 0;       // bytes on disk
  bool cut = false;                   // the text goes on beyond the limit
  std::size_t nul_bytes = 0;          // left out of text: a window cannot hold them
  bool binary = false;                // much of it is not UTF-8: not a text file
  FileIdentity identity;              // the file read, as it was opened
};

// Reads the regular file at path (nothing else: a pipe or device would
// block or never end). An empty file gives one empty line.
TextFile read_text_file(const std::string& path, std::size_t limit);

// The window's text from a file's bytes (more: the file went on beyond
// them): what read_text_file does once the bytes are read.
TextFile text_of_bytes(const std::string& bytes, bool more, std::size_t limit);

// True when text reads as something other than text: a good part of it
// (one byte in eight, and at least 16 bytes) is not UTF-8.
bool looks_binary(const std::string& bytes);
