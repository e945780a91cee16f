#include "menus/menu_descriptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "commands/commands.h"
#include "menus/command_tables.h"
#include "menus/menu_lines.h"
#include "platform/kit/window_classes.h"
#include "tests/menus/table_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

std::vector<std::string> texts(const std::vector<const char*>& lines) {
  return {lines.begin(), lines.end()};
}

const MenuDescription& menu(int command) {
  const MenuDescription* found = find_menu(command);
  EXPECT_NE(found, nullptr) << command;
  return *found;
}

// Every list a menu shows, whatever its kind.
std::vector<std::span<const std::uint16_t>> lists_of(const MenuDescription& description) {
  std::vector<std::span<const std::uint16_t>> lists;
  if (description.source == MenuSource::POSITIONS) lists.push_back(description.positions);
  for (const MenuGroup& group : description.groups) {
    lists.push_back(std::span<const std::uint16_t>(&group.name, 1));
    lists.push_back(group.items);
  }
  return lists;
}

TEST(MenuDescriptions, OnePerMenuWithItsIdentifierAndClassNumber) {
  // The identifiers and window classes stored configurations and the help
  // file know the menus by; the classes 21 to 39 have the colour table's rows,
  // the programming menu's comes after them.
  const struct {
    int command;
    int window_class;
    const char* name;
    const char* command_name;
  } menus[] = {
      {19, 32, "MODE", "ID_MODE"},   {20, 33, "STAT", "ID_STAT"},
      {21, 28, "GRAPH", "ID_GRAPH"}, {22, 36, "TOLER", "ID_TOLER"},
      {23, 23, "CALC", "ID_CALC"},   {24, 31, "MATRX", "ID_MATRX"},
      {25, 26, "VECTR", "ID_VECTR"}, {26, 27, "CPLX", "ID_CPLX"},
      {27, 30, "MATH", "ID_MATH"},   {28, 25, "CONS", "ID_CONS"},
      {29, 21, "CONV", "ID_CONV"},   {30, 34, "STRNG", "ID_STRNG"},
      {31, 29, "LIST", "ID_LIST"},   {32, 22, "BASE", "ID_BASE"},
      {33, 35, "TEST", "ID_TEST"},   {34, 37, "VARS", "ID_VARS"},
      {35, 42, "PRGM", "ID_PRGM"},   {36, 24, "CHAR", "ID_CHAR"},
      {37, 38, "CATALOG", "ID_CATALOG"}, {38, 39, "SPECIALS", "ID_SPECIALS"},
  };
  ASSERT_EQ(MENU_COUNT, static_cast<int>(std::size(menus)));
  for (int i = 0; i < MENU_COUNT; ++i) {
    const MenuDescription& description = MENU_DESCRIPTIONS[static_cast<std::size_t>(i)];
    const auto& expected = menus[i];
    EXPECT_EQ(description.command, expected.command) << expected.name;
    EXPECT_EQ(description.window_class, expected.window_class) << expected.name;
    EXPECT_STREQ(description.class_name, expected.name);
    EXPECT_STREQ(command_name(expected.command), expected.command_name);
    EXPECT_EQ(find_menu(description.command), &description);
    EXPECT_EQ(find_menu_by_class(description.window_class), &description);
    EXPECT_EQ(menu_index(description), i);
  }
  EXPECT_EQ(find_menu(ID_OPEN), nullptr);
  EXPECT_EQ(find_menu_by_class(20), nullptr);
  EXPECT_EQ(find_menu_by_class(40), nullptr);
}

TEST(MenuDescriptions, PulldownsListTheMenusInTheirOrder) {
  EXPECT_THAT(MENUS_PULLDOWN,
              ElementsAre(ID_BASE, ID_CALC, ID_CHAR, ID_CONS, ID_CONV, ID_CPLX, ID_GRAPH, ID_LIST,
                          ID_MATH, ID_MATRX, ID_MODE, ID_PRGM, ID_STAT, ID_STRNG, ID_TEST,
                          ID_TOLER, ID_VARS, ID_VECTR));
  EXPECT_THAT(CATALOGS_PULLDOWN, ElementsAre(ID_CATALOG, ID_SPECIALS));
  EXPECT_EQ(function_menu(ID_CATALOG)->key, VK_F8);
  EXPECT_EQ(function_menu(ID_SPECIALS)->key, VK_F9);
}

