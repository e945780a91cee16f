// The record behind a window handle. Only the kit's own files include this;
// the program uses the functions of kit.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/kit.h"

enum class WindowCondition { Normal, Minimized, Maximized, Closing };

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
};
