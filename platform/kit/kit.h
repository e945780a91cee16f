// The window kit: windows of classes with procedures, a message queue, the
// application window with menu bar and status bar, menus and dialogs run from
// constant templates, controls, edit boxes, message boxes and the help window.
//
// Everything is drawn into a grid of PC text cells (screen code + attribute);
// a backend (terminal or headless) shows the grid and supplies input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/kit_commands.h"

// ---------------------------------------------------------------------------
// Handles, parameters, procedures

struct WindowRecord;                // platform/kit/window_record.h
using Window = WindowRecord*;       // a window handle; nullptr is "no window"
using Param = std::intptr_t;        // a message parameter (may carry a pointer)
using WindowProc = int (*)(Window window, int message, Param p1, Param p2);

// ---------------------------------------------------------------------------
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
  MSG_CLOSE = 8,          // close (and destroy) the window; p1 non-zero: closing for a parent
  MSG_SETFOCUS = 9,       // p1 1 gaining, 0 losing
  MSG_PAINT = 10,         // draw the client area; p1 = const Rect* or 0 for all
  MSG_BORDER = 11,        // draw the frame, title, scroll bars, shadow
  MSG_TITLE = 12,         // draw the title line
  MSG_MOVE = 13,          // p1 = new left, p2 = new top
  MSG_SIZE = 14,          // p1 = new right, p2 = new bottom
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
  MSG_CLOSE_POPDOWN = 54,
  MSG_BUILD_MENU = 55,    // rebuild the menu bar from its template
  MSG_TYPED_TEXT = 56,    // p1 = const char* screen codes, p2 = length: a run of typed keys
                          // (line ends for Enter) that arrived together, typed as one edit
  // notification codes (second parameter of MSG_COMMAND from a dialog control)
  MSG_LIST_SELECT = 63,   // a list's current item moved
  MSG_LIST_CHOOSE = 64,   // an item was chosen (Enter or double click)
  MSG_CONTROL_FOCUS = 69,       // the control has just received the focus
  MSG_CONTROL_FOCUS_LOST = 70,  // the control has just lost the focus
  MSG_USER = 100,         // first number free for program-private messages
};

// The fields of the status bar (second parameter of MSG_STATUSTEXT): the text
// at the left; a note shown until the next key or click (a search's result);
// the edit mode at the right end ("INS", "OVR").
enum : int { STATUS_TEXT = 0, STATUS_NOTE = 1, STATUS_MODE = 2 };

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// Keys. Characters arrive as their screen code (0x20..0xFF, after the display
// map's reverse lookup of what the terminal sent); everything else as VK_.
// Letters with Ctrl or Alt arrive as the upper-case letter with the modifier
// (Ctrl+A is 'A' with MOD_CTRL), digits and punctuation likewise.

enum : int {
  MOD_SHIFT = 1,
  MOD_CTRL = 2,
  MOD_ALT = 4,
};

enum : int {
  VK_NONE = 0,
  VK_BACKSPACE = 0x08,
  VK_TAB = 0x09,
  VK_ENTER = 0x0D,
  VK_ESC = 0x1B,
  VK_UP = 0x100,
  VK_DOWN,
  VK_LEFT,
  VK_RIGHT,
  VK_HOME,
  VK_END,
  VK_PGUP,
  VK_PGDN,
  VK_INS,
  VK_DEL,
  VK_F1,
  VK_F2,
  VK_F3,
  VK_F4,
  VK_F5,
  VK_F6,
  VK_F7,
  VK_F8,
  VK_F9,
  VK_F10,
  VK_F11,
  VK_F12,
};

// An accelerator or menu key: a key code with its modifiers.
struct KeyCombo {
  int key = VK_NONE;
  int modifiers = 0;
};

// ---------------------------------------------------------------------------
// Screen: a grid of PC text cells.

struct Cell {
  std::uint8_t code = ' ';  // screen code
  std::uint8_t attr = 0x07; // PC attribute: foreground | background << 4
};

struct Rect {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left is empty
};

inline std::uint8_t pc_attribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x0F) << 4));
}

// ---------------------------------------------------------------------------
// Input events from a backend.

enum class InputType { None, Key, Mouse, Resize, Paste };
enum class MouseAction { Press, Release, Move, DoubleClick };