TEST(MenuDescriptions, ListsHaveTheCalculatorMenusItemCounts) {
  struct Case {
    int command;
    std::vector<std::size_t> counts;  // one list, or the items of each group
  };
  const Case cases[] = {
      {ID_MODE, {22}},
      {ID_TOLER, {2}},
      {ID_CALC, {8}},
      {ID_CPLX, {7}},
      {ID_CONS, {15}},
      {ID_STRNG, {5}},
      {ID_TEST, {6}},
      {ID_CATALOG, {246}},
      {ID_STAT, {9, 19, 7, 4}},
      {ID_GRAPH, {13, 14, 10, 4, 11, 14, 7}},
      {ID_MATRX, {9, 11, 5}},
      {ID_VECTR, {4, 8, 5}},
      {ID_MATH, {9, 4, 4, 6, 10}},
      {ID_CONV, {16, 9, 16, 10, 5, 8, 6, 9, 9, 6, 6}},
      {ID_LIST, {2, 11}},
      {ID_BASE, {6, 4, 4, 4, 4}},
      {ID_VARS, {19, 29, 2}},
      {ID_CHAR, {15, 15, 40}},
  };
  for (const Case& c : cases) {
    const MenuDescription& description = menu(c.command);
    std::vector<std::size_t> counts;
    if (description.source == MenuSource::POSITIONS) counts.push_back(description.positions.size());
    for (const MenuGroup& group : description.groups) counts.push_back(group.items.size());
    EXPECT_EQ(counts, c.counts) << description.class_name;
    EXPECT_EQ(description.layout == MenuLayout::B, description.source == MenuSource::GROUPS);
  }
  EXPECT_EQ(menu(ID_SPECIALS).source, MenuSource::CHARACTERS);
}

TEST(MenuDescriptions, ListsCoverTheCommandTableExceptItsUnusedPositions) {
  std::set<int> named;
  for (const MenuDescription& description : MENU_DESCRIPTIONS) {
    for (auto list : lists_of(description)) named.insert(list.begin(), list.end());
  }
  std::set<int> unnamed;
  for (int position = 0; position < COMMAND_ENTRIES; ++position) {
    if (!named.contains(position)) unnamed.insert(position);
  }
  EXPECT_THAT(unnamed, ElementsAre(263, 361, 365, 366, 549, 654, 655, 656, 657));
  EXPECT_EQ(*named.rbegin(), COMMAND_ENTRIES - 1);
}

TEST(MenuDescriptions, RepeatedAndSkippedPositionsStandAsTheMenusHaveThem) {
  auto graph = menu(ID_GRAPH).groups[0].items;
  EXPECT_THAT(graph, ElementsAre(542, 543, 544, 545, 546, 547, 548, 548, 550, 551, 552, 553, 554));
  auto stat = menu(ID_STAT).groups;
  EXPECT_THAT(stat[3].items, ElementsAreArray(stat[1].items.subspan(6, 4)));
  auto conv = menu(ID_CONV).groups;
  for (const MenuGroup& group : conv) EXPECT_EQ(group.items[0], 246) << group.name;
  EXPECT_THAT(conv[1].items, ElementsAre(246, 262, 264, 265, 266, 267, 268, 269, 270));
  // MATRX and VECTR share their group names; LIST's second group is theirs too.
  EXPECT_EQ(menu(ID_LIST).groups[1].name, 355);
  EXPECT_EQ(menu(ID_VECTR).groups[2].items.data(), menu(ID_MATRX).groups[2].items.data());
}

TEST(MenuDescriptions, TemplatesFollowTheTwoLayoutsAndTheirVariants) {
  auto control = [](const MenuDescription& description, int id, MenuControlClass kind) {
    for (const MenuControl& c : menu_controls(description)) {
      if (c.id == id && c.control_class == kind) return c;
    }
    ADD_FAILURE() << description.class_name << " has no control " << id;
    return MenuControl{};
  };
  using enum MenuControlClass;
  for (const MenuDescription& description : MENU_DESCRIPTIONS) {
    std::vector<MenuControl> controls = menu_controls(description);
    EXPECT_THAT(controls, SizeIs(description.layout == MenuLayout::A ? 7 : 9));
    EXPECT_STREQ(control(description, NAME_LABEL_ID, TEXT).text, description.name_label);
    EXPECT_EQ(description.controls->size.rows, 17);
    for (const MenuControl& c : controls) {
      EXPECT_LE(c.at.col + c.size.cols, description.controls->size.cols) << description.class_name;
      EXPECT_EQ(c.initially_on, c.control_class == BUTTON);
      EXPECT_EQ(c.text == nullptr, c.control_class == LISTBOX) << description.class_name;
    }
  }
  const MenuDescription& graph = menu(ID_GRAPH);
  EXPECT_EQ(graph.controls->size.cols, 34);
  EXPECT_STREQ(control(graph, ID_GROUPS, TEXT).text, "~Menu");
  EXPECT_EQ(control(graph, ID_STRINGS, LISTBOX).size.cols, 11);
  EXPECT_EQ(control(graph, ID_OK, BUTTON).at.col, 23);
  EXPECT_EQ(control(graph, NAME_LABEL_ID, TEXT).at.col, 2);
  EXPECT_EQ(control(menu(ID_MATH), ID_GROUPS, TEXT).size.cols, 6);
  EXPECT_EQ(control(menu(ID_CONV), ID_GROUPS, TEXT).size.cols, 5);
  EXPECT_EQ(control(menu(ID_CHAR), ID_GROUPS, TEXT).size.cols, 5);
  EXPECT_EQ(control(menu(ID_CALC), NAME_LABEL_ID, TEXT).size.cols, 11);
  EXPECT_EQ(control(menu(ID_MODE), NAME_LABEL_ID, TEXT).size.cols, 10);
  MenuControl specials_field = control(menu(ID_SPECIALS), ID_STRINGNAME, TEXT);
  EXPECT_EQ(specials_field.at.col, 11);
  EXPECT_EQ(specials_field.size.cols, 15);
  EXPECT_EQ(control(menu(ID_CATALOG), ID_STRINGNAME, TEXT).at.col, 15);
}

