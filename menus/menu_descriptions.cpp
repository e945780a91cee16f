#include "menus/menu_descriptions.h"

#include <algorithm>

#include "commands/commands.h"

namespace {

using Position = std::uint16_t;

// Lists consecutive positions with both bounds included: range<513, 534>() holds 22 positions,
// from 513 + 0 to 513 + 21. Reversed bounds stop the build.
template <Position First, Position Last>
constexpr auto range() {
  static_assert(First <= Last);
  std::array<Position, Last - First + 1> list{};
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<Position>(First + i);
  return list;
}

// Lists positions in the order written, for menus whose display order does not follow the command
// table. The array's size comes from the number of arguments.
template <Position... P>
constexpr std::array<Position, sizeof...(P)> at{P...};

// Puts several lists behind one another in a single array, since a span can cover only contiguous
// elements. At least one part is needed, because the sum of no sizes does not compile.
template <std::size_t... N>
constexpr auto join(const std::array<Position, N>&... parts) {
  std::array<Position, (N + ...)> list{};
  // The place where the next part is copied. The comma fold runs from left to right, so for
  // GRAPH_1 the parts of 7, 1 and 5 positions start at 0, 7 and 8 and fill 13 places.
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), list.begin() + next), next += N), ...);
  return list;
}

// Position 246, the conversion arrow, opens every CONV group.
constexpr Position CONVERSION_ARROW = 246;

// --- one-list menus
constexpr auto MODE_ITEMS = range<513, 534>();
constexpr auto TOLER_ITEMS = at<658, 659>;
constexpr auto CALC_ITEMS = at<52, 104, 27, 28, 62, 61, 60, 4>;
constexpr auto CPLX_ITEMS = at<16, 137, 78, 0, 2, 240, 239>;
constexpr auto CONS_ITEMS = range<487, 501>();
constexpr auto STRNG_ITEMS = at<243, 175, 93, 50, 174>;
constexpr auto TEST_ITEMS = at<218, 220, 221, 222, 223, 219>;
// Stops at 245, just before the conversion arrow at 246.
constexpr auto CATALOG_ITEMS = range<0, 245>();

// --- group tables
constexpr auto STAT_1 = range<619, 627>();
constexpr auto STAT_2 = range<628, 646>();
constexpr auto STAT_3 = range<647, 653>();
// These four positions also lie inside STAT_2, so their entries appear in two groups of the menu.
constexpr auto STAT_4 = range<634, 637>();
// The first number of each pair is itself a command-table position, that of the group's name; here
// the names 615 to 618 stand just before the first group's items.
constexpr MenuGroup STAT_GROUPS[] = {{615, STAT_1}, {616, STAT_2}, {617, STAT_3}, {618, STAT_4}};

// 548 stands twice and 549 not at all, as the calculator-menu lists have it.
constexpr auto GRAPH_1 = join(range<542, 548>(), at<548>, range<550, 554>());
constexpr auto GRAPH_2 = range<555, 568>();
constexpr auto GRAPH_3 = range<569, 578>();
constexpr auto GRAPH_4 = range<579, 582>();
constexpr auto GRAPH_5 = range<583, 593>();
constexpr auto GRAPH_6 = range<594, 607>();
constexpr auto GRAPH_7 = range<608, 614>();
constexpr MenuGroup GRAPH_GROUPS[] = {{535, GRAPH_1}, {536, GRAPH_2}, {537, GRAPH_3},
                                      {538, GRAPH_4}, {539, GRAPH_5}, {540, GRAPH_6},
                                      {541, GRAPH_7}};

constexpr auto MATRX_1 = at<29, 206, 105, 46, 45, 144, 14, 96, 15>;
constexpr auto MATRX_2 = at<31, 57, 76, 141, 148, 5, 149, 131, 102, 101, 134>;
// CPLX_ITEMS opens with the same five positions but is a list of its own, so an edit here changes
// MATRX and VECTR and leaves CPLX as it is.
constexpr auto COMPLEX_PARTS = at<16, 137, 78, 0, 2>;  // third group of MATRX and VECTR
constexpr MenuGroup MATRX_GROUPS[] = {{354, MATRX_1}, {355, MATRX_2}, {356, COMPLEX_PARTS}};