struct InputEvent {
  InputType type = InputType::None;
  int key = VK_NONE;      // Key
  int modifiers = 0;      // Key and Mouse
  MouseAction action = MouseAction::Press;  // Mouse
  int button = 0;         // 0 left, 1 middle, 2 right; 3/4 wheel up/down
  int row = 0, col = 0;   // Mouse: screen cell
  std::string bytes;      // Key: what the terminal sent for it (empty when not known)
  std::string text;       // Paste: the pasted bytes as the terminal sent them (UTF-8)
  bool cut_short = false; // Paste: more arrived than the decoder keeps
};

// What MSG_PASTE_TEXT carries.
struct PastedText {
  std::string utf8;
  bool cut_short = false;  // longer than anything an edit box takes
};

// A backend shows the cell grid and supplies input. The terminal backend
// (platform/term) and the test backend (platform/headless) fill this in.
struct Backend {
  void* context = nullptr;
  int (*rows)(void* context) = nullptr;
  int (*cols)(void* context) = nullptr;
  // Show the grid: only the cells that changed since the last flush need writing.
  void (*flush)(void* context, const std::vector<Cell>& cells, int rows, int cols) = nullptr;
  // Place the text cursor; visible false hides it; insert selects its shape.
  void (*set_cursor)(void* context, int row, int col, bool visible, bool insert) = nullptr;
  // Next input event, waiting at most timeout_ms (0: do not wait; -1: until an
  // event comes). False when none.
  bool (*poll_event)(void* context, InputEvent* event, int timeout_ms) = nullptr;
  void (*beep)(void* context) = nullptr;
  // Give the terminal back (DOS shell) and take it again.
  void (*suspend)(void* context) = nullptr;
  void (*resume)(void* context) = nullptr;
  // Milliseconds of a monotonic clock (the kit's timer and double clicks).
  std::int64_t (*now_ms)(void* context) = nullptr;
  // True when the screen shows no colours (the counterpart of the PC's
  // monochrome text modes); nullptr: it does.
  bool (*monochrome)(void* context) = nullptr;
  // True while scripted input waits to be read (a test backend); nullptr: the
  // kit never counts on input arriving without a wait.
  bool (*input_pending)(void* context) = nullptr;
  // kit_run_until_idle starts a run (a test backend's hang watch starts anew).
  void (*run_begins)(void* context) = nullptr;
};

// ---------------------------------------------------------------------------
// Menu templates. Constant data; the kit writes only the run-time fields
// (attributes, the text of items whose text changes).

enum : std::uint32_t {
  ITEM_INACTIVE = 1u << 0,
  ITEM_CHECKED = 1u << 1,
  ITEM_TOGGLE = 1u << 2,
  ITEM_CASCADED = 1u << 3,
};

struct PopDownMenu;

struct MenuItem {
  const char* text = nullptr;   // "~" marks the letter; "\xC4" alone is a separator; nullptr ends
  int command = -1;             // command identifier
  KeyCombo accelerator{};       // VK_NONE: none
  std::uint32_t attributes = 0; // ITEM_...
  const char* help = nullptr;   // help topic name (the command identifier's name)
  PopDownMenu* cascade = nullptr;  // ITEM_CASCADED: the submenu
  char text_buffer[40] = {};    // run time: a changed text (see menu_item_text)
};

struct PopDownMenu {
  std::vector<MenuItem> items;
};

using MenuPrepare = void (*)(Window front_window, struct Menu* menu);

struct Menu {
  const char* title = nullptr;       // "~File"
  MenuPrepare prepare = nullptr;     // run before the menu opens and before its accelerators
  const char* status_text = nullptr; // shown on the status bar while the menu is selected
  PopDownMenu popdown;
  bool window_list = false;          // the kit fills this menu with the window list
};

struct MenuBar {
  std::vector<Menu> menus;
};

// Item operations on a menu bar template.
MenuItem* find_menu_item(MenuBar* bar, int command);        // also searches submenus
void activate_menu_item(MenuBar* bar, int command);
void deactivate_menu_item(MenuBar* bar, int command);
bool menu_item_checked(MenuBar* bar, int command);
void set_menu_item_check(MenuBar* bar, int command, bool checked);
// The item's text, writable in place (copied into the item's text_buffer first).
char* menu_item_text(MenuBar* bar, int command);
void activate_all_items(Menu* menu);
void deactivate_items(Menu* menu, std::initializer_list<int> commands);
void activate_items(Menu* menu, std::initializer_list<int> commands);

