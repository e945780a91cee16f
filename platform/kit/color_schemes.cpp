#include <cstring>

#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

// The three built-in schemes (0 colour, 1 monochrome, 2 reverse): one row per
// window class in class-table order, four foreground/background pairs each.
// 0xFF: take the parent's row. The program's classes 20 to 39 take the DIALOG
// row.
constexpr std::uint8_t kSchemes[3][COLOR_ROWS][8] = {
    {
        {7, 0, 7, 0, 7, 0, 7, 0},  // NORMAL
        {7, 1, 7, 1, 7, 1, 7, 1},  // APPLICATION
        {0, 7, 7, 0, 0, 7, 0, 7},  // TEXTBOX
        {0, 7, 7, 0, 7, 1, 0, 7},  // LISTBOX
        {0, 7, 7, 0, 7, 1, 0, 7},  // EDITBOX
        {0, 7, 0, 3, 0, 7, 8, 4},  // MENUBAR
        {0, 7, 0, 11, 0, 7, 8, 4},  // POPDOWNMENU
        {0, 7, 7, 0, 0, 7, 0, 7},  // PICTUREBOX
        {7, 1, 0, 7, 7, 1, 7, 14},  // DIALOG
        {7, 1, 7, 1, 7, 1, 7, 1},  // BOX
        {0, 11, 0, 15, 0, 3, 8, 4},  // BUTTON
        {0, 7, 7, 0, 7, 0, 0, 7},  // COMBOBOX
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // TEXT
        {7, 1, 0, 7, 7, 1, 7, 1},  // RADIOBUTTON
        {7, 1, 0, 7, 7, 1, 7, 1},  // CHECKBOX
        {0, 7, 0, 7, 7, 0, 0, 7},  // SPINBUTTON
        {14, 4, 14, 4, 14, 4, 14, 4},  // ERRORBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // MESSAGEBOX
        {0, 7, 7, 1, 0, 7, 1, 7},  // HELPBOX
        {0, 3, 0, 3, 0, 3, 0, 3},  // STATUSBAR
        {7, 1, 0, 7, 7, 1, 7, 14},  // CONVERT
        {7, 1, 0, 7, 7, 1, 7, 14},  // CONV
        {7, 1, 0, 7, 7, 1, 7, 14},  // BASE
        {7, 1, 0, 7, 7, 1, 7, 14},  // CALC
        {7, 1, 0, 7, 7, 1, 7, 14},  // CHAR
        {7, 1, 0, 7, 7, 1, 7, 14},  // CONS
        {7, 1, 0, 7, 7, 1, 7, 14},  // VECTR
        {7, 1, 0, 7, 7, 1, 7, 14},  // CPLX
        {7, 1, 0, 7, 7, 1, 7, 14},  // GRAPH
        {7, 1, 0, 7, 7, 1, 7, 14},  // LIST
        {7, 1, 0, 7, 7, 1, 7, 14},  // MATH
        {7, 1, 0, 7, 7, 1, 7, 14},  // MATRX
        {7, 1, 0, 7, 7, 1, 7, 14},  // MODE
        {7, 1, 0, 7, 7, 1, 7, 14},  // STAT
        {7, 1, 0, 7, 7, 1, 7, 14},  // STRNG
        {7, 1, 0, 7, 7, 1, 7, 14},  // TEST
        {7, 1, 0, 7, 7, 1, 7, 14},  // TOLER
        {7, 1, 0, 7, 7, 1, 7, 14},  // VARS
        {7, 1, 0, 7, 7, 1, 7, 14},  // CATALOG
        {7, 1, 0, 7, 7, 1, 7, 14},  // SPECIALS
        {0, 3, 0, 3, 0, 3, 0, 11},  // TITLEBAR
        {2, 7, 2, 7, 2, 7, 2, 7},  // DUMMY
    },
    {
        {7, 0, 7, 0, 7, 0, 7, 0},  // NORMAL
        {7, 0, 7, 0, 7, 0, 7, 0},  // APPLICATION
        {0, 7, 7, 0, 0, 7, 0, 7},  // TEXTBOX
        {7, 0, 0, 7, 7, 0, 0, 7},  // LISTBOX
        {7, 0, 0, 7, 7, 0, 0, 7},  // EDITBOX
        {7, 0, 0, 7, 0, 7, 8, 15},  // MENUBAR
        {15, 0, 0, 7, 7, 0, 7, 7},  // POPDOWNMENU
        {0, 7, 7, 0, 0, 7, 0, 7},  // PICTUREBOX
        {7, 0, 0, 7, 7, 0, 7, 15},  // DIALOG
        {7, 0, 7, 0, 7, 0, 7, 0},  // BOX
        {0, 7, 15, 0, 0, 7, 8, 8},  // BUTTON
        {0, 7, 7, 0, 0, 7, 0, 7},  // COMBOBOX
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // TEXT
        {7, 0, 0, 7, 7, 0, 7, 0},  // RADIOBUTTON
        {7, 0, 0, 7, 7, 0, 7, 0},  // CHECKBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // SPINBUTTON
        {7, 0, 7, 0, 7, 0, 7, 0},  // ERRORBOX
        {7, 0, 7, 0, 7, 0, 7, 0},  // MESSAGEBOX
        {7, 0, 15, 0, 7, 0, 8, 7},  // HELPBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // STATUSBAR
        {7, 0, 0, 7, 7, 0, 7, 15},  // CONVERT
        {7, 0, 0, 7, 7, 0, 7, 15},  // CONV
        {7, 0, 0, 7, 7, 0, 7, 15},  // BASE
        {7, 0, 0, 7, 7, 0, 7, 15},  // CALC
        {7, 0, 0, 7, 7, 0, 7, 15},  // CHAR
        {7, 0, 0, 7, 7, 0, 7, 15},  // CONS
        {7, 0, 0, 7, 7, 0, 7, 15},  // VECTR
        {7, 0, 0, 7, 7, 0, 7, 15},  // CPLX
        {7, 0, 0, 7, 7, 0, 7, 15},  // GRAPH
        {7, 0, 0, 7, 7, 0, 7, 15},  // LIST
        {7, 0, 0, 7, 7, 0, 7, 15},  // MATH
        {7, 0, 0, 7, 7, 0, 7, 15},  // MATRX
        {7, 0, 0, 7, 7, 0, 7, 15},  // MODE
        {7, 0, 0, 7, 7, 0, 7, 15},  // STAT
        {7, 0, 0, 7, 7, 0, 7, 15},  // STRNG
        {7, 0, 0, 7, 7, 0, 7, 15},  // TEST
        {7, 0, 0, 7, 7, 0, 7, 15},  // TOLER
        {7, 0, 0, 7, 7, 0, 7, 15},  // VARS
        {7, 0, 0, 7, 7, 0, 7, 15},  // CATALOG
        {7, 0, 0, 7, 7, 0, 7, 15},  // SPECIALS
        {0, 7, 0, 7, 0, 7, 0, 7},  // TITLEBAR
        {0, 7, 0, 7, 0, 7, 0, 7},  // DUMMY
    },
    {
        {0, 7, 0, 7, 0, 7, 0, 7},  // NORMAL
        {0, 7, 0, 7, 0, 7, 0, 7},  // APPLICATION
        {0, 7, 7, 0, 0, 7, 0, 7},  // TEXTBOX
        {0, 7, 7, 0, 0, 7, 0, 7},  // LISTBOX
        {0, 7, 7, 0, 0, 7, 0, 7},  // EDITBOX
        {0, 7, 7, 0, 7, 0, 8, 8},  // MENUBAR
        {15, 0, 0, 7, 7, 0, 7, 7},  // POPDOWNMENU
        {0, 7, 7, 0, 0, 7, 0, 7},  // PICTUREBOX
        {0, 7, 7, 0, 0, 7, 0, 8},  // DIALOG
        {0, 7, 0, 7, 0, 7, 0, 7},  // BOX
        {15, 0, 0, 15, 7, 0, 7, 7},  // BUTTON
        {0, 7, 7, 0, 7, 0, 0, 7},  // COMBOBOX
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // TEXT
        {0, 7, 7, 0, 0, 7, 0, 7},  // RADIOBUTTON
        {0, 7, 7, 0, 0, 7, 0, 7},  // CHECKBOX
        {7, 0, 7, 0, 7, 0, 0, 7},  // SPINBUTTON
        {0, 7, 0, 7, 0, 7, 0, 7},  // ERRORBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // MESSAGEBOX
        {0, 7, 7, 0, 0, 7, 8, 7},  // HELPBOX
        {7, 0, 7, 0, 7, 0, 7, 0},  // STATUSBAR
        {0, 7, 7, 0, 0, 7, 0, 8},  // CONVERT
        {0, 7, 7, 0, 0, 7, 0, 8},  // CONV
        {0, 7, 7, 0, 0, 7, 0, 8},  // BASE
        {0, 7, 7, 0, 0, 7, 0, 8},  // CALC
        {0, 7, 7, 0, 0, 7, 0, 8},  // CHAR
        {0, 7, 7, 0, 0, 7, 0, 8},  // CONS
        {0, 7, 7, 0, 0, 7, 0, 8},  // VECTR
        {0, 7, 7, 0, 0, 7, 0, 8},  // CPLX
        {0, 7, 7, 0, 0, 7, 0, 8},  // GRAPH
        {0, 7, 7, 0, 0, 7, 0, 8},  // LIST
        {0, 7, 7, 0, 0, 7, 0, 8},  // MATH
        {0, 7, 7, 0, 0, 7, 0, 8},  // MATRX
        {0, 7, 7, 0, 0, 7, 0, 8},  // MODE
        {0, 7, 7, 0, 0, 7, 0, 8},  // STAT
        {0, 7, 7, 0, 0, 7, 0, 8},  // STRNG
        {0, 7, 7, 0, 0, 7, 0, 8},  // TEST
        {0, 7, 7, 0, 0, 7, 0, 8},  // TOLER
        {0, 7, 7, 0, 0, 7, 0, 8},  // VARS
        {0, 7, 7, 0, 0, 7, 0, 8},  // CATALOG
        {0, 7, 7, 0, 0, 7, 0, 8},  // SPECIALS
        {7, 0, 7, 0, 7, 0, 7, 0},  // TITLEBAR
        {7, 0, 7, 0, 7, 0, 7, 0},  // DUMMY
    },
};

}  // namespace

void copy_color_scheme(int scheme, std::uint8_t (*table)[8]) {
  if (scheme < 0 || scheme > 2) scheme = 0;
  std::memcpy(table, kSchemes[scheme], sizeof kSchemes[scheme]);
}
