#include "menus/menu_templates.h"

#include "commands/commands.h"
#include "platform/kit/window_classes.h"

namespace {

using enum MenuControlClass;

constexpr const char* NAME_TEXT = " ~Name";
constexpr const char* MENU_TEXT = " ~Menu";
// Each button text is eight characters long counting the tilde, matching the button width of 8.
constexpr const char* OK_TEXT = "   ~OK  ";
constexpr const char* CANCEL_TEXT = " ~Cancel";
constexpr const char* HELP_TEXT = "  ~Help ";

// The help name of the name field's label is the system's own "0".
constexpr MenuControl name_label(int column, int width) {
  return {TEXT, {column, 14}, {width, 1}, nullptr, NAME_LABEL_ID, "0", false};
}
constexpr MenuControl name_field(int column, int width) {
  return {TEXT, {column, 14}, {width, 1}, "", ID_STRINGNAME, "ID_STRINGNAME", false};
}
constexpr MenuControl ok_button(int column) {
  return {BUTTON, {column, 3}, {8, 1}, OK_TEXT, ID_OK, "ID_OK", true};
}
constexpr MenuControl cancel_button(int column) {
  return {BUTTON, {column, 7}, {8, 1}, CANCEL_TEXT, ID_CANCEL, "ID_CANCEL", true};
}
constexpr MenuControl help_button(int column) {
  return {BUTTON, {column, 11}, {8, 1}, HELP_TEXT, ID_HELP, "ID_HELP", true};
}

constexpr MenuControl ONE_LIST[] = {
    {TEXT, {1, 1}, {10, 1}, NAME_TEXT, ID_STRINGS, "ID_STRINGS", false},
    {LISTBOX, {2, 2}, {18, 12}, nullptr, ID_STRINGS, "ID_STRINGS", false},
    ok_button(21),
    cancel_button(21),
    help_button(21),
    name_label(1, 10),
    name_field(15, 9),
};

// The wider label covers columns 1 to 11, still clear of the field at column 15.
constexpr MenuControl ONE_LIST_CALC[] = {
    ONE_LIST[0], ONE_LIST[1],       ONE_LIST[2],       ONE_LIST[3],
    ONE_LIST[4], name_label(1, 11), name_field(15, 9),
};

// The label ends at column 10 and the field follows at once, covering columns 11 to 25.
constexpr MenuControl ONE_LIST_SPECIALS[] = {
    ONE_LIST[0], ONE_LIST[1],       ONE_LIST[2],        ONE_LIST[3],
    ONE_LIST[4], name_label(1, 10), name_field(11, 15),
};

constexpr MenuControl TWO_LISTS[] = {
    {TEXT, {1, 1}, {6, 1}, MENU_TEXT, ID_GROUPS, "ID_GROUPS", false},
    {LISTBOX, {2, 2}, {8, 12}, nullptr, ID_GROUPS, "ID_GROUPS", false},
    {TEXT, {10, 1}, {8, 1}, NAME_TEXT, ID_STRINGS, "ID_STRINGS", false},
    {LISTBOX, {11, 2}, {9, 12}, nullptr, ID_STRINGS, "ID_STRINGS", false},
    ok_button(21),
    cancel_button(21),
    help_button(21),
    name_label(1, 10),
    name_field(15, 9),
};

constexpr MenuControl TWO_LISTS_GRAPH[] = {
    {TEXT, {2, 1}, {6, 1}, "~Menu", ID_GROUPS, "ID_GROUPS", false},
    TWO_LISTS[1],
    {TEXT, {11, 1}, {8, 1}, "~Name", ID_STRINGS, "ID_STRINGS", false},
    {LISTBOX, {11, 2}, {11, 12}, nullptr, ID_STRINGS, "ID_STRINGS", false},
    ok_button(23),
    cancel_button(23),
    help_button(23),
    name_label(2, 10),
    name_field(15, 9),
};

constexpr MenuControl TWO_LISTS_NARROW_MENU[] = {
    {TEXT, {1, 1}, {5, 1}, MENU_TEXT, ID_GROUPS, "ID_GROUPS", false},
    TWO_LISTS[1],
    TWO_LISTS[2],
    TWO_LISTS[3],
    TWO_LISTS[4],
    TWO_LISTS[5],
    TWO_LISTS[6],
    TWO_LISTS[7],
    TWO_LISTS[8],
};

}  // namespace

const MenuTemplate LAYOUT_A{{32, 17}, ONE_LIST};
const MenuTemplate LAYOUT_A_CALC{{32, 17}, ONE_LIST_CALC};
const MenuTemplate LAYOUT_A_SPECIALS{{32, 17}, ONE_LIST_SPECIALS};
const MenuTemplate LAYOUT_B{{32, 17}, TWO_LISTS};
const MenuTemplate LAYOUT_B_GRAPH{{34, 17}, TWO_LISTS_GRAPH};
const MenuTemplate LAYOUT_B_NARROW_MENU{{32, 17}, TWO_LISTS_NARROW_MENU};
