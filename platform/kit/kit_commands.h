// The command identifiers the kit acts on itself: OK, Cancel and Help, the
// system and Window menus, the clipboard, undo and search commands of edit boxes,
// the DOS shell and Exit, and the controls of the kit's own dialogs. The
// program numbers its other commands around these (they are fixed).
#pragma once

// X(identifier, number): the one list; the enum and the names derive from it.
#define KIT_COMMAND_LIST(X) \
  X(ID_DOS, 7)              \
  X(ID_EXIT, 8)             \
  X(ID_CUT, 10)             \
  X(ID_COPY, 11)            \
  X(ID_PASTE, 12)           \
  X(ID_CLEAR, 14)           \
  X(ID_DELETETEXT, 15)      \
  X(ID_SEARCH, 16)          \
  X(ID_REPLACE, 17)         \
  X(ID_SEARCHNEXT, 18)      \
  X(ID_CLOSEALL, 45)        \
  X(ID_WINDOW, 46)          \
  X(ID_MOREWINDOWS, 47)     \
  X(ID_SYSRESTORE, 54)      \
  X(ID_SYSMOVE, 55)         \
  X(ID_SYSSIZE, 56)         \
  X(ID_SYSMINIMIZE, 57)     \
  X(ID_SYSMAXIMIZE, 58)     \
  X(ID_SYSCLOSE, 59)        \
  X(ID_FILENAME, 60)        \
  X(ID_FILES, 61)           \
  X(ID_DRIVE, 62)           \
  X(ID_PATH, 63)            \
  X(ID_SEARCHFOR, 67)       \
  X(ID_REPLACEWITH, 68)     \
  X(ID_MATCHCASE, 69)       \
  X(ID_REPLACEALL, 70)      \
  X(ID_WINDOWLIST, 71)      \
  X(ID_OK, 72)              \
  X(ID_CANCEL, 73)          \
  X(ID_HELP, 74)            \
  X(ID_HELPTEXT, 91)        \
  X(ID_BACK, 92)            \
  X(ID_PREV, 93)            \
  X(ID_NEXT, 94)            \
  X(ID_INPUTTEXT, 100)      \
  X(ID_PULLDOWNS, 110)      \
  X(ID_UNDO, 120)           \
  X(ID_REDO, 121)

// Plain ints, so that the kit's and the program's identifiers mix in one list.
#define KIT_COMMAND_CONSTANT(name, number) inline constexpr int name = number;
KIT_COMMAND_LIST(KIT_COMMAND_CONSTANT)
#undef KIT_COMMAND_CONSTANT

// A row of a table of identifiers and their names, built from an X-list with
// COMMAND_NAME_ROW; the kit's and the program's tables share the lookup.
struct CommandName {
  int command;
  const char* name;
};
#define COMMAND_NAME_ROW(name, number) {number, #name},

// The name of the command in the table, or nullptr.
template <int N>
constexpr const char* name_in(const CommandName (&table)[N], int command) {
  for (const CommandName& entry : table) {
    if (entry.command == command) return entry.name;
  }
  return nullptr;
}

// True when the table's numbers ascend: each identifier is listed once.
template <int N>
constexpr bool ascending(const CommandName (&table)[N]) {
  for (int i = 1; i < N; ++i) {
    if (table[i - 1].command >= table[i].command) return false;
  }
  return true;
}

// The name of one of the kit's identifiers ("ID_OK"), also its help topic;
// nullptr for any other number.
const char* kit_command_name(int command);

// The help topic of a command: the kit's name for its own identifiers, else
// the program's (KitHooks::command_name); nullptr when neither knows it.
const char* command_topic(int command);
