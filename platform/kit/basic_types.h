// The kit's basic types: window handles and procedures, cells, positions and
// rectangles of the screen grid, key codes and the input events a backend
// delivers.
#pragma once

#include <cstdint>
#include <string>

// Handles, parameters, procedures

struct WindowRecord;                // platform/kit/window_record.h
using Window = WindowRecord*;       // a window handle; nullptr is "no window"
using Param = std::intptr_t;        // a message parameter (may carry a pointer)
using WindowProc = int (*)(Window window, int message, Param p1, Param p2);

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

// A cell position on the screen: column first, as everywhere a position is
// passed.
struct Point {
  int col = 0, row = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A size in cells: columns first, as a Point.
struct Size {
  int cols = 0, rows = 0;
  friend bool operator==(const Size&, const Size&) = default;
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
  Point cell;             // Mouse: the screen cell
  Size size;              // Resize: the new size
  std::string bytes;      // Key: what the terminal sent for it (empty when not known)
  std::string text;       // Paste: the pasted bytes as the terminal sent them (UTF-8)
  bool cut_short = false; // Paste: more arrived than the decoder keeps
};

// What MSG_PASTE_TEXT carries.
struct PastedText {
  std::string utf8;
  bool cut_short = false;  // longer than anything an edit box takes
};
