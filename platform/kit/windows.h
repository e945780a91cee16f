// Setting up the kit and running its message loop; creating windows, sending
// them messages and asking about them; the composed screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/window_classes.h"

struct MenuBar;  // platform/kit/templates.h
struct PopDownMenu;

struct HelpTopic;  // platform/kit/help.h

// Kit set-up and the message loop (platform/kit core).

// What the program gives the kit: the functions it calls back and the tables
// and choices it draws and behaves by. kit_init starts from these defaults;
// kit_set_hooks replaces them whole (to change one, change a copy of
// kit_hooks()) and redraws what the change shows. The tables and the name
// are copied: kit_hooks() points at the kit's own copies, which hold until
// the hooks are set again.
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
  // Window text (screen codes) as UTF-8 for the system clipboard; nullptr:
  // Copy and Cut fill the kit's clipboard only.
  std::string (*clipboard_utf8)(std::string_view screen_codes) = nullptr;
  // The help window's topics: false when there is no such topic. nullptr: no
  // help is shown.
  bool (*help_topic)(const char* name, HelpTopic* topic) = nullptr;

  // Called once, on the first Copy or Cut after which the backend knows
  // that the terminal did not take the text onto the system clipboard.
  void (*system_clipboard_refused)() = nullptr;

  // The display map: screen code -> Unicode (256 entries), for grid text and
  // the terminal. nullptr: CP437.
  const char32_t* display_map = nullptr;
  // Colour table: COLOR_ROWS rows of 8 bytes (4 fg/bg pairs); 0xFF first byte
  // = parent's row. nullptr: built-in colour scheme 0.
  const std::uint8_t (*color_table)[8] = nullptr;
  int tab_width = 4;  // 1 to 16; another width keeps the one before
  bool textured_desktop = true;
  // On: Esc that reaches the application window (nothing to cancel) makes the
  // next key Alt with that key, for terminals that send no Meta.
  bool esc_as_alt = false;
  // On: Copy and Cut also put the marked text on the system clipboard through
  // the backend.
  bool system_clipboard = true;
  // The shell command's text and the Help topic of the application window.
  const char* application_name = "the application";
};
const KitHooks& kit_hooks();

bool kit_init(const Backend& backend);   // false on failure
void kit_shutdown();                      // restores the backend
void kit_set_hooks(const KitHooks& hooks);
// Copies built-in colour scheme 0 (colour), 1 (monochrome) or 2 (reverse)
// into a colour table of COLOR_ROWS rows.
void copy_color_scheme(int scheme, std::uint8_t (*table)[8]);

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
// The same without waiting for input when nothing is queued (a long
// operation's progress box looks for Cancel between steps).
bool dispatch_messages_without_waiting();

// A window of the class at a screen cell (its top left corner) with a size;
// a negative size takes the whole of the parent's client area (or the
// screen) in that direction.
Window create_window(int window_class, const char* title, Point at, Size size, void* extension,
                     Window parent, WindowProc proc, std::uint32_t attributes);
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
// Where document windows go: the application's client area between its menu
// bar and its status bar (the screen when there is no application window).
Rect desktop_rect();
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
bool window_visible(Window window);      // shown (not hidden); false for a stale handle
Rect client_rect(Window window);
void kit_beep();
MenuBar* application_menu_bar();
// An open pop-down menu's items (nullptr: not a pop-down, or the system menu)
// and the highlighted one's index (-1: none).
const PopDownMenu* popdown_menu_items(Window popdown);
int popdown_menu_selection(Window popdown);
// The first line and column a window's text shows from (scrolled), and
// showing from a line (no clamping: what a scroll bar then draws).
int first_shown_line(Window window);
int first_shown_column(Window window);
void show_from_line(Window window, int line);
// The lines the vertical scroll bar stands for (-1: the text's lines).
void set_scroll_extent(Window window, int lines);
// MSG_TIMER to the window every ticks clock ticks (18.2 a second); 0 stops.
void set_window_timer(Window window, int ticks);
// The application window's document windows (children other than the menu
// bar, the status bar and dialogs), in creation order.
std::vector<Window> document_windows();
// The Window menu's arrangements of the document windows the user can size
// (minimised ones stay icons, above which they go): Tile fills the desktop
// with them side by side, Cascade overlaps them from its top left corner with
// the front one on top. Maximised ones are restored first.
void tile_document_windows();
void cascade_document_windows();
bool window_maximized(Window window);
// The windows without a parent (the application window, parentless dialogs and
// notices), back to front.
const std::vector<Window>& top_level_windows();

// The smallest terminal the editor draws on: below it the screen says
// "Terminal too small", keys and clicks are ignored and nothing changes
// until the terminal is large enough again.
inline constexpr int MIN_SCREEN_ROWS = 12, MIN_SCREEN_COLS = 40;
bool screen_too_small();

// Screen access (tests, backends).
int screen_rows();
int screen_cols();
bool screen_monochrome();
const std::vector<Cell>& screen_cells();
std::string screen_row_text(int row);    // a row as UTF-8 through the display map
std::string screen_text();               // every row, '\n' after each
void screen_cursor(Point* at, bool* visible, bool* insert);
void repaint_all();
// Every cell written anew, whatever the terminal shows now: after anything
// that may have written to it behind the kit's back (a print job's command,
// a shell).
void redraw_screen();
