// Window classes, window attributes and colour slots.
#pragma once

#include <cstdint>

// Window classes. 0 to 19 are the kit's; the program fills in rows 20 to 42
// with kit_register_class. The configuration's colour table has one row per
// class in this order up to 41; a class after it takes its base's colours.

enum : int {
  NORMAL = 0, APPLICATION, TEXTBOX, LISTBOX, EDITBOX, MENUBAR, POPDOWNMENU, PICTUREBOX,
  DIALOG, BOX, BUTTON, COMBOBOX, TEXT, RADIOBUTTON, CHECKBOX, SPINBUTTON, ERRORBOX,
  MESSAGEBOX, HELPBOX, STATUSBAR,
  KIT_CLASS_COUNT = 20,
  COLOR_ROWS = 42,        // rows of the colour table: classes 0..41
  CLASS_TABLE_SIZE = 43,  // rows 20..42 are the program's
  NO_CLASS = -1,
};

// Window attributes (bits).
enum : std::uint32_t {
  SHADOW = 1u << 0,
  MOVEABLE = 1u << 1,
  SIZEABLE = 1u << 2,
  HASMENUBAR = 1u << 3,
  VSCROLLBAR = 1u << 4,
  HSCROLLBAR = 1u << 5,
  VISIBLE = 1u << 6,
  SAVESELF = 1u << 7,
  HASTITLEBAR = 1u << 8,
  CONTROLBOX = 1u << 9,
  MINMAXBOX = 1u << 10,
  NOCLIP = 1u << 11,
  READONLY = 1u << 12,
  MULTILINE = 1u << 13,
  HASBORDER = 1u << 14,
  HASSTATUSBAR = 1u << 15,
  FOCUS_ON_CLICK = 1u << 16,
};

// Colour slots of a window (each a foreground/background pair).
enum : int { STD_COLOR = 0, SELECT_COLOR = 1, FRAME_COLOR = 2, HILITE_COLOR = 3 };
