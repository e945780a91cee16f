// The menus that differ from the common dialog: CONV keeps the focus, GRAPH's
// first group repeats a name, TOLER's single character, the catalog and the
// special characters (first byte only).
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/windows.h"
#include "tests/app/menus_ui/menu_fixture.h"
#include "ti85file/program_file.h"

namespace {

using MenuVariants = MenuTest;

TEST_F(MenuVariants, ConvKeepsTheFocusSoASecondDoubleClickInsertsAtOnce) {
  start();
  Window program = program_window_with("5");
  Window dialog = open_menu_dialog(ID_CONV, CONV);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(name_field(dialog), "LNGTH");
  ASSERT_EQ(lines(dialog, ID_STRINGS), entry_range(246, 261));
  // Items 1 and 2 lie under the program window were it brought to the front.
  double_click(dialog, ID_STRINGS, 1);
  EXPECT_EQ(window_text(program), std::string("5") + command_entry(247));
  EXPECT_EQ(in_focus(), list_of(dialog, ID_STRINGS)) << "the focus stays in CONV";
  double_click(dialog, ID_STRINGS, 2);
  EXPECT_EQ(window_text(program), std::string("5") + command_entry(247) + command_entry(248));
  // Enter in the names list as well.
  key(VK_DOWN);
  key(VK_ENTER);
  EXPECT_EQ(window_text(program),
            std::string("5") + command_entry(247) + command_entry(248) + command_entry(249));
  EXPECT_EQ(in_focus(), list_of(dialog, ID_STRINGS));
  // OK behaves as in every menu: it inserts, closes and gives the focus back.
  key('O', MOD_ALT);
  EXPECT_EQ(dialog_of_class(CONV), nullptr);
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(window_text(program), std::string("5") + command_entry(247) + command_entry(248) +
                                      command_entry(249) + command_entry(249));
}

TEST_F(MenuVariants, OtherMenusGiveTheFocusToTheProgramWindowAfterEachChoice) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_MATH, MATH);
  ASSERT_NE(dialog, nullptr);
  key('N', MOD_ALT);
  key(VK_ENTER);
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(window_text(program), command_entry(147));
}

TEST_F(MenuVariants, GraphsFirstGroupShowsPosition548TwiceAnd549Never) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_GRAPH, GRAPH);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(lines(dialog, ID_GROUPS), entry_range(535, 541));
  EXPECT_EQ(name_field(dialog), "VARS");
  std::vector<std::string> expected = entry_range(542, 548);
  expected.push_back(command_entry(548));
  for (const std::string& s : entry_range(550, 554)) expected.push_back(s);
  const std::vector<std::string> shown = lines(dialog, ID_STRINGS);
  ASSERT_EQ(shown.size(), 13u);
  EXPECT_EQ(shown, expected);
  for (const std::string& line : shown) EXPECT_NE(line, command_entry(549));
  // The second of the two lines inserts the same name.
  key('N', MOD_ALT);
  for (int i = 0; i < 7; ++i) key(VK_DOWN);
  EXPECT_EQ(name_field(dialog), command_entry(548));
  key(VK_ENTER);
  EXPECT_EQ(window_text(program), command_entry(548));
}

TEST_F(MenuVariants, GraphLayoutIsWiderWithItsOwnLabels) {
  start();
  Window dialog = open_menu_dialog(ID_GRAPH, GRAPH);
  ASSERT_NE(dialog, nullptr);
  Rect r = window_rect(dialog);
  EXPECT_EQ(r.right - r.left + 1, 34);
  auto at = [&](int row, int col, int width) { return cells(dialog, row, col, width); };
  EXPECT_EQ(at(1, 2, 4), "Menu");
  EXPECT_EQ(at(1, 11, 4), "Name");
  EXPECT_EQ(at(3, 23, 8), "   OK   ");
  EXPECT_EQ(at(14, 2, 7), "Graphs:");
  Window names = list_of(dialog, ID_STRINGS);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(window_rect(names).right - window_rect(names).left + 1, 11);
}