constexpr auto VECTR_1 = at<23, 184, 105, 35>;
constexpr auto VECTR_2 = at<31, 57, 239, 233, 241, 240, 91, 185>;
// Name positions 354 to 356 are shared with MATRX, and 355 with LIST too, so a new text at one of
// them renames the group in each of these menus.
constexpr MenuGroup VECTR_GROUPS[] = {{354, VECTR_1}, {355, VECTR_2}, {356, COMPLEX_PARTS}};

constexpr auto MATH_1 = at<147, 83, 66, 81, 0, 158, 99, 97, 100>;
constexpr auto MATH_2 = at<200, 108, 103, 133>;
constexpr auto MATH_3 = at<204, 202, 242, 235>;
constexpr auto MATH_4 = at<163, 21, 179, 164, 22, 180>;
constexpr auto MATH_5 = at<176, 124, 152, 88, 68, 236, 203, 119, 208, 51>;
constexpr MenuGroup MATH_GROUPS[] = {
    {337, MATH_1}, {338, MATH_2}, {339, MATH_3}, {340, MATH_4}, {341, MATH_5}};

// The arrow directly precedes this group's own positions, so one range covers both; the groups
// below have to join it on.
constexpr auto CONV_1 = range<CONVERSION_ARROW, 261>();
// Position 263 is left out, which gives 2 + 7 = 9 names. It still has an entry in the data file,
// so the later positions keep their numbers.
constexpr auto CONV_2 = join(at<CONVERSION_ARROW, 262>, range<264, 270>());
constexpr auto CONV_3 = join(at<CONVERSION_ARROW>, range<271, 285>());
constexpr auto CONV_4 = join(at<CONVERSION_ARROW>, range<286, 294>());
constexpr auto CONV_5 = join(at<CONVERSION_ARROW>, range<295, 298>());
constexpr auto CONV_6 = join(at<CONVERSION_ARROW>, range<299, 305>());
constexpr auto CONV_7 = join(at<CONVERSION_ARROW>, range<306, 310>());
constexpr auto CONV_8 = join(at<CONVERSION_ARROW>, range<311, 318>());
constexpr auto CONV_9 = join(at<CONVERSION_ARROW>, range<319, 326>());
constexpr auto CONV_10 = join(at<CONVERSION_ARROW>, range<327, 331>());
constexpr auto CONV_11 = join(at<CONVERSION_ARROW>, range<332, 336>());
constexpr MenuGroup CONV_GROUPS[] = {{342, CONV_1}, {343, CONV_2},  {344, CONV_3}, {345, CONV_4},
                                     {346, CONV_5}, {347, CONV_6},  {348, CONV_7}, {349, CONV_8},
                                     {350, CONV_9}, {351, CONV_10}, {352, CONV_11}};

// Both positions also fall within VARS_1.
constexpr auto LIST_1 = at<447, 448>;
constexpr auto LIST_2 = at<32, 166, 167, 99, 97, 176, 124, 152, 91, 185, 57>;
constexpr MenuGroup LIST_GROUPS[] = {{353, LIST_1}, {355, LIST_2}};

constexpr auto BASE_1 = range<503, 508>();
constexpr auto BASE_2 = range<509, 512>();
constexpr auto BASE_3 = at<232, 237, 238, 234>;
constexpr auto BASE_4 = at<1, 111, 188, 107>;
constexpr auto BASE_5 = at<146, 145, 156, 155>;
constexpr MenuGroup BASE_GROUPS[] = {
    {502, BASE_1}, {357, BASE_2}, {358, BASE_3}, {359, BASE_4}, {360, BASE_5}};

