/*
 * Walks the block from zero byte to zero byte, recording pointers and writing only terminators
 * into it.
 */
#include "menus/entry_table.h"

#include <cstring>

EntryTable split_entries(std::unique_ptr<char[]> block, std::size_t length, std::size_t room) {
  EntryTable table;
  table.block = std::move(block);
  table.length = length;
  char* bytes = table.block.get();
  bytes[length] = 0;
  table.unterminated = length > 0 && bytes[length - 1] != 0;

  std::size_t p = 0;
  while (p < length) {
    if (table.entries.size() == room) {
      table.overflow = true;
      break;
    }
    // The zero at bytes[length] bounds the search for the last entry.
    std::size_t size = std::strlen(bytes + p);
    table.entries.push_back(bytes + p);
    if (size > ENTRY_LIMIT) {
      bytes[p + ENTRY_LIMIT] = 0;
      ++table.shortened;
    }
    // size still holds the uncut length, so a 100-byte entry advances p by 101, past its cut-off
    // tail.
    p += size + 1;
  }
  return table;
}