// ---------------------------------------------------------------------------
// Dialog templates.

struct ControlTemplate {
  int window_class = NO_CLASS;  // TEXT, BUTTON, ...; NO_CLASS ends the list; 0 an unused slot
  const char* text = nullptr;
  int command = 0;              // identifier (a TEXT label and its control share one)
  int col = 0, row = 0;         // from the dialog's client area
  int height = 0, width = 0;
  bool initially_on = false;    // BUTTON: enabled; CHECKBOX/RADIOBUTTON: set
  const char* help = nullptr;   // help topic (defaults to the identifier's name if known)
};

struct DialogTemplate {
  const char* name = nullptr;   // also its help topic
  const char* title = nullptr;  // nullptr: no title
  int col = -1, row = -1;       // -1, -1: centred on the screen
  int height = 0, width = 0;
  std::vector<ControlTemplate> controls;
};

// ---------------------------------------------------------------------------
// Kit set-up and the message loop (platform/kit core).

struct KitHooks {
  // The name of one of the program's command identifiers (its help topic).
  const char* (*command_name)(int command) = nullptr;
  // The character a key inserts in every edit box (a screen code), or -1.
  int (*calculator_key)(int key, int modifiers) = nullptr;
  // The same after the calculator prefix key (CALCULATOR_PREFIX_KEY), or -1.
  int (*prefixed_calculator_key)(int key, int modifiers) = nullptr;
  // Name checks of the file dialogs: true when the typed name is acceptable.
  bool (*valid_file_name)(const char* name) = nullptr;
  // Called after any edit box (program window or dialog field) has closed.
  void (*edit_box_closed)() = nullptr;
  // Pasted UTF-8 text as screen codes (lines end with 0x0A). False, with
  // *why saying what was refused, when it has a character without a screen
  // code. nullptr: printable ASCII and line ends only.
  bool (*pasted_text_codes)(std::string_view utf8, std::string* codes, std::string* why) = nullptr;
};
const KitHooks& kit_hooks();

bool kit_init(const Backend& backend);   // false on failure
void kit_shutdown();                      // restores the backend
void kit_set_hooks(const KitHooks& hooks);
// The display map: screen code -> Unicode, for grid text and the terminal.
void kit_set_display_map(const char32_t* map256);
// Colour table: COLOR_ROWS rows of 8 bytes (4 fg/bg pairs); 0xFF first byte = parent's row.
void kit_set_color_table(const std::uint8_t (*table)[8]);
// Copies built-in colour scheme 0 (colour), 1 (monochrome) or 2 (reverse)
// into a colour table of COLOR_ROWS rows.
void copy_color_scheme(int scheme, std::uint8_t (*table)[8]);
void kit_set_tab_width(int width);
int kit_tab_width();
void kit_set_textured_desktop(bool on);
// On: Esc that reaches the application window (nothing to cancel) makes the
// next key Alt with that key, for terminals that send no Meta.
void kit_set_esc_as_alt(bool on);
void kit_set_application_name(const char* name);  // the DOS shell text, the Help topic

// Register a program window class (rows 20..41): base class, procedure (nullptr:
// the base's), attributes.
void kit_register_class(int number, const char* name, int base, WindowProc proc,
                        std::uint32_t attributes);
int kit_base_class(int window_class);
const char* kit_class_name(int window_class);

// What the terminal sent for the last key from the backend (for a keyboard
// test): its bytes, or empty when the backend does not say.
const std::string& kit_key_bytes();
// A key's name as the menus show accelerators ("Shift+Ctrl+A", "F1").
std::string key_name(const KeyCombo& key);

// Collect pending input and clock events, deliver queued messages, draw.
// False when the loop is to end (MSG_STOP delivered).
bool dispatch_messages();
// Headless tests: dispatch until nothing is pending (no input, no message).
void kit_run_until_idle();

Window create_window(int window_class, const char* title, int left, int top, int height,
                     int width, void* extension, Window parent, WindowProc proc,
                     std::uint32_t attributes);
