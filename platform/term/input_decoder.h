// Terminal input as kit events: a pure function of the bytes read and the
// time they were read, so that every timing rule can be tested without a
// clock.
//
// Understood: control bytes (Ctrl+letter, Tab, Enter, Backspace as BS or
// DEL), ESC-prefixed Alt+key, UTF-8 text (turned into screen codes through
// the reverse display map; characters without a screen code are dropped),
// the classic CSI and SS3 key forms with xterm modifier parameters, rxvt's
// variants, xterm's modifyOtherKeys (CSI 27 ; m ; c ~), the kitty keyboard
// protocol (CSI c ; m u), SGR mouse reports (and the old X10 form), and
// bracketed paste (CSI 200 ~ text CSI 201 ~), whose text arrives whole as one
// Paste event. Sequences that are not understood are dropped whole.
//
// The terminal's own key strings (terminfo's, given as data) are read before
// the fixed forms: rxvt-unicode and the Linux console send Shift+F1 as what
// xterm sends for F11. Outside a UTF-8 locale a byte of 0xA0 and above that
// arrives alone is the locale's character, or Meta (Alt) with its low seven
// bits where the locale has none there (xterm without metaSendsEscape).
//
// Control strings (OSC, DCS, SOS, PM, APC; ESC and a letter or the C1 byte)
// never arrive as keys, however they end: BEL, ESC \, ST (0x9C, raw or as
// UTF-8), or rxvt-unicode's lone ESC. Answers to palette queries (OSC 4) are
// recorded, and that the clipboard query (OSC 52) and the device-attributes
// query were answered; every other string is dropped.
//
// A paste without brackets arrives as typed characters. A character whose
// screen code lies below 0x20 would read as a key (Backspace, Tab, Enter,
// Esc) and arrives as a Paste event instead; a run of characters and Enters
// in one read that holds one beyond ASCII arrives as one Paste event.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/term/terminal_colors.h"

// A lone ESC (or an unfinished sequence) is held this long after its last
// byte arrived; then it is released as the Esc key.
inline constexpr int ESC_TIMEOUT_MS = 50;
// Two presses of the left button on one cell within this time are a double
// click: the second press arrives as MouseAction::DoubleClick.
inline constexpr int DOUBLE_CLICK_MS = 300;
// Longest escape sequence accepted; longer ones are dropped as garbage.
// A control string is held up to this length too; a longer one is dropped
// as it arrives, until its end, until MAX_STRING_BYTES of it have gone by,
// or until no byte of it has come for the ESC time-out.
inline constexpr std::size_t MAX_SEQUENCE = 64;
inline constexpr std::size_t MAX_STRING_BYTES = 1 << 20;
// A paste whose end never comes is delivered this long after its last byte.
inline constexpr int PASTE_TIMEOUT_MS = 2000;
// Pasted bytes kept; a longer paste arrives cut short (no edit box takes it).
inline constexpr std::size_t MAX_PASTE_BYTES = 1 << 20;

// A key string of the terminal: the bytes it sends for a key.
struct TerminalKey {
  std::string bytes;
  int key = VK_NONE;
  int modifiers = 0;
};

struct InputDecoder {
  std::string pending;            // bytes of an unfinished sequence
  std::int64_t pending_time = 0;  // when its last byte arrived

  // Unicode -> screen code: a caller's function, or the reverse of the
  // display map (sorted by character).
  int (*screen_code_for)(char32_t ch) = nullptr;
  std::vector<std::pair<char32_t, std::uint8_t>> reverse_map;
  std::vector<char32_t> below_space;  // characters shown at codes below 0x20

  // The terminal's key strings (decoder_set_terminal_keys): CSI n ~ by its
  // number, so that the Ctrl, Shift and Alt forms built on it go along; the
  // others by their whole bytes.
  struct TildeKey {
    int number;
    int key;
    int modifiers;
  };
  std::vector<TildeKey> tilde_keys;
  std::vector<TerminalKey> exact_keys;

  // Outside a UTF-8 locale: the locale's character for each byte 0x80..0xFF,
  // 0 where it has none (decoder_set_eight_bit_locale).
  bool eight_bit_locale = false;
  std::array<char32_t, 128> locale_characters{};

  // bracketed paste
  bool in_paste = false;
  std::string paste;              // the text so far
  std::string paste_held;         // last bytes, when they may begin the end marker
  bool paste_cut_short = false;
  std::int64_t paste_time = 0;    // when its last byte arrived

  // A control string too long to hold whose end has not come; pending
  // holds what may begin its end (ESC, part of a character).
  bool in_string = false;
  std::size_t string_bytes = 0;
  std::int64_t string_time = 0;  // when its last byte arrived

  // The terminal's answers to palette queries (OSC 4).
  TerminalPalette palette;
  // An answer to the clipboard query (OSC 52 ; c ; ?) came, whatever it held;
  // and one to the device-attributes query (CSI c) sent after it.
  bool clipboard_answered = false;
  bool attributes_answered = false;

  // mouse
  unsigned buttons_held = 0;  // bit per button 0..2
  int last_press_button = -1;
  int last_press_row = 0, last_press_col = 0;
  std::int64_t last_press_time = 0;
  bool last_press_doubled = false;  // a third press starts a new pair
};

// Which screen code each typed character stands for. map256 is the display
// map (screen code -> Unicode); screen_code_for, when given, answers instead
// (it knows which of two codes showing one character is preferred).
void decoder_set_display_map(InputDecoder* decoder, const char32_t* map256,
                             int (*screen_code_for)(char32_t) = nullptr);

// The key strings of the terminal's own entry; each must be one sequence as
// the fixed forms read it (longer or shorter ones are left out). The first
// of two equal strings counts.
void decoder_set_terminal_keys(InputDecoder* decoder, const std::vector<TerminalKey>& keys);

// Bytes 0x80..0xFF of a locale that is not UTF-8: characters[b - 0x80] is the
// locale's character for b, 0 for none. nullptr: a UTF-8 locale (the default).
void decoder_set_eight_bit_locale(InputDecoder* decoder,
                                  const std::array<char32_t, 128>* characters);

// The events that bytes complete, read at now_ms. Call with no bytes once
// decoder_deadline() has passed to release a held ESC.
std::vector<InputEvent> decode_input(std::string_view bytes, std::int64_t now_ms,
                                     InputDecoder* decoder, int esc_timeout_ms = ESC_TIMEOUT_MS);

// Forgets a paste in progress (the terminal was given away meanwhile).
void decoder_end_paste(InputDecoder* decoder);

// The time at which held bytes (or an unfinished paste) are released, or -1
// when nothing is held.
std::int64_t decoder_deadline(const InputDecoder& decoder, int esc_timeout_ms = ESC_TIMEOUT_MS);
