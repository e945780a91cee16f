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
        {0, 3, 0, 7, 0, 3, 8, 4},  // POPDOWNMENU
        {0, 7, 7, 0, 0, 7, 0, 7},  // PICTUREBOX
        {7, 1, 0, 7, 7, 1, 7, 1},  // DIALOG
        {7, 1, 7, 1, 7, 1, 7, 1},  // BOX
        {0, 3, 15, 3, 0, 3, 8, 4},  // BUTTON
        {0, 7, 7, 0, 7, 0, 0, 7},  // COMBOBOX
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // TEXT
        {7, 1, 0, 7, 7, 1, 7, 1},  // RADIOBUTTON
        {7, 1, 0, 7, 7, 1, 7, 1},  // CHECKBOX
        {0, 7, 0, 7, 7, 0, 0, 7},  // SPINBUTTON
        {14, 4, 14, 4, 14, 4, 14, 4},  // ERRORBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // MESSAGEBOX
        {0, 7, 7, 1, 0, 7, 15, 7},  // HELPBOX
        {0, 3, 0, 3, 0, 3, 0, 3},  // STATUSBAR
        {7, 1, 0, 7, 7, 1, 7, 1},  // CONVERT
        {7, 1, 0, 7, 7, 1, 7, 1},  // CONV
        {7, 1, 0, 7, 7, 1, 7, 1},  // BASE
        {7, 1, 0, 7, 7, 1, 7, 1},  // CALC
        {7, 1, 0, 7, 7, 1, 7, 1},  // CHAR
        {7, 1, 0, 7, 7, 1, 7, 1},  // CONS
        {7, 1, 0, 7, 7, 1, 7, 1},  // VECTR
        {7, 1, 0, 7, 7, 1, 7, 1},  // CPLX
        {7, 1, 0, 7, 7, 1, 7, 1},  // GRAPH
        {7, 1, 0, 7, 7, 1, 7, 1},  // LIST
        {7, 1, 0, 7, 7, 1, 7, 1},  // MATH
        {7, 1, 0, 7, 7, 1, 7, 1},  // MATRX
        {7, 1, 0, 7, 7, 1, 7, 1},  // MODE
        {7, 1, 0, 7, 7, 1, 7, 1},  // STAT
        {7, 1, 0, 7, 7, 1, 7, 1},  // STRNG
        {7, 1, 0, 7, 7, 1, 7, 1},  // TEST
        {7, 1, 0, 7, 7, 1, 7, 1},  // TOLER
        {7, 1, 0, 7, 7, 1, 7, 1},  // VARS
        {7, 1, 0, 7, 7, 1, 7, 1},  // CATALOG
        {7, 1, 0, 7, 7, 1, 7, 1},  // SPECIALS
        {0, 3, 0, 3, 0, 3, 15, 3},  // TITLEBAR
        {2, 7, 2, 7, 2, 7, 2, 7},  // DUMMY
    },
    {
        {7, 0, 7, 0, 7, 0, 7, 0},  // NORMAL
        {7, 0, 7, 0, 7, 0, 7, 0},  // APPLICATION
        {0, 7, 7, 0, 0, 7, 0, 7},  // TEXTBOX
        {7, 0, 0, 7, 7, 0, 0, 7},  // LISTBOX
        {7, 0, 0, 7, 7, 0, 0, 7},  // EDITBOX
        {7, 0, 0, 7, 0, 7, 8, 15},  // MENUBAR
        {7, 0, 0, 7, 7, 0, 8, 15},  // POPDOWNMENU
        {0, 7, 7, 0, 0, 7, 0, 7},  // PICTUREBOX
        {7, 0, 0, 7, 7, 0, 7, 0},  // DIALOG
        {7, 0, 7, 0, 7, 0, 7, 0},  // BOX
        {0, 7, 15, 7, 0, 7, 8, 15},  // BUTTON
        {0, 7, 7, 0, 0, 7, 0, 7},  // COMBOBOX
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // TEXT
        {7, 0, 0, 7, 7, 0, 7, 0},  // RADIOBUTTON
        {7, 0, 0, 7, 7, 0, 7, 0},  // CHECKBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // SPINBUTTON
        {7, 0, 7, 0, 7, 0, 7, 0},  // ERRORBOX
        {7, 0, 7, 0, 7, 0, 7, 0},  // MESSAGEBOX
        {7, 0, 15, 0, 7, 0, 15, 7},  // HELPBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // STATUSBAR
        {7, 0, 0, 7, 7, 0, 7, 0},  // CONVERT
        {7, 0, 0, 7, 7, 0, 7, 0},  // CONV
        {7, 0, 0, 7, 7, 0, 7, 0},  // BASE
        {7, 0, 0, 7, 7, 0, 7, 0},  // CALC
        {7, 0, 0, 7, 7, 0, 7, 0},  // CHAR
        {7, 0, 0, 7, 7, 0, 7, 0},  // CONS
        {7, 0, 0, 7, 7, 0, 7, 0},  // VECTR
        {7, 0, 0, 7, 7, 0, 7, 0},  // CPLX
        {7, 0, 0, 7, 7, 0, 7, 0},  // GRAPH
        {7, 0, 0, 7, 7, 0, 7, 0},  // LIST
        {7, 0, 0, 7, 7, 0, 7, 0},  // MATH
        {7, 0, 0, 7, 7, 0, 7, 0},  // MATRX
        {7, 0, 0, 7, 7, 0, 7, 0},  // MODE
        {7, 0, 0, 7, 7, 0, 7, 0},  // STAT
        {7, 0, 0, 7, 7, 0, 7, 0},  // STRNG
        {7, 0, 0, 7, 7, 0, 7, 0},  // TEST
        {7, 0, 0, 7, 7, 0, 7, 0},  // TOLER
        {7, 0, 0, 7, 7, 0, 7, 0},  // VARS
        {7, 0, 0, 7, 7, 0, 7, 0},  // CATALOG
        {7, 0, 0, 7, 7, 0, 7, 0},  // SPECIALS
        {0, 7, 0, 7, 0, 7, 0, 7},  // TITLEBAR
        {0, 7, 0, 7, 0, 7, 0, 7},  // DUMMY
    },
    {
        {0, 7, 0, 7, 0, 7, 0, 7},  // NORMAL
        {0, 7, 0, 7, 0, 7, 0, 7},  // APPLICATION
        {0, 7, 7, 0, 0, 7, 0, 7},  // TEXTBOX
        {0, 7, 7, 0, 0, 7, 0, 7},  // LISTBOX
        {0, 7, 7, 0, 0, 7, 0, 7},  // EDITBOX
        {0, 7, 7, 0, 7, 0, 8, 15},  // MENUBAR
        {7, 0, 0, 7, 7, 0, 8, 15},  // POPDOWNMENU
        {0, 7, 7, 0, 0, 7, 0, 7},  // PICTUREBOX
        {0, 7, 7, 0, 0, 7, 0, 7},  // DIALOG
        {0, 7, 0, 7, 0, 7, 0, 7},  // BOX
        {7, 0, 15, 0, 7, 0, 8, 15},  // BUTTON
        {0, 7, 7, 0, 7, 0, 0, 7},  // COMBOBOX
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // TEXT
        {0, 7, 7, 0, 0, 7, 0, 7},  // RADIOBUTTON
        {0, 7, 7, 0, 0, 7, 0, 7},  // CHECKBOX
        {7, 0, 7, 0, 7, 0, 0, 7},  // SPINBUTTON
        {0, 7, 0, 7, 0, 7, 0, 7},  // ERRORBOX
        {0, 7, 0, 7, 0, 7, 0, 7},  // MESSAGEBOX
        {0, 7, 7, 0, 0, 7, 15, 7},  // HELPBOX
        {7, 0, 7, 0, 7, 0, 7, 0},  // STATUSBAR
        {0, 7, 7, 0, 0, 7, 0, 7},  // CONVERT
        {0, 7, 7, 0, 0, 7, 0, 7},  // CONV
        {0, 7, 7, 0, 0, 7, 0, 7},  // BASE
        {0, 7, 7, 0, 0, 7, 0, 7},  // CALC
        {0, 7, 7, 0, 0, 7, 0, 7},  // CHAR
        {0, 7, 7, 0, 0, 7, 0, 7},  // CONS
        {0, 7, 7, 0, 0, 7, 0, 7},  // VECTR
        {0, 7, 7, 0, 0, 7, 0, 7},  // CPLX
        {0, 7, 7, 0, 0, 7, 0, 7},  // GRAPH
        {0, 7, 7, 0, 0, 7, 0, 7},  // LIST
        {0, 7, 7, 0, 0, 7, 0, 7},  // MATH
        {0, 7, 7, 0, 0, 7, 0, 7},  // MATRX
        {0, 7, 7, 0, 0, 7, 0, 7},  // MODE
        {0, 7, 7, 0, 0, 7, 0, 7},  // STAT
        {0, 7, 7, 0, 0, 7, 0, 7},  // STRNG
        {0, 7, 7, 0, 0, 7, 0, 7},  // TEST
        {0, 7, 7, 0, 0, 7, 0, 7},  // TOLER
        {0, 7, 7, 0, 0, 7, 0, 7},  // VARS
        {0, 7, 7, 0, 0, 7, 0, 7},  // CATALOG
        {0, 7, 7, 0, 0, 7, 0, 7},  // SPECIALS
        {7, 0, 7, 0, 7, 0, 7, 0},  // TITLEBAR
        {7, 0, 7, 0, 7, 0, 7, 0},  // DUMMY
    },
};

}  // namespace

void copy_color_scheme(int scheme, std::uint8_t (*table)[8]) {
  if (scheme < 0 || scheme > 2) scheme = 0;
  std::memcpy(table, kSchemes[scheme], sizeof kSchemes[scheme]);
}
