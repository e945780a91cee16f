// Checks the Commset.Dat and Charset.Dat that this build made from data/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "commands/commands.h"
#include "menus/command_tables.h"
#include "menus/entry_table.h"
#include "menus/menu_descriptions.h"
#include "menus/menu_lines.h"

using ::testing::IsEmpty;

namespace {

// Catalog slots whose TI-85 name is not known; they hold empty entries
// rather than a guessed name that the calculator might not accept.
const std::set<int> UNKNOWN_CATALOG_SLOTS = {13, 56, 75, 118};

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    load_tables({VORNAK_BINARY_DIR});
    ASSERT_THAT(take_table_messages(), IsEmpty());
  }
};

// Bytes that would break a program line apart if an entry held them.
bool holds_line_control(const char* entry) {
  return std::strpbrk(entry, "\x09\x0A\x0D") != nullptr;
}

TEST_F(DataFiles, EveryPositionAMenuNamesHoldsAFittingEntry) {
  for (const MenuDescription& description : MENU_DESCRIPTIONS) {
    std::vector<std::uint16_t> items(description.positions.begin(), description.positions.end());
    for (const MenuGroup& group : description.groups) {
      const char* name = command_entry(group.name);
      ASSERT_NE(name, nullptr) << group.name;
      EXPECT_GT(std::strlen(name), 0u) << group.name;
      EXPECT_LE(std::strlen(name), GROUP_NAME_LIMIT) << group.name;
      EXPECT_EQ(std::strchr(name, ' '), nullptr) << "group name " << group.name;
      items.insert(items.end(), group.items.begin(), group.items.end());
    }
    for (std::uint16_t position : items) {
      const char* entry = command_entry(position);
      ASSERT_NE(entry, nullptr) << description.class_name << " " << position;
      EXPECT_LE(std::strlen(entry), ENTRY_LIMIT) << position;
      EXPECT_FALSE(holds_line_control(entry)) << position;
      if (!UNKNOWN_CATALOG_SLOTS.contains(position)) {
        EXPECT_GT(std::strlen(entry), 0u) << description.class_name << " " << position;
      }
    }
  }
  // Positions no menu names still hold entries, so later ones keep their numbers.
  for (int position : {263, 361, 365, 366, 549, 654, 655, 656, 657}) {
    EXPECT_NE(command_entry(position), nullptr) << position;
  }
}

TEST_F(DataFiles, InitialNamesOfGroupMenusSelectOneOfTheirGroups) {
  for (const MenuDescription& description : MENU_DESCRIPTIONS) {
    if (description.layout != MenuLayout::B) continue;
    std::vector<const char*> lines;
    ASSERT_TRUE(named_group_lines(description, description.initial_name, &lines))
        << description.class_name;
    EXPECT_FALSE(lines.empty()) << description.class_name;
  }
  const MenuDescription& graph = *find_menu(ID_GRAPH);
  EXPECT_EQ(find_group(graph, "VARS"), &graph.groups[0]);
}

TEST_F(DataFiles, EntriesAreScreenCodesWithTheDetokenizersSpaces) {
  struct Case {
    int position;
    const char* entry;
  };
  const Case cases[] = {
      {0, "abs "},       {52, "evalF"},   {77, "If "},
      {111, " or "},     {161, "sin "},   {20, "cos\xF8 "},  // ⁻¹: TI-85 11
      {91, "li\x05vc "}, {224, "\xFD"},   {245, "\xF2"},     // →, π
      {208, "\xF6\xF7"}, {246, "\x05"},   {513, "Normal"},   // ˣ√
      {552, "z\xC1Min"}, {628, "\xCB"},   {659, "\xEF"},     // θ, x̄, δ
      {503, "\xD6"},     {506, "\x7F"},   {615, "CALC"},     // hex A, D
      {342, "LNGTH"},    {276, "cm\xD5"}, {382, "\xED"},     // ³, α
      {189, "xyLine "},  {649, "xyLine "},                    // the calculator's case
  };
  for (const Case& c : cases) EXPECT_STREQ(command_entry(c.position), c.entry) << c.position;
}

TEST_F(DataFiles, EveryCharacterEntryOffersOneCharacterThenItsName) {
  std::set<unsigned char> offered;
  for (int position = 0; position < CHARACTER_ENTRIES; ++position) {
    const char* entry = character_entry(position);
    ASSERT_NE(entry, nullptr) << position;
    std::size_t length = std::strlen(entry);
    EXPECT_GE(length, 3u) << position;
    EXPECT_LE(length, 15u) << position;  // the whole entry fits the name field
    EXPECT_EQ(entry[1], ' ') << position;
    EXPECT_FALSE(holds_line_control(entry)) << position;
    offered.insert(static_cast<unsigned char>(entry[0]));
  }
  EXPECT_EQ(offered.size(), static_cast<std::size_t>(CHARACTER_ENTRIES));
  EXPECT_STREQ(character_entry(0), "\xFD store");  // the dialog's initial name is its character
}

}  // namespace
