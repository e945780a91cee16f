// The interface of a backend: it shows the cell grid and supplies input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"

// A backend shows the cell grid and supplies input. The terminal backend
// (platform/term) and the test backend (platform/headless) fill this in.
struct Backend {
  void* context = nullptr;
  Size (*size)(void* context) = nullptr;
  // Show the grid: only the cells that changed since the last flush need writing.
  void (*flush)(void* context, const std::vector<Cell>& cells, Size size) = nullptr;
  // Place the text cursor; visible false hides it; insert selects its shape.
  void (*set_cursor)(void* context, Point at, bool visible, bool insert) = nullptr;
  // Next input event, waiting at most timeout_ms (0: do not wait; -1: until an
  // event comes). False when none.
  bool (*poll_event)(void* context, InputEvent* event, int timeout_ms) = nullptr;
  void (*beep)(void* context) = nullptr;
  // Give the terminal back (the shell command) and take it again.
  void (*suspend)(void* context) = nullptr;
  void (*resume)(void* context) = nullptr;
  // Another program may have written to the terminal (a printer command):
  // what it shows is unknown, and the next flush writes every cell.
  void (*forget_screen)(void* context) = nullptr;
  // Milliseconds of a monotonic clock (the kit's timer and double clicks).
  std::int64_t (*now_ms)(void* context) = nullptr;
  // True when the screen shows no colours (the counterpart of the PC's
  // monochrome text modes); nullptr: it does.
  bool (*monochrome)(void* context) = nullptr;
  // Puts UTF-8 text on the system clipboard where the terminal takes it (a
  // terminal that does not just ignores it); nullptr: no system clipboard.
  void (*set_system_clipboard)(void* context, const std::string& utf8) = nullptr;
  // True once the terminal has shown that it ignores the system clipboard's
  // sequence (it answered a later query but not the clipboard's); nullptr or
  // false: it takes it, or nothing is known.
  bool (*system_clipboard_refused)(void* context) = nullptr;
};
