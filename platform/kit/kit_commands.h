// The command identifiers the kit acts on itself: OK, Cancel and Help, the
// system and Window menus, the clipboard, undo and search commands of edit boxes,
// the shell command and Exit, and the controls of the kit's own dialogs. They lie
// in a range of their own, KIT_COMMAND_FIRST to KIT_COMMAND_LAST; a program
// numbers its commands from 0 up to below it, so the two never interleave.
#pragma once

inline constexpr int KIT_COMMAND_FIRST = 1000;
inline constexpr int KIT_COMMAND_LAST = 1999;

// X(identifier, number): the one list; the enum and the names derive from it.
#define KIT_COMMAND_LIST(X) \
  X(ID_SHELL, 1007)         \
  X(ID_EXIT, 1008)        \
  X(ID_CUT, 1010)         \
  X(ID_COPY, 1011)        \
  X(ID_PASTE, 1012)       \
  X(ID_CLEAR, 1014)       \
  X(ID_DELETETEXT, 1015)  \
  X(ID_SEARCH, 1016)      \
  X(ID_REPLACE, 1017)     \
  X(ID_SEARCHNEXT, 1018)  \
  X(ID_CLOSEALL, 1045)    \
  X(ID_WINDOW, 1046)      \
  X(ID_MOREWINDOWS, 1047) \
  X(ID_SYSRESTORE, 1054)  \
  X(ID_SYSMOVE, 1055)     \
  X(ID_SYSSIZE, 1056)     \
  X(ID_SYSMINIMIZE, 1057) \
  X(ID_SYSMAXIMIZE, 1058) \
  X(ID_SYSCLOSE, 1059)    \
  X(ID_FILENAME, 1060)    \
  X(ID_FILES, 1061)       \
  X(ID_DIRECTORIES, 1062)       \
  X(ID_PATH, 1063)        \
  X(ID_SEARCHFOR, 1067)   \
  X(ID_REPLACEWITH, 1068) \
  X(ID_MATCHCASE, 1069)   \
  X(ID_REPLACEALL, 1070)  \
  X(ID_WINDOWLIST, 1071)  \
  X(ID_OK, 1072)          \
  X(ID_CANCEL, 1073)      \
  X(ID_HELP, 1074)        \
  X(ID_HELPTEXT, 1091)    \
  X(ID_BACK, 1092)        \
  X(ID_PREV, 1093)        \
  X(ID_NEXT, 1094)        \
  X(ID_INPUTTEXT, 1100)   \
  X(ID_PULLDOWNS, 1110)   \
  X(ID_UNDO, 1120)        \
  X(ID_REDO, 1121)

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
