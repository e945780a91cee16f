#include "menus/command_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "menus/entry_table.h"
#include "tests/menus/table_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

EntryTable split(const std::string& bytes, std::size_t room) {
  auto block = std::make_unique<char[]>(bytes.size() + 1);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  return split_entries(std::move(block), bytes.size(), room);
}

std::vector<std::string> texts(const EntryTable& table) {
  return {table.entries.begin(), table.entries.end()};
}

TEST(SplitEntries, SplitsAtEveryZeroByteKeepingEmptyEntriesAndLineEnds) {
  EntryTable table = split(std::string("abs\0\0acos\0", 10), 660);
  EXPECT_THAT(texts(table), ElementsAre("abs", "", "acos"));
  EXPECT_FALSE(table.unterminated);
  EXPECT_FALSE(table.overflow);

  EXPECT_THAT(texts(split(std::string("a\nb\0\r\0", 6), 660)), ElementsAre("a\nb", "\r"));
  EXPECT_THAT(texts(split("", 660)), IsEmpty());
}

TEST(SplitEntries, EntriesPointIntoTheBlockWithoutCopies) {
  EntryTable table = split(std::string("ab\0cd\0", 6), 660);
  ASSERT_THAT(table.entries, SizeIs(2));
  EXPECT_EQ(table.entries[0], table.block.get());
  EXPECT_EQ(table.entries[1], table.block.get() + 3);
}

TEST(SplitEntries, UnterminatedLastEntryEndsInsideTheBlock) {
  EntryTable table = split(std::string("abs\0sin", 7), 660);
  EXPECT_THAT(texts(table), ElementsAre("abs", "sin"));
  EXPECT_TRUE(table.unterminated);
}

TEST(SplitEntries, StopsAtTheRoomAndCutsOverlongEntries) {
  EntryTable table = split(data_file({"a", "b", "c"}), 2);
  EXPECT_THAT(texts(table), ElementsAre("a", "b"));
  EXPECT_TRUE(table.overflow);

  EXPECT_FALSE(split(data_file({"a", "b"}), 2).overflow);

  std::string long_entry(100, 'x');
  table = split(data_file({long_entry, "next"}), 660);
  EXPECT_THAT(texts(table), ElementsAre(std::string(ENTRY_LIMIT, 'x'), "next"));
  EXPECT_EQ(table.shortened, 1u);
  EXPECT_EQ(table.length, 106u);
}

class LoadTables : public ::testing::Test {
 protected:
  ScratchDirectory here;
  ScratchDirectory beside;

  void write_both(const ScratchDirectory& directory) {
    directory.write(COMMAND_FILE, data_file(numbered_entries(COMMAND_ENTRIES, "c")));
    directory.write(CHARACTER_FILE, data_file(numbered_entries(CHARACTER_ENTRIES, "s")));
  }
  void load() { load_tables({here.path, beside.path}); }
};

TEST_F(LoadTables, CompleteFilesFillEveryPositionAndNothingBeyond) {
  write_both(here);
  load();
  EXPECT_THAT(take_table_messages(), IsEmpty());
  EXPECT_STREQ(command_entry(0), "c0");
  EXPECT_STREQ(command_entry(263), "c263");
  EXPECT_STREQ(command_entry(659), "c659");
  EXPECT_STREQ(character_entry(87), "s87");
  for (int outside : {-1, 660, 100000}) EXPECT_EQ(command_entry(outside), nullptr) << outside;
  for (int outside : {-1, 88}) EXPECT_EQ(character_entry(outside), nullptr) << outside;
}

TEST_F(LoadTables, CurrentDirectoryComesFirstThenTheProgramDirectory) {
  write_both(beside);
  here.write(COMMAND_FILE, data_file(numbered_entries(COMMAND_ENTRIES, "here")));
  load();
  EXPECT_STREQ(command_entry(5), "here5");
  EXPECT_STREQ(character_entry(5), "s5");
  EXPECT_THAT(take_table_messages(), IsEmpty());
}

TEST_F(LoadTables, MissingFileIsReportedOnceByNameAndLeavesItsTableEmpty) {
  here.write(CHARACTER_FILE, data_file(numbered_entries(CHARACTER_ENTRIES, "s")));
  load();
  std::vector<std::string> messages = take_table_messages();
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_THAT(messages[0], HasSubstr("Commset.Dat"));
  EXPECT_THAT(take_table_messages(), IsEmpty());
  EXPECT_EQ(command_entry(0), nullptr);
  EXPECT_STREQ(character_entry(0), "s0");
}

TEST_F(LoadTables, ShortFileKeepsTheEntriesItHas) {
  write_both(here);
  here.write(CHARACTER_FILE, data_file(numbered_entries(50, "s")));
  load();
  std::vector<std::string> messages = take_table_messages();
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_THAT(messages[0], HasSubstr("Charset.Dat"));
  EXPECT_THAT(messages[0], HasSubstr("50"));
  EXPECT_STREQ(character_entry(49), "s49");
  EXPECT_EQ(character_entry(50), nullptr);
}

TEST_F(LoadTables, DamagedFilesAreReportedByName) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
    bool loaded;
  };
  std::string full = data_file(numbered_entries(COMMAND_ENTRIES, "c"));
  std::vector<Case> cases = {
      {"empty", "", "0 entries", false},
      {"one entry too many", full + std::string("extra", 6), "more than 660", true},
      {"no closing zero", full.substr(0, full.size() - 1), "zero byte", true},
      {"overlong entry", data_file({std::string(80, 'x')}) + full.substr(3), "longer than 79",
       true},
      {"32768 bytes", std::string(DATA_FILE_LIMIT, 'a'), "not loaded", false},
  };
  for (const Case& c : cases) {
    write_both(here);
    here.write(COMMAND_FILE, c.bytes);
    load();
    std::vector<std::string> messages = take_table_messages();
    ASSERT_THAT(messages, SizeIs(1)) << c.what;
    EXPECT_THAT(messages[0], HasSubstr("Commset.Dat")) << c.what;
    EXPECT_THAT(messages[0], HasSubstr(c.says)) << c.what;
    EXPECT_EQ(command_entry(659) != nullptr, c.loaded) << c.what;
    EXPECT_EQ(command_entry(660), nullptr) << c.what;
  }
}

TEST_F(LoadTables, UnreadableNameIsReportedAndNotPassedOver) {
  write_both(beside);
  std::filesystem::create_directory(here.path / COMMAND_FILE);
  load();
  std::vector<std::string> messages = take_table_messages();
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_THAT(messages[0], HasSubstr("Cannot read the data file Commset.Dat"));
  EXPECT_EQ(command_entry(0), nullptr);
}

TEST_F(LoadTables, LoadingAgainReplacesTheTables) {
  write_both(here);
  load();
  here.write(COMMAND_FILE, data_file({"only"}));
  load();
  EXPECT_STREQ(command_entry(0), "only");
  EXPECT_EQ(command_entry(1), nullptr);
}

}  // namespace