constexpr auto VARS_1 = range<439, 457>();
constexpr auto VARS_2 = range<458, 486>();
// These positions come before those of VARS_1 in the command table but are shown last: the order
// of the groups is that of VARS_GROUPS, not of the numbers.
constexpr auto VARS_3 = range<437, 438>();
constexpr MenuGroup VARS_GROUPS[] = {{362, VARS_1}, {363, VARS_2}, {364, VARS_3}};

// Positions 203, 242 and 200 are borrowed from the MATH lists and shown fourth to sixth, between
// 372 and 373, so the group has 6 + 9 = 15 names.
constexpr auto CHAR_1 = join(at<370, 371, 372, 203, 242, 200>, range<373, 381>());
constexpr auto CHAR_2 = range<382, 396>();
constexpr auto CHAR_3 = range<397, 436>();
constexpr MenuGroup CHAR_GROUPS[] = {{367, CHAR_1}, {368, CHAR_2}, {369, CHAR_3}};

// --- the programming menu: the detokenizer's texts, trailing spaces and all;
// the commands that always take their arguments in parentheses open one.
constexpr const char* PRGM_IO[] = {"Input ", "Prompt ", "Disp ", "DispG", "ClLCD",
                                   "PrtScrn", "Outpt(", "InpSt ", "getKy"};
constexpr const char* PRGM_CTL[] = {"If ",  "Then",   "Else", "For(", "End",
                                    "While ", "Repeat ", "Menu(", "Lbl ", "Goto ",
                                    "IS>(", "DS<(",   "Pause ", "Return", "Stop"};
// Group names are texts here and not positions, so this menu needs nothing from the command table.
constexpr MenuTextGroup PRGM_GROUPS[] = {{"I/O", PRGM_IO}, {"CTL", PRGM_CTL}};

using enum MenuLayout;
using enum MenuSource;
using enum MenuBehaviour;

constexpr MenuDialog one_list(const char* title, const MenuTemplate* controls, const char* label,
                              const char* initial, std::span<const Position> positions) {
  return {title, A, controls, label, initial, POSITIONS, positions, {}, STANDARD, {}};
}

constexpr MenuDialog groups(const char* title, const MenuTemplate* controls, const char* label,
                            const char* initial, std::span<const MenuGroup> group_table,
                            MenuBehaviour behaviour = STANDARD) {
  return {title, B, controls, label, initial, GROUPS, {}, group_table, behaviour, {}};
}

// The special characters: the whole character table, one character inserted.
constexpr MenuDialog characters(const char* title, const MenuTemplate* controls, const char* label,
                                const char* initial) {
  return {title, A, controls, label, initial, CHARACTERS, {}, {}, FIRST_BYTE_ONLY, {}};
}

constexpr MenuDialog text_groups(const char* title, const MenuTemplate* controls, const char* label,
                                 const char* initial, std::span<const MenuTextGroup> group_table) {
  return {title, B, controls, label, initial, TEXTS, {}, {}, STANDARD, group_table};
}

// Each menu's dialog, named after its class. Initial names are screen codes:
// EF is the δ of TOLER, FD the store arrow.
constexpr MenuDialog MODE_DIALOG = one_list("Mode", &LAYOUT_A, " Mode:", "Normal", MODE_ITEMS);
constexpr MenuDialog STAT_DIALOG = groups("Stat", &LAYOUT_B, " Statistic:", "CALC", STAT_GROUPS);
constexpr MenuDialog GRAPH_DIALOG =
    groups("Graph", &LAYOUT_B_GRAPH, "Graphs:", "VARS", GRAPH_GROUPS);
constexpr MenuDialog TOLER_DIALOG =
    one_list("Tolerances", &LAYOUT_A, " Tolerances:", "\xEF", TOLER_ITEMS);
constexpr MenuDialog CALC_DIALOG =
    one_list("Calculus", &LAYOUT_A_CALC, " Calculus:", "evalF", CALC_ITEMS);
