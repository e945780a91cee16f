// An entry table: one data file held whole in one block, split into its
// zero-terminated entries without copying them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Every entry fits the 80-byte buffers of the menu dialogs.
inline constexpr std::size_t ENTRY_LIMIT = 79;

struct EntryTable {
  std::unique_ptr<char[]> block;     // the file's bytes and one zero byte after them
  std::size_t length = 0;            // bytes that came from the file
  std::vector<const char*> entries;  // into block, in file order, at most the table's room
  bool overflow = false;             // the file holds more entries than the room
  bool unterminated = false;         // the last entry had no zero byte of its own
  std::size_t shortened = 0;         // entries cut to ENTRY_LIMIT bytes
};

// Splits the first `length` bytes of `block`, which must have room for
// length + 1 bytes: byte `length` is set to zero, so that an unterminated
// last entry still ends inside the block. An entry longer than ENTRY_LIMIT is
// cut there (in the block, never in the file); entries past `room` are not
// recorded.
EntryTable split_entries(std::unique_ptr<char[]> block, std::size_t length, std::size_t room);