TEST_F(MenuVariants, TolerShowsAndInsertsTheSingleCharacterEF) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_TOLER, TOLER);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(name_field(dialog), "\xEF");
  EXPECT_EQ(lines(dialog, ID_STRINGS), entries({658, 659}));
  key('O', MOD_ALT);
  EXPECT_EQ(window_text(program), "\xEF");
}

TEST_F(MenuVariants, CatalogListsTheFirst246Entries) {
  start();
  Window dialog = open_menu_dialog(ID_CATALOG, CATALOG);
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::string> shown = lines(dialog, ID_STRINGS);
  EXPECT_EQ(shown.size(), 246u);
  EXPECT_EQ(shown, entry_range(0, 245));
  EXPECT_EQ(name_field(dialog), "abs");
  // The list scrolls to its last line, which is entry 245.
  key(VK_END);
  EXPECT_EQ(name_field(dialog), command_entry(245));
}

TEST_F(MenuVariants, F9InsertsTheStoreArrowThatSavesAs1C) {
  const std::uint8_t text[] = {'A'};
  ASSERT_EQ(write_program_file(text, (dir / "PROG.85P").string(), sizeof text), 0);
  start({"PROG.85P"});
  ASSERT_EQ(program_windows().size(), 1u);
  Window program = program_windows()[0];
  key(VK_F9);
  Window dialog = dialog_of_class(SPECIALS);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(name_field(dialog), "\xFD");
  key('O', MOD_ALT);
  EXPECT_EQ(dialog_of_class(SPECIALS), nullptr);
  EXPECT_EQ(window_text(program), "\xFD" "A");
  EXPECT_EQ(clipboard(), "\xFD");
  EXPECT_EQ(in_focus(), program);
  command(ID_SAVE);
  std::uint8_t file_buffer[32768] = {}, read_back[32768] = {};
  std::size_t length = 0;
  ASSERT_EQ(read_program_file((dir / "PROG.85P").string(), file_buffer, read_back, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read_back), length), "\x1C" "A");
}

TEST_F(MenuVariants, SpecialCharactersShowWholeEntriesAndInsertTheirFirstByte) {
  start();
  Window program = program_window_with("");
  Window dialog = open_menu_dialog(ID_SPECIALS, SPECIALS);
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::string> shown = lines(dialog, ID_STRINGS);
  ASSERT_EQ(shown.size(), 88u);
  for (int i = 0; i < 88; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], character_entry(i));
  const std::string entry = character_entry(1);
  ASSERT_GT(entry.size(), 1u) << "a character followed by its name";
  key(VK_DOWN);
  EXPECT_EQ(name_field(dialog), entry) << "the name field shows the whole entry";
  double_click(dialog, ID_STRINGS, 6);
  EXPECT_EQ(window_text(program), std::string(1, character_entry(6)[0]));
  EXPECT_EQ(clipboard(), std::string(1, character_entry(6)[0]));
  EXPECT_EQ(dialog_of_class(SPECIALS), dialog);
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(name_field(dialog), character_entry(6));
  double_click(dialog, ID_STRINGS, 7);
  EXPECT_EQ(window_text(program),
            std::string(1, character_entry(6)[0]) + std::string(1, character_entry(7)[0]));
}

TEST_F(MenuVariants, SpecialCharactersOkInsertsTheFirstByteOfTheShownEntry) {
  start();
  Window program = program_window_with("q");
  Window dialog = open_menu_dialog(ID_SPECIALS, SPECIALS);
  ASSERT_NE(dialog, nullptr);
  key(VK_DOWN);
  key(VK_DOWN);
  key('O', MOD_ALT);
  EXPECT_EQ(dialog_of_class(SPECIALS), nullptr);
  EXPECT_EQ(window_text(program), std::string("q") + character_entry(2)[0]);
  EXPECT_EQ(clipboard(), std::string(1, character_entry(2)[0]));
  EXPECT_EQ(in_focus(), program);
  EXPECT_EQ(edit_cursor_column(program), 2);
}

}  // namespace
