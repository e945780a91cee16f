// The kit's messages and their parameters.
#pragma once

// Messages. The numbers of the four notification codes are fixed (63, 64, 69,
// 70): dialog procedures receive them as the second parameter of MSG_COMMAND.

enum : int {
  MSG_NONE = 0,
  // process
  MSG_START = 1,          // sent once to the application window before the loop
  MSG_STOP = 2,           // ends the message loop (posted when the application window closes)
  MSG_COMMAND = 3,        // p1 = command identifier, p2 = notification code (0 from a button/menu)
  MSG_CHILD_CLOSING = 4,  // to a parent: p1 = the child that is closing
  // life of a window
  MSG_CREATE = 5,         // sent right after a window is created (p1 = creation data)
  MSG_SHOW = 6,
  MSG_HIDE = 7,
  MSG_CLOSE = 8,          // close (and destroy) the window; p1 = CLOSE_... (why)
  MSG_SETFOCUS = 9,       // p1 1 gaining, 0 losing
  MSG_PAINT = 10,         // draw the client area; p1 = const Rect* or 0 for all
  MSG_BORDER = 11,        // draw the frame, title, scroll bars, shadow
  MSG_TITLE = 12,         // draw the title line
  MSG_MOVE = 13,          // p1 = const Point*: the new top left corner
  MSG_SIZE = 14,          // p1 = const Size*: the new size (the top left corner stays)
  MSG_MAXIMIZE = 15,
  MSG_MINIMIZE = 16,
  MSG_RESTORE_SIZE = 17,  // back to the normal size from minimised or maximised
  MSG_REDRAW_FRAME = 18,  // redraw frame and title (after the title text changed)
  MSG_SETTITLE = 19,      // p1 = const char* new title
  // input
  MSG_KEYBOARD = 20,      // p1 = key code (VK_..., or a screen code 0x20..0xFF), p2 = modifiers
  MSG_LEFT_BUTTON = 21,   // p1 = screen column, p2 = screen row
  MSG_RIGHT_BUTTON = 22,
  MSG_DOUBLE_CLICK = 23,
  MSG_MOUSE_MOVED = 24,   // while a button is held (drag)
  MSG_BUTTON_RELEASED = 25,
  MSG_TIMER = 26,         // clock tick (about 18.2 a second)
  MSG_CAPTURE_MOUSE = 27, // p1 non-zero capture, 0 release
  MSG_CAPTURE_KEYBOARD = 28,
  // text
  MSG_SETTEXT = 30,       // p1 = const char* text (screen codes, lines end with 0x0A), replaces all
  MSG_ADDTEXT = 31,       // p1 = const char* line, appended as a line (list boxes: a new item)
  MSG_CLEARTEXT = 32,     // empty the text
  MSG_GETTEXT = 33,       // p1 = char* buffer, p2 = its size; copies the (first line of) text
  MSG_INSERT_TEXT = 34,   // p1 = const char* text, p2 = length: insert at the cursor (edit boxes)
  MSG_SCROLL = 35,        // p1 1 down, 0 up (one line)
  MSG_HORIZSCROLL = 36,
  MSG_SCROLLPAGE = 37,
  MSG_SCROLLDOC = 38,     // p1 1 to the top, 0 to the end
  MSG_PASTE_TEXT = 39,    // p1 = const PastedText*: text pasted into the terminal (to the focus)
  // dialogs
  MSG_INIT_DIALOG = 40,   // posted to a dialog right after it is created
  MSG_END_DIALOG = 41,    // ends a modal dialog's loop
  MSG_SETCHECK = 42,      // check boxes / radio buttons: p1 on/off
  MSG_GETCHECK = 43,
  MSG_LIST_SETSEL = 44,   // list boxes: p1 = index to make current
  MSG_LIST_GETSEL = 45,   // returns the current index, -1 when empty
  MSG_LIST_GETTEXT = 46,  // p1 = char* buffer, p2 = index (size >= 80): copies that item
  MSG_LIST_COUNT = 47,
  MSG_ENABLE = 48,        // p1 enable (1) / disable (0) a control
  // application window and status bar
  MSG_STATUSTEXT = 50,    // p1 = const char* text, or 0 for none; p2 = STATUS_... field
  MSG_CARET_MOVED = 51,   // sent by an edit box to itself after every cursor movement
  MSG_CURSOR_SHAPE = 52,  // p1 1 insert, 0 overtype: the text cursor's shape
  MSG_KEEPFOCUS = 53,
  MSG_CLOSE_POPDOWN = 54, // close the menus (to the bar: p1 1 gives the focus back)
  MSG_BUILD_MENU = 55,    // rebuild the menu bar from its template
  MSG_TYPED_TEXT = 56,    // p1 = const char* screen codes, p2 = length: a run of typed keys
                          // (line ends for Enter) that arrived together, typed as one edit
  MSG_QUERY_CLOSE = 57,   // may the document close? Asks what closing would ask; true: yes.
                          // Exit and Close all ask every document before closing any
  // notification codes (second parameter of MSG_COMMAND from a dialog control)
  MSG_LIST_SELECT = 63,   // a list's current item moved
  MSG_LIST_CHOOSE = 64,   // an item was chosen (Enter or double click)
  MSG_CONTROL_FOCUS = 69,       // the control has just received the focus
  MSG_CONTROL_FOCUS_LOST = 70,  // the control has just lost the focus
  MSG_USER = 100,         // first number free for program-private messages
};

// Why a window closes (first parameter of MSG_CLOSE): the user closes it
// alone; its parent closes (it goes whatever it asks); or it already agreed
// to MSG_QUERY_CLOSE and goes without asking again.
enum : int { CLOSE_BY_USER = 0, CLOSE_FOR_PARENT = 1, CLOSE_ASKED = 2 };

// The fields of the status bar (second parameter of MSG_STATUSTEXT): the text
// at the left; a note shown until the next key or click (a search's result);
// the edit mode at the right end ("INS", "OVR").
enum : int { STATUS_TEXT = 0, STATUS_NOTE = 1, STATUS_MODE = 2 };