constexpr MenuDialog MATRX_DIALOG = groups("Matrix", &LAYOUT_B, " Matrix:", "MATH", MATRX_GROUPS);
constexpr MenuDialog VECTR_DIALOG = groups("Vectors", &LAYOUT_B, " Vectors", "MATH", VECTR_GROUPS);
constexpr MenuDialog CPLX_DIALOG = one_list("Complex", &LAYOUT_A, " Complex:", "conj", CPLX_ITEMS);
constexpr MenuDialog MATH_DIALOG =
    groups("Math Functions", &LAYOUT_B, " Math:", "NUM", MATH_GROUPS);
constexpr MenuDialog CONS_DIALOG =
    one_list("Constants", &LAYOUT_A, " Characters:", "Na", CONS_ITEMS);
constexpr MenuDialog CONV_DIALOG =
    groups("Conversions", &LAYOUT_B_NARROW_MENU, "Characters:", "LNGTH", CONV_GROUPS, KEEP_FOCUS);
constexpr MenuDialog STRNG_DIALOG =
    one_list("Strings", &LAYOUT_A, " Characters:", "\"", STRNG_ITEMS);
constexpr MenuDialog LIST_DIALOG = groups("List", &LAYOUT_B, " Characters:", "NAMES", LIST_GROUPS);
constexpr MenuDialog BASE_DIALOG =
    groups("Base Characters", &LAYOUT_B, " Characters:", "A-F", BASE_GROUPS);
constexpr MenuDialog TEST_DIALOG =
    one_list("Test Operators", &LAYOUT_A, " Characters:", "==", TEST_ITEMS);
constexpr MenuDialog VARS_DIALOG =
    groups("Variables", &LAYOUT_B, " Characters:", "STAT", VARS_GROUPS);
constexpr MenuDialog PRGM_DIALOG =
    text_groups("Program", &LAYOUT_B, " Program:", "I/O", PRGM_GROUPS);
constexpr MenuDialog CHAR_DIALOG =
    groups("Characters", &LAYOUT_B_NARROW_MENU, " Characters:", "MISC", CHAR_GROUPS);
constexpr MenuDialog CATALOG_DIALOG =
    one_list("Catalog", &LAYOUT_A, " Function:", "abs", CATALOG_ITEMS);
constexpr MenuDialog SPECIALS_DIALOG =
    characters("Special Characters", &LAYOUT_A_SPECIALS, " Function:", "\xFD");

constexpr MenuDescription describe(const FunctionMenu& menu, const MenuDialog& dialog) {
  return {menu.command,      menu.window_class,   menu.class_name,   menu.item_text,
          dialog.title,      menu.help_name,      dialog.layout,     dialog.controls,
          dialog.name_label, dialog.initial_name, dialog.source,     dialog.positions,
          dialog.groups,     dialog.behaviour,    dialog.text_groups};
}

#define DESCRIBE(name, ...) describe(*function_menu(ID_##name), name##_DIALOG),
constexpr std::array<MenuDescription, MENU_COUNT> DESCRIPTIONS{{FUNCTION_MENU_LIST(DESCRIBE)}};
#undef DESCRIBE

}  // namespace

constinit const std::array<MenuDescription, MENU_COUNT> MENU_DESCRIPTIONS = DESCRIPTIONS;

// The result points into the constant table, so it stays valid and must not be freed. Callers have
// to expect nullptr, since a command that opens no menu is an ordinary input.
const MenuDescription* find_menu(int command) {
  for (const MenuDescription& menu : MENU_DESCRIPTIONS) {
    if (menu.command == command) return &menu;
  }
  return nullptr;
}

// Searches instead of computing the place from the class, because the programming menu breaks the
// sequence: 42 - 21 would be 21, while its place is 19.
const MenuDescription* find_menu_by_class(int window_class) {
  for (const MenuDescription& menu : MENU_DESCRIPTIONS) {
    if (menu.window_class == window_class) return &menu;
  }
  return nullptr;
}

// Works by pointer distance, so the argument must be the element in MENU_DESCRIPTIONS itself, as
// the lookups return it, and not a copy. For CALC, class 23, the result is 2.
int menu_index(const MenuDescription& menu) {
  return static_cast<int>(&menu - MENU_DESCRIPTIONS.data());
}