TEST(MenuDescriptions, SpecialCharactersInsertOnlyTheFirstByte) {
  EXPECT_EQ(insertion_text(menu(ID_SPECIALS), "\xFD store"), "\xFD");
  EXPECT_EQ(insertion_text(menu(ID_SPECIALS), ""), "");
  EXPECT_EQ(insertion_text(menu(ID_MODE), "Normal"), "Normal");
  EXPECT_EQ(insertion_text(menu(ID_CONV), std::string(100, 'm')), std::string(79, 'm'));
  EXPECT_EQ(menu(ID_SPECIALS).behaviour, MenuBehaviour::FIRST_BYTE_ONLY);
  EXPECT_EQ(menu(ID_CONV).behaviour, MenuBehaviour::KEEP_FOCUS);
  EXPECT_EQ(menu(ID_TOLER).initial_name, std::string("\xEF"));
  EXPECT_EQ(menu(ID_STRNG).initial_name, std::string("\""));
}

// Lines drawn from made-up tables whose entries name their own positions.
class MenuLines : public ::testing::Test {
 protected:
  ScratchDirectory directory;

  void load(int commands, int characters) {
    std::vector<std::string> entries = numbered_entries(commands, "c");
    if (commands > 535) entries[535] = "VARS";  // GRAPH's initial name picks the first group
    directory.write(COMMAND_FILE, data_file(entries));
    directory.write(CHARACTER_FILE, data_file(numbered_entries(characters, "s")));
    load_tables({directory.path});
  }
};

TEST_F(MenuLines, ListsShowTheEntriesAtTheirPositions) {
  load(COMMAND_ENTRIES, CHARACTER_ENTRIES);
  std::vector<std::string> catalog = texts(menu_lines(menu(ID_CATALOG)));
  ASSERT_THAT(catalog, SizeIs(246));
  EXPECT_EQ(catalog.front(), "c0");
  EXPECT_EQ(catalog.back(), "c245");
  EXPECT_THAT(texts(menu_lines(menu(ID_TOLER))), ElementsAre("c658", "c659"));
  EXPECT_THAT(texts(menu_lines(menu(ID_SPECIALS))), SizeIs(88));
  EXPECT_THAT(menu_lines(menu(ID_GRAPH)), IsEmpty());

  const MenuDescription& graph = menu(ID_GRAPH);
  EXPECT_THAT(texts(group_name_lines(graph)),
              ElementsAre("VARS", "c536", "c537", "c538", "c539", "c540", "c541"));
  const MenuGroup* vars = find_group(graph, graph.initial_name);
  ASSERT_NE(vars, nullptr);
  std::vector<std::string> lines = texts(group_lines(*vars));
  ASSERT_THAT(lines, SizeIs(13));
  EXPECT_EQ(lines[6], "c548");
  EXPECT_EQ(lines[7], "c548");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "c549"), 0);
}

TEST_F(MenuLines, GroupNamesMatchByteForByte) {
  load(COMMAND_ENTRIES, CHARACTER_ENTRIES);
  const MenuDescription& graph = menu(ID_GRAPH);
  EXPECT_EQ(find_group(graph, "c537"), &graph.groups[2]);
  EXPECT_EQ(find_group(graph, "vars"), nullptr);
  EXPECT_EQ(find_group(graph, "VARS "), nullptr);
  EXPECT_EQ(find_group(graph, ""), nullptr);
}

TEST_F(MenuLines, EntriesAShortFileLacksAreLeftOut) {
  load(540, 10);
  EXPECT_THAT(menu_lines(menu(ID_MODE)), SizeIs(22));   // 513-534 still there
  EXPECT_THAT(menu_lines(menu(ID_TOLER)), IsEmpty());   // 658, 659 missing
  EXPECT_THAT(texts(group_name_lines(menu(ID_GRAPH))),  // 540 and 541 missing
              ElementsAre("VARS", "c536", "c537", "c538", "c539"));
  EXPECT_EQ(find_group(menu(ID_STAT), "c615"), nullptr);
  EXPECT_THAT(group_lines(menu(ID_GRAPH).groups[0]), IsEmpty());  // 542-554 missing
  EXPECT_THAT(menu_lines(menu(ID_SPECIALS)), SizeIs(10));
}

}  // namespace
