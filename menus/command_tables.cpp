#include "menus/command_tables.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "environment/data_file_search.h"
#include "menus/entry_table.h"
#include "platform/io/regular_file.h"

namespace fs = std::filesystem;

namespace {

EntryTable command_table;
EntryTable character_table;
std::vector<std::string> table_messages;

struct FileReading {
  std::unique_ptr<char[]> block;
  std::size_t length = 0;
  // MISSING is the starting value, so an empty path from the search needs no further step.
  enum { READ, MISSING, UNREADABLE, TOO_LONG } outcome = MISSING;
};

// Reads at most DATA_FILE_LIMIT bytes: a longer file is refused instead of
// being read whole, whatever stands under the name.
FileReading read_data_file(const fs::path& path) {
  FileReading reading;
  if (path.empty()) return reading;
  std::FILE* file = fopen_regular(path.string());
  if (file == nullptr) {
    reading.outcome = FileReading::UNREADABLE;
    return reading;
  }
  reading.block = std::make_unique<char[]>(DATA_FILE_LIMIT + 1);
  // A file of exactly DATA_FILE_LIMIT bytes fills this read and looks the same as a longer one, so
  // it is refused too. The longest file accepted is one byte shorter, which is the number the
  // message gives.
  reading.length = std::fread(reading.block.get(), 1, DATA_FILE_LIMIT, file);
  // The error flag has to be read before fclose, which ends the stream.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    reading.outcome = FileReading::UNREADABLE;
  } else if (reading.length >= DATA_FILE_LIMIT) {
    reading.outcome = FileReading::TOO_LONG;
  } else {
    reading.outcome = FileReading::READ;
  }
  return reading;
}

// Joins all problems of one file into a single text, and returns an empty one when there are none.
// A file can have several at once, such as too few entries and no closing zero.
std::string describe_problems(const char* name, const EntryTable& table, std::size_t room) {
  std::string text;
  auto add = [&text](const std::string& sentence) {
    if (!text.empty()) text += ' ';
    text += sentence;
  };
  std::string file(name);
  std::string entries = std::to_string(room);
  if (table.entries.size() < room) {
    add(file + " holds " + std::to_string(table.entries.size()) + " entries instead of " + entries +
        "; the missing names are left out of the menus.");
  }
  if (table.overflow) {
    // Positions count from zero, so with room for 10 entries the last one kept is entry 9.
    add(file + " holds more than " + entries + " entries; the ones after entry " +
        std::to_string(room - 1) + " are ignored.");
  }
  if (table.unterminated) add(file + " does not end with a zero byte and may be cut short.");
  if (table.shortened > 0) {
    add(file + " has " + std::to_string(table.shortened) + " entries longer than " +
        std::to_string(ENTRY_LIMIT) + " bytes; they were shortened.");
  }
  return text;
}

EntryTable load_table(const char* name, std::size_t room, const std::vector<fs::path>& roots) {
  FileReading reading = read_data_file(find_data_file({name}, roots));
  std::string file(name);
  switch (reading.outcome) {
    case FileReading::MISSING:
      table_messages.push_back("Cannot find the data file " + file +
                               " in the current directory or beside the program.");
      return {};
    case FileReading::UNREADABLE:
      table_messages.push_back("Cannot read the data file " + file + ".");
      return {};
    case FileReading::TOO_LONG:
      table_messages.push_back("The data file " + file + " is longer than " +
                               std::to_string(DATA_FILE_LIMIT - 1) + " bytes; it was not loaded.");
      return {};
    case FileReading::READ:
      break;
  }
  // Keep exactly the file's bytes (and the closing zero) for the life of the run.
  auto block = std::make_unique<char[]>(reading.length + 1);
  std::copy(reading.block.get(), reading.block.get() + reading.length, block.get());
  EntryTable table = split_entries(std::move(block), reading.length, room);
  std::string problems = describe_problems(name, table, room);
  if (!problems.empty()) table_messages.push_back(std::move(problems));
  return table;
}

// Also covers a short or empty table: with 3 entries, positions 0 to 2 give text and position 3
// gives null.
const char* entry_at(const EntryTable& table, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= table.entries.size()) return nullptr;
  return table.entries[static_cast<std::size_t>(position)];
}

}  // namespace

void load_tables(const std::vector<fs::path>& roots) {
  // Messages not yet taken from an earlier load are dropped, so the list describes the latest one.
  table_messages.clear();
  command_table = load_table(COMMAND_FILE, COMMAND_ENTRIES, roots);
  character_table = load_table(CHARACTER_FILE, CHARACTER_ENTRIES, roots);
}

void load_tables() {
  load_tables(data_file_roots());
}

const char* command_entry(int position) {
  return entry_at(command_table, position);
}

const char* character_entry(int position) {
  return entry_at(character_table, position);
}

std::vector<std::string> take_table_messages() {
  // Leaves the list empty, so each message is handed out once.
  return std::exchange(table_messages, {});
}
