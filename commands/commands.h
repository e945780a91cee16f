// The editor's command identifiers: the first parameter of MSG_COMMAND, one per
// menu item and dialog control. The numbers are fixed; the kit's own
// identifiers (OK, Cancel, Help, the system and Window menus, the clipboard)
// are in platform/kit/kit_commands.h, in a range of their own above these.
#pragma once

#include "commands/function_menus.h"
#include "platform/kit/kit_commands.h"

// X(identifier, number): the one list; the enum and the names derive from it.
// The function menus' identifiers (19 to 38) derive from their own list.
#define EDITOR_COMMAND_LIST(X) \
  X(ID_OPEN, 0)                \
  X(ID_NEW, 1)                 \
  X(ID_SAVE, 2)                \
  X(ID_SAVEAS, 3)              \
  X(ID_DELETEFILE, 4)          \
  X(ID_PRINT, 5)               \
  X(ID_PRINTSETUP, 6)          \
  X(ID_INSERT, 39)             \
  X(ID_TABS, 42)               \
  X(ID_DISPLAY, 43)            \
  X(ID_SAVEOPTIONS, 44)        \
  X(ID_HELPINDEX, 48)          \
  X(ID_HELPHELP, 49)           \
  X(ID_HELPSETUP, 50)          \
  X(ID_KEYSHELP, 51)           \
  X(ID_ABOUT, 52)              \
  X(ID_STRINGNAME, 64)         \
  X(ID_STRINGS, 65)            \
  X(ID_GROUPS, 66)             \
  X(ID_TAB2, 75)               \
  X(ID_TAB4, 76)               \
  X(ID_TAB6, 77)               \
  X(ID_TAB8, 78)               \
  X(ID_COLOR, 83)              \
  X(ID_MONO, 84)               \
  X(ID_REVERSE, 85)            \
  X(ID_ROWS25, 86)            \
  X(ID_ROWS43, 87)            \
  X(ID_ROWS50, 88)            \
  X(ID_PRINTERPORT, 95)        \
  X(ID_LEFTMARGIN, 96)         \
  X(ID_RIGHTMARGIN, 97)        \
  X(ID_TOPMARGIN, 98)          \
  X(ID_BOTTOMMARGIN, 99)       \
  X(ID_TI_SEND, 101)           \
  X(ID_SENDSETUP, 103)         \
  X(ID_COMMPORT, 104)          \
  X(ID_LASER, 105)             \
  X(ID_EPSON, 106)             \
  X(ID_DESKTOP, 108)           \
  X(ID_PGMWINDOW, 109)         \
  X(ID_DIALOG, 111)            \
  X(ID_CONSAVE, 112)           \
  X(ID_TI_RECEIVE, 130)        \
  X(ID_TI_CAPTURE, 131)        \
  X(ID_COMMTEST, 132)          \
  X(ID_PORTINFO, 133)          \
  X(ID_OVERWRITE, 134)         \
  X(ID_RENAME, 135)            \
  X(ID_SKIP, 136)              \
  X(ID_SCREENSAVE, 137)        \
  X(ID_RECEIVENAME, 138)       \
  X(ID_SCREENPICTURE, 139)     \
  X(ID_KEYBOARDTEST, 140)      \
  X(ID_KEYNAME, 141)           \
  X(ID_KEYBYTES, 142)          \
  X(ID_SHIFTCTRL, 143)         \
  X(ID_SYSCLIPBOARD, 144)      \
  X(ID_OPENANYWAY, 145)        \
  X(ID_READONLY, 146)          \
  X(ID_TILE, 160)              \
  X(ID_CASCADE, 161)           \
  X(ID_ZOOM, 162)              \
  X(ID_SELECTALL, 163)         \
  X(ID_CHECKPROGRAM, 170)      \
  X(ID_SAVEASTOKENS, 171)

// Plain ints, like the kit's, so that the two mix in one list.
#define EDITOR_COMMAND_CONSTANT(name, number) inline constexpr int name = number;
EDITOR_COMMAND_LIST(EDITOR_COMMAND_CONSTANT)
#undef EDITOR_COMMAND_CONSTANT

// The identifier's name ("ID_OPEN"), which is also the help topic of its item,
// for the editor's and the kit's identifiers; nullptr for a number that is not
// assigned.
const char* command_name(int command);
