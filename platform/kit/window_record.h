// The record behind a window handle. Only the kit's own files include this;
// the program uses the functions of the topic headers (windows.h, dialogs.h, ...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_state.h"

enum class WindowCondition { Normal, Minimized, Maximized, Closing };

// What every window has. What a class keeps beyond it (an edit box's cursor,
// a list's current item, a dialog's template, a menu's selection) is that
// class's own state in the slot, class_data.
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
  const char* help_name = nullptr;   // its help topic (F1)

  // text (MSG_SETTEXT): screen codes, lines separated by 0x0A; what the
  // scroll bars show of it
  std::string text;
  int top_line = 0;                  // first line shown
  int left_col = 0;                  // first column shown (horizontal scroll)
  int scroll_lines = -1;             // vertical scroll extent; -1: lines of text
  int scroll_columns = -1;           // horizontal extent; -1: longest line of text

  // core (window manager): stacking, caret, timer
  std::vector<Window> z_order;       // children, back to front
  int caret_col = -1, caret_row = -1;// screen cell of the text cursor
  bool caret_visible = false;
  int timer_period_ms = 0;
  std::int64_t timer_next_ms = 0;

  // each class's own state, one object per type, freed with the record
  std::vector<WindowState> class_data;
};

// The kit's own classes reach their state directly: the record is there
// while a call on it runs (window_state<>() asks window_exists first).
template <class State>
State* find_class_state(Window window) {
  for (WindowState& state : window->class_data) {
    if (state.type == window_state_type<State>()) return static_cast<State*>(state.object.get());
  }
  return nullptr;
}

// Out of line: the lookup, done on every message, stays small enough to inline.
template <class State>
[[gnu::noinline]] State& made_class_state(Window window) {
  window->class_data.push_back(owned_state(State{}));
  return *static_cast<State*>(window->class_data.back().object.get());
}

// The class's state, made the first time it is asked for.
template <class State>
State& class_state(Window window) {
  if (State* state = find_class_state<State>(window)) return *state;
  return made_class_state<State>(window);
}
