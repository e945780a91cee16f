// Core state of the kit shared between its own files: the live windows, the
// focus, the message queue, the class and colour tables, the cell grid.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

// Kit-private messages (numbers messages.h leaves free below MSG_USER).
enum : int {
  MSG_MENU_OPEN = 80,      // to the menu bar: p1 = menu index, p2 1 from the keyboard
  MSG_MENU_SELECT = 81,    // to the menu bar: p1 = menu index, bar mode (F10)
  MSG_MENU_CHOOSE = 82,    // to a pop-down: p1 = item index
  MSG_SYSTEM_MENU = 83,    // to a window: open its system menu
};

// How a queued message finds its window when it is delivered.
enum class Route { Direct, Focus, Mouse };

struct QueuedMessage {
  Window window = nullptr;
  int message = 0;
  Param p1 = 0, p2 = 0;
  Route route = Route::Direct;
  bool forwarded = false;  // a command the application window passed on
  Point cell;              // Route::Mouse: the cell under the pointer
  std::shared_ptr<const PastedText> pasted;  // MSG_PASTE_TEXT: what p1 points to
  std::string typed;       // MSG_TYPED_TEXT: the keys of the run (line ends for Enter)
  std::string key_bytes;   // MSG_KEYBOARD from the backend: what the terminal sent
};

struct ClassRow {
  const char* name = nullptr;
  int base = NO_CLASS;
  WindowProc proc = nullptr;
  std::uint32_t attributes = 0;
  bool defined = false;
  // What the class does when any window goes (a pop-down forgets the window
  // its system menu was for), and when a key or click arrives (the status bar
  // clears its note). nullptr: nothing.
  void (*window_destroyed)(Window window) = nullptr;
  void (*input_arrived)() = nullptr;
};

// What only tests set (platform/kit/testing); kit_init keeps them.
struct KitSeams {
  // A modal dialog's loop found nothing queued.
  void (*modal_idle)(Window dialog) = nullptr;
  // Runs the shell command's program; nullptr: fork and exec it.
  int (*run_shell)(const std::string& banner, const std::string& shell) = nullptr;
};

struct KitState {
  Backend backend{};
  bool initialised = false;
  bool stopped = false;          // MSG_STOP delivered (or the kit failed)
  int rows = 25, cols = 80;          // the grid the windows live in
  // The terminal's own size; below MIN_SCREEN_ROWS x MIN_SCREEN_COLS the grid
  // keeps the smallest usable size and the terminal shows only a notice.
  int terminal_rows = 25, terminal_cols = 80;
  bool too_small = false;
  std::vector<Cell> cells;       // the composed screen
  bool flush_needed = true;
  // Screen areas to compose again, kept apart so that a change in one corner
  // and one on the status line do not redraw everything between them.
  std::vector<Rect> damage;

  std::unordered_set<Window> live;   // handles that window_exists() accepts
  std::vector<Window> top_level;     // parentless windows, back to front
  std::vector<Window> graveyard;     // destroyed, freed when no call is on the stack
  std::deque<Window> quarantine;     // freed records kept a while: a stale handle is not
                                     // soon mistaken for a new window at the same address
  int call_depth = 0;                // send_message / dispatch nesting

  Window application = nullptr;
  Window focus = nullptr;
  std::vector<Window> focus_history; // earlier focus windows, most recent last
  Window mouse_capture = nullptr;    // explicit capture (MSG_CAPTURE_MOUSE)
  Window mouse_target = nullptr;     // window a button went down on, until release
  Window keyboard_capture = nullptr;
  std::int64_t last_press_ms = -1000000;
  Point last_press_cell{-1, -1};

  std::deque<QueuedMessage> queue;
  std::string key_bytes;               // of the MSG_KEYBOARD being delivered (kit_key_bytes)
  Window calculator_prefix = nullptr;  // the edit box whose next key is a calculator key
  bool clipboard_refusal_told = false;  // KitHooks::system_clipboard_refused ran
  bool esc_means_alt = false;          // Esc in a document window: the next key gets Alt
  bool delivering_forwarded = false;

  ClassRow classes[CLASS_TABLE_SIZE];
  std::uint8_t colors[COLOR_ROWS][8] = {};
  // The program's hooks; their tables and name point at the copies here.
  KitHooks hooks{};
  char32_t display_map[256] = {};
  void (*report_out_of_memory)() = nullptr;  // the "Out of Memory!" box
  std::string application_name;
  bool insert_cursor = true;         // MSG_CURSOR_SHAPE

  // composition
  bool composing = false;
  Rect clip{0, 0, -1, -1};

  int window_menu_choice = 0;        // the last ID_WINDOW entry chosen (1..9)
  // Where the next file dialog starts; empty: the process's current directory.
  std::string file_dialog_directory;
  KitSeams seams;
};

KitState& kit();

// class table (class_table.cpp)
void reset_class_table(const ClassRow (&kit_classes)[KIT_CLASS_COUNT]);
void class_hooks_window_destroyed(Window window);
void class_hooks_input_arrived();
void reset_color_table();
WindowProc class_procedure(int window_class);  // walks to the first base with one
std::uint32_t class_attributes(int window_class);
const std::uint8_t* class_color_row(int window_class);  // nullptr: the parent's row

// windows (window_manager.cpp)
void recolor_windows();                  // every window, after a new colour table
void destroy_window(Window window);
void free_all_windows();
void collect_garbage(bool everything = false);
std::vector<Window>& sibling_list(Window window);  // the z-order list holding it
bool is_ancestor(Window ancestor, Window window);  // ancestor or the window itself
void move_window(Window window, Point top_left);
void resize_window(Window window, Size size);  // the top left corner stays
void relayout_screen(Size size);
// The first child of the class (the application window's bars).
Window child_of_class(Window parent, int window_class);
// The application window's menu bar, and whether a menu is selected or open
// (the pop-downs close the menus through MSG_CLOSE_POPDOWN to the bar).
Window menu_bar_window();
bool menu_active();

// focus and stacking (focus.cpp)
void change_focus(Window window);  // the default of MSG_SETFOCUS with p1 = 1
void bring_to_front(Window window);
void forget_focus(Window window);  // a window goes: choose where the focus goes
Window window_at(Point cell);  // topmost visible window under the cell
Window visible_root_modal();         // the front modal dialog still running, or nullptr

// composition (drawing.cpp)
void resize_grid(Size size);
void reset_display_map();

// menus (menubar.cpp, popdown_menu.cpp, window_list_menu.cpp, menu_items.cpp)
const char* item_text(const MenuItem& item);
bool is_separator(const MenuItem& item);
void close_menus(bool restore_focus);      // closes every pop-down, deselects the bar
Window open_popdown(PopDownMenu* items, Point at, Window owner, Window target);
void open_system_menu(Window target, Point cell);
// True for the accelerator of the system menu's Close (Ctrl+F4), which
// closes the front document window, or a modal dialog, with its menu closed.
bool system_close_key(int key, int modifiers);
void forget_menu_target(Window window);  // its system menu goes with it
void fill_window_menu(Menu* menu);
void run_menu_preparation(Menu* menu);
// Finds an accelerator in the bar; nullptr when none.
MenuItem* find_accelerator(MenuBar* bar, int key, int modifiers, Menu** menu);
