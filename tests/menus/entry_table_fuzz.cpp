// Fuzz target: splitting a data file of any content into entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "menus/command_tables.h"
#include "menus/entry_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= DATA_FILE_LIMIT) return 0;  // the loader refuses such files unread
  for (std::size_t room : {std::size_t(COMMAND_ENTRIES), std::size_t(CHARACTER_ENTRIES)}) {
    auto block = std::make_unique<char[]>(size + 1);
    if (size > 0) std::memcpy(block.get(), data, size);
    EntryTable table = split_entries(std::move(block), size, room);
    if (table.entries.size() > room) std::abort();
    const char* start = table.block.get();
    const char* previous = nullptr;
    for (const char* entry : table.entries) {
      if (entry < start || entry >= start + size || entry <= previous) std::abort();
      std::size_t length = std::strlen(entry);  // must stop inside the block
      if (length > ENTRY_LIMIT || entry + length > start + size) std::abort();
      previous = entry;
    }
  }
  return 0;
}