int send_message(Window window, int message, Param p1 = 0, Param p2 = 0);
void post_message(Window window, int message, Param p1 = 0, Param p2 = 0);
// The class behaviour of the window's own class (what a window procedure calls
// for messages it does not handle).
int default_window_proc(Window window, int message, Param p1, Param p2);
// The behaviour of window_class's base class (what a class procedure calls).
int base_window_proc(int window_class, Window window, int message, Param p1, Param p2);

bool window_exists(Window window);       // still alive (handles of closed windows are stale)
Window application_window();
Window in_focus();                       // the window that has the input focus
Window front_document_window();          // last-focused child of the app other than bar/status
int window_class(Window window);
Window window_parent(Window window);
Window first_child(Window window);       // children in creation order
Window next_sibling(Window window);
void* window_extension(Window window);
void set_window_extension(Window window, void* extension);
const char* window_title(Window window);
void set_window_title(Window window, const char* title);
std::uint32_t window_attributes(Window window);
bool is_derived_from(Window window, int window_class);  // class or any base
Rect window_rect(Window window);
Rect client_rect(Window window);
void kit_beep();
MenuBar* application_menu_bar();
// MSG_TIMER to the window every ticks clock ticks (18.2 a second); 0 stops.
void set_window_timer(Window window, int ticks);
// The application window's document windows (children other than the menu
// bar, the status bar and dialogs), in creation order.
std::vector<Window> document_windows();

// Screen access (tests, backends).
int screen_rows();
int screen_cols();
bool screen_monochrome();
const std::vector<Cell>& screen_cells();
std::string screen_row_text(int row);    // a row as UTF-8 through the display map
std::string screen_text();               // every row, '\n' after each
void screen_cursor(int* row, int* col, bool* visible, bool* insert);
void repaint_all();


// ---------------------------------------------------------------------------
// Message boxes and notices (platform/kit: message_box.cpp). Texts may hold
// line feeds. Buttons: "   OK   ", "  Yes   ", "   No   ".

void error_message(const char* text);               // title "Error", one button
bool yes_no_box(const char* text);                  // no title, Yes/No; true for Yes
// Yes/No where Esc, or closing the box, cancels: ANSWER_YES, ANSWER_NO or
// ANSWER_CANCEL.
enum : int { ANSWER_CANCEL = -1, ANSWER_NO = 0, ANSWER_YES = 1 };
int yes_no_cancel_box(const char* text);
void message_box(const char* title, const char* text);  // one "   OK   " button
int generic_message(Window parent, const char* title, const char* text, int buttons,
                    int window_class);  // buttons 1 or 2; returns ID_OK or ID_CANCEL style
Window momentary_message(const char* text);         // notice without buttons; close with send_message(w, MSG_CLOSE)
// A note on the status bar until the next key or click (nullptr: none).
void status_note(const char* text);
void show_busy();                                   // busy indicator
void hide_busy();
void out_of_memory();                               // fatal: "Out of Memory!" and shutdown

// ---------------------------------------------------------------------------
// Dialogs and controls (platform/kit: dialog.cpp, controls).

// One control slot of a template: buttons start enabled, every other control
// off; the help topic is the identifier's name (the kit's own names here, the
// program's looked up when the dialog opens).
ControlTemplate control_slot(int window_class, const char* text, int command, int col, int row,
                             int height, int width);

// Modal: runs until the dialog ends; true for OK. Modeless: returns the dialog window.
bool dialog_box(Window parent, DialogTemplate* dialog, bool modal, WindowProc proc,
                int window_class = DIALOG, Window* created = nullptr);
int default_dialog_proc(Window dialog, int message, Param p1, Param p2);
void end_dialog(Window dialog, bool ok);
Window control_window(Window dialog, int command, int window_class = NO_CLASS);
ControlTemplate* dialog_control(DialogTemplate* dialog, int command, int window_class = NO_CLASS);
void set_control_text(Window dialog, int command, const char* text);   // the labelled control
std::string control_text(Window dialog, int command);
void set_check_box(Window dialog, int command, bool on);
bool check_box_set(Window dialog, int command);
void push_radio_button(Window dialog, int command);
bool radio_button_set(Window dialog, int command);
void enable_button(Window dialog, int command, bool enabled);
void add_list_item(Window dialog, int command, const char* item);
void clear_list(Window dialog, int command);
void select_list_item(Window dialog, int command, int index);
int selected_list_item(Window dialog, int command);
std::string list_item_text(Window dialog, int command, int index);
void set_spin_value(Window dialog, int command, int value);
int spin_value(Window dialog, int command);
void set_focus_control(Window dialog, int command);

