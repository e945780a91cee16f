// What terminfo says about the terminal, read once and copied out so that no
// terminfo state (or its macros) leaks into the rest of the backend.
#pragma once

#include <string>
#include <vector>

#include "platform/term/input_decoder.h"

struct TerminalInfo {
  bool known = false;                        // TERM has a terminfo entry
  int colors = 16;                           // without an entry: what every current emulator has;
                                             // 0 when the entry names no colours
  bool cursor_addressing = true;             // cup: a full screen can be drawn
  std::string enter_screen = "\x1b[?1049h";  // smcup: the alternate screen
  std::string leave_screen = "\x1b[?1049l";  // rmcup
  std::string beep_sequence = "\a";          // bel
  bool xterm_keys = true;  // takes the extended keyboard, mouse and cursor-shape modes
  bool saves_cursor = true;     // sc/rc are ESC 7 / ESC 8
  bool scroll_region = true;   // csr is DECSTBM, ind LF and ri ESC M
  bool scroll_by_count = false;  // indn and rin are CSI n S and CSI n T
  bool erases_in_background = false;  // bce: erased cells take the background colour
  bool erases_chars = false;          // ech is CSI n X
  bool inserts_chars = false;         // ich is CSI n @
  bool deletes_chars = false;         // dch is CSI n P
  // Line drawing, for a locale that is not UTF-8: the alternate character
  // set on and off (smacs, rmacs), what makes it the VT100 graphics (enacs),
  // and the bytes that draw each graphics character (acsc). Without an
  // entry: the VT100's own.
  std::string line_drawing_on = "\x1b(0";
  std::string line_drawing_off = "\x1b(B";
  std::string line_drawing_enable;
  std::string line_drawing_chars = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  // smkx and rmkx: the keypad in the mode in which the keys send the
  // strings below (st sends Delete as CSI P outside it).
  std::string keypad_on;
  std::string keypad_off;
  std::vector<TerminalKey> keys;  // the key strings of the entry that the editor binds
};

// term nullptr: $TERM.
TerminalInfo load_terminal_info(const char* term, int fd);
