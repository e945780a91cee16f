// The record behind a window handle. Only the kit's own files include this;
// the program uses the functions of the topic headers (windows.h, dialogs.h, ...).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

enum class WindowCondition { Normal, Minimized, Maximized, Closing };

struct LineIndex;

struct WindowRecord {
  // identity
  int window_class = NORMAL;
  std::string title;
  Window parent = nullptr;
  std::vector<Window> children;      // creation order
  WindowProc proc = nullptr;         // nullptr: the class procedure
  std::uint32_t attributes = 0;
  void* extension = nullptr;         // program data (file name, menu bar template, dialog template)
  bool alive = true;

  // geometry (screen coordinates, inclusive) and state
  Rect rect;
  Rect restored_rect;                // before minimise/maximise
  WindowCondition condition = WindowCondition::Normal;
  bool visible = true;
  bool enabled = true;
  Window last_focus_child = nullptr; // for the front document window
  std::uint8_t colors[4][2] = {{7, 0}, {7, 0}, {7, 0}, {7, 0}};  // fg/bg per colour slot

  // text (text boxes, list boxes, edit boxes, labels, buttons): screen codes,
  // lines separated by 0x0A
  std::string text;
  int text_limit = 32001;            // edit boxes: most characters
  bool text_changed = false;
  int top_line = 0;                  // first line shown
  int left_col = 0;                  // first column shown (horizontal scroll)
  int cursor_line = 0;               // edit boxes: cursor (text line, column)
  int cursor_col = 0;
  bool insert_mode = true;
  bool tab_stops = true;             // 0x09 is a tab; false: a character of one column
  bool marking = false;              // a block is being marked
  bool block_marked = false;
  int block_start_line = 0, block_start_col = 0;
  int block_end_line = 0, block_end_col = 0;

  // lists
  int selection = -1;                // current item, -1 none
  bool checked = false;              // check boxes, radio buttons, buttons pressed

  // spin buttons
  int spin_value = 0;

  // dialogs and controls
  DialogTemplate* dialog = nullptr;  // a dialog: its template
  ControlTemplate* control = nullptr;// a control: its template slot
  bool modal = false;
  bool dialog_ended = false;
  bool dialog_result = false;
  Window focus_control = nullptr;    // a dialog: the control that has the focus
  const char* help_name = nullptr;

  // menus
  MenuBar* menu_bar = nullptr;       // application window: its template
  Menu* menu = nullptr;              // a pop-down: its menu
  int menu_selection = 0;

  // kit-private data of a class (an owned pointer freed on destroy)
  void* class_data = nullptr;
  void (*free_class_data)(void*) = nullptr;
  // a class that indexes its text's lines (edit boxes) lends the index to
  // the text box drawing it; null: the text box counts the lines itself
  const LineIndex& (*line_index)(Window) = nullptr;

  // core (window manager): stacking, caret, scroll extent, drag state, menus
  std::vector<Window> z_order;       // children, back to front
  int caret_col = -1, caret_row = -1;// screen cell of the text cursor
  bool caret_visible = false;
  int scroll_lines = -1;             // vertical scroll extent; -1: lines of text
  int scroll_columns = -1;           // horizontal extent; -1: longest line of text
  int drag_mode = 0;                 // move/size by mouse or keyboard in progress
  int drag_col = 0, drag_row = 0;
  Rect drag_rect;
  int timer_period_ms = 0;
  std::int64_t timer_next_ms = 0;
  std::string status_text;           // status bar: the text at the left
  std::string status_note;           // status bar: a note until the next key or click
  std::deque<std::string> status_notes_waiting;  // status bar: notes shown after it, in turn
  std::string status_mode;           // status bar: the edit mode at the right end
  int menu_selected = -1;            // menu bar: selected title, -1 none
  Window menu_popdown = nullptr;     // menu bar / pop-down: the open pop-down below it
  Window menu_return_focus = nullptr;// menu bar: focus before the menu was entered
  Window menu_owner = nullptr;       // pop-down: the menu bar or pop-down that opened it
  Window menu_target = nullptr;      // system menu: the window it acts on
  PopDownMenu* popdown_items = nullptr;  // pop-down: the items shown
  bool menu_dragging = false;        // a button went down on the bar or an item

  // edit boxes: block_start_* is the fixed end of a block, block_end_* follows the cursor
  int wanted_column = -1;            // display column kept by Up/Down/PgUp/PgDn; -1 none
  bool mouse_marking = false;        // left button held: the block follows the mouse

  // dialogs and controls (dialog box, controls, message boxes)
  std::shared_ptr<DialogTemplate> owned_dialog;  // a dialog shown from a template copy
  bool no_focus = false;             // notices and the busy box never take the focus
  Window combo_list = nullptr;       // combo box: its open drop-down list
  Window combo_owner = nullptr;      // a drop-down list: the combo box it belongs to
  std::vector<std::string> combo_items;  // combo box: the entries of its drop-down list
  bool slider_cancelled = false;     // progress box: the user chose Cancel
  int* modal_outcome = nullptr;      // a running modal loop's result: -1 running, 0, 1 OK
};
