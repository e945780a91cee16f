// The command table ("Commset.Dat") and the character table ("Charset.Dat"):
// the names the function menus show and insert, and the special characters.
// Both files are read once at start-up; entries are zero-terminated texts in
// screen codes and stay valid until the program ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* COMMAND_FILE = "Commset.Dat";
inline constexpr const char* CHARACTER_FILE = "Charset.Dat";
inline constexpr int COMMAND_ENTRIES = 660;            // positions 0 to 659
inline constexpr int CHARACTER_ENTRIES = 88;           // positions 0 to 87
inline constexpr std::size_t DATA_FILE_LIMIT = 32768;  // a data file is shorter than this

// Reads both files from the data file roots (current directory, then the
// program's data directory). Problems are kept as messages, one per file.
void load_tables();
// The same with the search roots given, for tests.
void load_tables(const std::vector<std::filesystem::path>& roots);

// The entry at `position`, or nullptr when the table has none there (the file
// was missing or short, or the position is outside 0-659 / 0-87).
const char* command_entry(int position);
const char* character_entry(int position);

// The start-up messages about missing or damaged data files, each naming its
// file; returns them once and forgets them.
std::vector<std::string> take_table_messages();