// File dialogs: true when a file was chosen; path gets the full path.
bool open_file_dialog(const char* pattern, std::string* path);
bool save_as_dialog(const char* initial_name, std::string* path);
bool input_box(Window parent, const char* title, const char* prompt, std::string* text,
               int length);

// Progress box: the SliderBoxDB.
Window slider_box(int length, const char* title, const char* text);
bool slider_update(Window box, int percent);  // false when the user chose Cancel (box closed)
void slider_close(Window box);

// Critical error: an I/O error while searching or opening. true = retry.
bool critical_error_box(const char* what);

// The DOS shell (ID_DOS).
void run_dos_shell();

// What varies, for tests and callers. Where the file dialogs start (empty: the
// process's current directory); each later one starts where the last OK left.
void kit_set_file_dialog_directory(const std::string& directory);
// Runs the DOS shell's program: banner is printed first. Returns its exit
// status, or -1 when it could not be started (nullptr: fork and exec it).
using ShellRunner = int (*)(const std::string& banner, const std::string& shell);
void kit_set_shell_runner(ShellRunner runner);
std::string dos_shell_program();  // $COMSPEC, else $SHELL, else /bin/sh
// Called whenever a modal dialog's loop has nothing left to do; headless
// tests look at the screen and post the next input there.
using ModalIdleHook = void (*)(Window dialog);
void kit_set_modal_idle_hook(ModalIdleHook hook);

// ID_MOREWINDOWS: the Windows dialog listing every document window; the chosen
// window, or nullptr when cancelled.
Window more_windows_dialog();

// ---------------------------------------------------------------------------
// Edit boxes (platform/kit: edit box, clipboard, search).

enum : int { EDIT_MAX_TEXT = 32001 };

// The kit's clipboard: one block of bytes with a length.
void clipboard_set(const char* bytes, int length);
const std::string& clipboard();
// Insert a text of a given length at the cursor; nothing when empty or beyond the limit.
bool insert_text(Window edit_box, const char* text, int length);
// Text pasted into the terminal, as one insertion at the cursor (a one-line
// field: its first line, replacing the marked text). A character without a
// screen code, or a text beyond the box's limit, inserts nothing and shows
// an error box saying why. True when inserted.
bool paste_text(Window edit_box, const PastedText& pasted);
bool text_marked(Window edit_box);
bool text_changed(Window edit_box);
void set_text_changed(Window edit_box, bool changed);
std::string window_text(Window window);
int edit_cursor_line(Window edit_box);   // from 0
int edit_cursor_column(Window edit_box); // from 0
bool edit_insert_mode(Window edit_box);
void set_edit_insert_mode(Window edit_box, bool insert);
void copy_marked_to_clipboard(Window edit_box);
// Undo and redo (ID_UNDO, ID_REDO): false when there is nothing to take back
// or do again. Runs of typing merge into one step; the cursor and the mark
// come back with the text.
bool edit_undo(Window edit_box);
bool edit_redo(Window edit_box);
bool edit_can_undo(Window edit_box);
bool edit_can_redo(Window edit_box);
std::size_t edit_history_bytes(Window edit_box);  // memory the undo history holds
void clear_mark(Window edit_box);
void search_text(Window edit_box);       // SearchTextDB
void replace_text(Window edit_box);      // ReplaceTextDB
void search_next(Window edit_box);       // F3
// For terminals that send Shift+Ctrl+letter as a plain control byte: every
// edit box takes this key as a prefix, and the next key goes to
// KitHooks::prefixed_calculator_key.
inline constexpr KeyCombo CALCULATOR_PREFIX_KEY{'K', MOD_CTRL};

// ---------------------------------------------------------------------------
// Help window (platform/kit: help window). The kit asks a topic source.

struct HelpTopic {
  std::string title;
  std::vector<std::string> lines;  // with the cross-reference markup
  std::string previous, next;      // topic names, or empty
};

using HelpTopicSource = bool (*)(const char* name, HelpTopic* topic);
void kit_set_help_source(HelpTopicSource source);
// Shows the topic beside the asking window; nothing when absent or a help window is open.
void show_help(Window asking, const char* topic);
