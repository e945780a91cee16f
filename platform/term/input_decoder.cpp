#include "platform/term/input_decoder.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/kit/basic_types.h"
#include "platform/utf8.h"

namespace {

// The screen code for a character, or -1 (also for codes below 0x20).
int decoder_screen_code(const InputDecoder& decoder, char32_t ch);

enum class Parse { Done, Need, Bad };

struct Result {
  Parse status = Parse::Done;
  std::size_t length = 0;  // bytes consumed (Done and Bad)
};

Result done(std::size_t n) {
  return {Parse::Done, n};
}
Result need() {
  return {Parse::Need, 0};
}
Result bad(std::size_t n) {
  return {Parse::Bad, n};
}

struct Params {
  // Each parameter's sub-parameters (separated by ':'); empty means default.
  std::vector<std::vector<int>> values;
  char private_marker = 0;  // '<', '=', '>' or '?' before the parameters
  char intermediate = 0;
  char final_byte = 0;

  int get(std::size_t index, int fallback, std::size_t sub = 0) const {
    if (index >= values.size() || sub >= values[index].size() || values[index][sub] < 0)
      return fallback;
    return values[index][sub];
  }
};

// The sequence's parameters; values beyond any sensible number saturate.
Params split_params(std::string_view body) {
  Params p;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') p.private_marker = body[i++];
  p.values.emplace_back();
  p.values.back().push_back(-1);
  for (; i < body.size(); ++i) {
    char c = body[i];
    if (c >= '0' && c <= '9') {
      int& v = p.values.back().back();
      if (v < 0) v = 0;
      if (v < 1000000) v = v * 10 + (c - '0');
    } else if (c == ';') {
      p.values.emplace_back();
      p.values.back().push_back(-1);
    } else if (c == ':') {
      p.values.back().push_back(-1);
    } else if (c >= 0x20 && c <= 0x2F) {
      p.intermediate = c;
    }
  }
  return p;
}

// xterm and kitty encode modifiers as 1 + bits (1 Shift, 2 Alt, 4 Ctrl, 8 Meta
// in xterm). Meta counts as Alt; kitty's Super, Hyper, Caps Lock and Num Lock
// are ignored.
int modifiers_from_param(int value) {
  if (value < 1) return 0;
  int bits = value - 1;
  int mods = 0;
  if (bits & 1) mods |= MOD_SHIFT;
  if (bits & 2) mods |= MOD_ALT;
  if (bits & 4) mods |= MOD_CTRL;
  if (bits & 32) mods |= MOD_ALT;
  return mods;
}

// What the shifted keys of a US keyboard type, by the key's own character:
// with Ctrl or Alt a key arrives as its unshifted character plus Shift, as
// the PC keyboard's scan codes would give it.
char unshifted(char c) {
  static constexpr std::string_view SHIFTED = ")!@#$%^&*(_+{}|:\"<>?~";
  static constexpr std::string_view BASE = "0123456789-=[]\\;',./`";
  std::size_t at = SHIFTED.find(c);
  return at == std::string_view::npos ? 0 : BASE[at];
}

struct Emitter {
  InputDecoder* decoder;
  std::int64_t now;
  std::vector<InputEvent>* events;

  void key(int code, int mods) {
    InputEvent e;
    e.type = InputType::Key;
    e.key = code;
    e.modifiers = mods;
    events->push_back(e);
  }

  // A character key (Unicode code point) with modifiers, normalised the way
  // the kit expects: Ctrl/Alt letters upper case, shifted symbols as their key.
  void character(std::uint32_t cp, int mods) {
    switch (cp) {
      case 0x0D:
        return key(VK_ENTER, mods);
      case 0x09:
        return key(VK_TAB, mods);
      case 0x1B:
        return key(VK_ESC, mods);
      case 0x08:
      case 0x7F:
        return key(VK_BACKSPACE, mods);
      default:
        break;
    }
    if (cp < 0x20) {
      // A control byte: Ctrl with the letter (or symbol) of its column.
      return key(cp == 0 ? ' ' : static_cast<int>(cp + 0x40), mods | MOD_CTRL);
    }
    if (cp >= 0x80 && cp < 0xA0) return;  // C1 controls are not keys
    if (mods & (MOD_CTRL | MOD_ALT)) {
      if (cp >= 'a' && cp <= 'z') return key(static_cast<int>(cp - 0x20), mods);
      if (cp >= 'A' && cp <= 'Z') return key(static_cast<int>(cp), mods | MOD_SHIFT);
      if (cp < 0x80) {
        char base = unshifted(static_cast<char>(cp));
        if (base) return key(base, mods | MOD_SHIFT);
        return key(static_cast<int>(cp), mods);
      }
    } else if ((mods & MOD_SHIFT) && cp >= 'a' && cp <= 'z') {
      cp -= 0x20;
    }
    // Nothing on the screen shows it, or only a code below 0x20, which as a
    // key would read as Backspace, Tab, Enter or Esc: no key types such a
    // character, so it was pasted (without brackets) and arrives as text.
    int code = decoder_screen_code(*decoder, static_cast<char32_t>(cp));
    if (code < 0x20) {
      if (cp >= 0x80 && mods == 0 && screen_code_below_space(static_cast<char32_t>(cp))) {
        std::string text;
        append_utf8(text, static_cast<char32_t>(cp));
        paste(text, false);
        events->back().bytes = std::move(text);  // a paste without brackets
      }
      return;
    }
    key(code, mods);
  }

  // Whether the character has a screen code, though one a key cannot carry.
  bool screen_code_below_space(char32_t ch) const {
    if (decoder->screen_code_for) return decoder->screen_code_for(ch) >= 0;
    for (const auto& entry : decoder->below_space)
      if (entry == ch) return true;
    return false;
  }

  void paste(std::string text, bool cut_short) {
    InputEvent e;
    e.type = InputType::Paste;
    e.text = std::move(text);
    e.cut_short = cut_short;
    events->push_back(e);
  }

  void mouse(MouseAction action, int button, int row, int col, int mods) {
    InputEvent e;
    e.type = InputType::Mouse;
    e.action = action;
    e.button = button;
    e.cell = {col, row};
    e.modifiers = mods;
    events->push_back(e);
  }

  // A button report: b is the SGR button value, release from the final 'm'.
  void mouse_report(int b, int col1, int row1, bool release) {
    int row = std::max(0, row1 - 1);
    int col = std::max(0, col1 - 1);
    int mods = 0;
    if (b & 4) mods |= MOD_SHIFT;
    if (b & 8) mods |= MOD_ALT;
    if (b & 16) mods |= MOD_CTRL;
    bool motion = (b & 32) != 0;
    int low = b & 3;
    if (b & 128) return;  // buttons 8 to 11: none of ours
    if (b & 64) {
      // Wheel: up and down only, and never part of a click.
      if (motion || release || low > 1) return;
      return mouse(MouseAction::Press, 3 + low, row, col, mods);
    }
    InputDecoder& d = *decoder;
    if (motion) {
      if (low == 3 || !(d.buttons_held & (1u << low))) {
        // Motion without a held button (any-event tracking): not a drag.
        if (d.buttons_held == 0) return;
        for (int i = 0; i < 3; ++i) {
          if (d.buttons_held & (1u << i)) {
            low = i;
            break;
          }
        }
      }
      return mouse(MouseAction::Move, low, row, col, mods);
    }
    if (release || low == 3) {
      if (low == 3) {
        // The X10 form does not say which button went up: all of them.
        for (int i = 0; i < 3; ++i) {
          if (d.buttons_held & (1u << i)) mouse(MouseAction::Release, i, row, col, mods);
        }
        d.buttons_held = 0;
        return;
      }
      d.buttons_held &= ~(1u << low);
      return mouse(MouseAction::Release, low, row, col, mods);
    }
    d.buttons_held |= 1u << low;
    // Only the left button double-clicks (the kit knows no other kind).
    bool doubled = low == 0 && !d.last_press_doubled && d.last_press_button == low &&
                   d.last_press_row == row && d.last_press_col == col &&
                   now - d.last_press_time <= DOUBLE_CLICK_MS && now >= d.last_press_time;
    d.last_press_button = low;
    d.last_press_row = row;
    d.last_press_col = col;
    d.last_press_time = now;
    d.last_press_doubled = doubled;
    mouse(doubled ? MouseAction::DoubleClick : MouseAction::Press, low, row, col, mods);
  }
};

// The decoder's key tables: a number or final byte of a sequence and the key
// it names.
struct KeyEntry {
  int number;  // a parameter, a final byte or a kitty code
  int key;
};

template <std::size_t N>
int look_up(const KeyEntry (&table)[N], int number) {
  for (const KeyEntry& entry : table)
    if (entry.number == number) return entry.key;
  return VK_NONE;
}

// Keys of CSI n ~ (n is the first parameter); 7 and 8 are rxvt's.
constexpr KeyEntry TILDE_KEYS[] = {
    {1, VK_HOME},  {7, VK_HOME},  {2, VK_INS},   {3, VK_DEL},   {4, VK_END},   {8, VK_END},
    {5, VK_PGUP},  {6, VK_PGDN},  {11, VK_F1},   {12, VK_F2},   {13, VK_F3},   {14, VK_F4},
    {15, VK_F5},   {17, VK_F6},   {18, VK_F7},   {19, VK_F8},   {20, VK_F9},   {21, VK_F10},
    {23, VK_F11},  {24, VK_F12},
};

// The VT220's F13 to F20, which rxvt-unicode and the Linux console send for
// Shift with F3 to F10 (their Shift+F1 and Shift+F2 are F11 and F12, which
// only the terminal's own key strings tell apart).
constexpr KeyEntry SHIFTED_TILDE_KEYS[] = {
    {25, VK_F3}, {26, VK_F4}, {28, VK_F5}, {29, VK_F6},
    {31, VK_F7}, {32, VK_F8}, {33, VK_F9}, {34, VK_F10},
};

// Keys named by a final letter (CSI 1 ; m X and SS3 X).
constexpr KeyEntry LETTER_KEYS[] = {
    {'A', VK_UP},   {'B', VK_DOWN}, {'C', VK_RIGHT}, {'D', VK_LEFT}, {'H', VK_HOME},
    {'F', VK_END},  {'P', VK_F1},   {'Q', VK_F2},    {'R', VK_F3},   {'S', VK_F4},
};

// rxvt's modified arrows: lower-case finals (Shift after CSI, Ctrl after SS3).
constexpr KeyEntry RXVT_ARROWS[] = {
    {'a', VK_UP}, {'b', VK_DOWN}, {'c', VK_RIGHT}, {'d', VK_LEFT},
};

// The keypad in application mode (terminfo's smkx), by the final of SS3:
// rxvt-unicode and st send these for its keys with NumLock off, so they are
// the keys printed below the digits (with NumLock on the digits come as
// themselves); the keys without a second meaning give their character.
// key is a VK_ code or the character.
constexpr KeyEntry SS3_KEYPAD[] = {
    {'M', VK_ENTER}, {'X', '='},      {'j', '*'},     {'k', '+'},    {'l', ','},     {'m', '-'},
    {'n', VK_DEL},   {'o', '/'},      {'p', VK_INS},  {'q', VK_END}, {'r', VK_DOWN}, {'s', VK_PGDN},
    {'t', VK_LEFT},  {'v', VK_RIGHT}, {'w', VK_HOME}, {'x', VK_UP},  {'y', VK_PGUP},
};

// The kitty protocol's private-use numbers for the keypad's keys (after its
// digits, which come first in order from 57399); key is a VK_ code or, for
// the keypad's characters, the character.
constexpr int KITTY_KP_0 = 57399;
constexpr KeyEntry KITTY_KEYPAD[] = {
    {57409, '.'},      {57410, '/'},      {57411, '*'},     {57412, '-'},     {57413, '+'},
    {57414, VK_ENTER}, {57415, '='},      {57416, ','},     {57417, VK_LEFT}, {57418, VK_RIGHT},
    {57419, VK_UP},    {57420, VK_DOWN},  {57421, VK_PGUP}, {57422, VK_PGDN}, {57423, VK_HOME},
    {57424, VK_END},   {57425, VK_INS},   {57426, VK_DEL},
};

int tilde_key(int n) { return look_up(TILDE_KEYS, n); }
int letter_key(char c) { return look_up(LETTER_KEYS, c); }
int rxvt_arrow(char c) { return look_up(RXVT_ARROWS, c); }

// Modifier keys, media keys, F13 and up are not ours.
void kitty_functional(Emitter& out, int code, int mods) {
  if (code >= KITTY_KP_0 && code <= KITTY_KP_0 + 9)
    return out.character('0' + (code - KITTY_KP_0), mods);
  const int key = look_up(KITTY_KEYPAD, code);
  if (key == VK_NONE) return;
  if (key >= VK_UP || key == VK_ENTER) return out.key(key, mods);
  out.character(static_cast<std::uint32_t>(key), mods);
}

void interpret_csi(Emitter& out, const Params& p, int extra_mods) {
  if (p.private_marker) return;  // replies to queries, not keys
  int mods = modifiers_from_param(p.get(1, 1)) | extra_mods;
  char f = p.final_byte;
  if (p.intermediate) return;
  switch (f) {
    case '~':
    case '$':
    case '^':
    case '@': {
      int n = p.get(0, 0);
      if (f == '~' && n == 200 && mods == 0 && p.values.size() == 1) {
        InputDecoder& d = *out.decoder;
        decoder_end_paste(&d);  // nothing of an earlier paste is kept
        d.in_paste = true;
        d.paste_time = out.now;
        return;
      }
      if (f == '~' && n == 27) {
        // xterm modifyOtherKeys: CSI 27 ; m ; c ~
        int c = p.get(2, -1);
        if (c >= 0 && c <= 0x10FFFF) out.character(static_cast<std::uint32_t>(c), mods);
        return;
      }
      if (f == '$') mods |= MOD_SHIFT;
      if (f == '^') mods |= MOD_CTRL;
      if (f == '@') mods |= MOD_CTRL | MOD_SHIFT;
      for (const InputDecoder::TildeKey& own : out.decoder->tilde_keys)
        if (own.number == n) return out.key(own.key, mods | own.modifiers);
      if (int k = look_up(SHIFTED_TILDE_KEYS, n); k != VK_NONE)
        return out.key(k, mods | MOD_SHIFT);
      int k = tilde_key(n);
      if (k != VK_NONE) out.key(k, mods);
      return;
    }
    case 'u': {
      int type = p.get(1, 1, 1);
      if (type == 3) return;  // key release
      int code = p.get(0, -1);
      if (code < 0 || code > 0x10FFFF) return;
      if (code >= 57344 && code <= 63743) return kitty_functional(out, code, mods);
      return out.character(static_cast<std::uint32_t>(code), mods);
    }
    case 'Z':
      return out.key(VK_TAB, mods | MOD_SHIFT);
    default:
      break;
  }
  if (int k = letter_key(f); k != VK_NONE) return out.key(k, mods);
  if (int k = rxvt_arrow(f); k != VK_NONE && p.values.size() == 1 && p.get(0, -1) < 0)
    return out.key(k, mods | MOD_SHIFT);
}

void interpret_ss3(Emitter& out, char f, int mods) {
  if (int k = letter_key(f); k != VK_NONE) return out.key(k, mods);
  if (int k = rxvt_arrow(f); k != VK_NONE) return out.key(k, mods | MOD_CTRL);
  const int key = look_up(SS3_KEYPAD, f);
  if (key == VK_NONE) return;
  if (key >= VK_UP || key == VK_ENTER) return out.key(key, mods);
  out.character(static_cast<std::uint32_t>(key), mods);
}

// A UTF-8 character at s[i]: its length, or Need / Bad.
Result utf8_char(std::string_view s, std::size_t i, std::uint32_t* cp) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n;
  std::uint32_t v;
  if (b < 0x80) {
    *cp = b;
    return done(1);
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    v = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    v = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    v = b & 0x07;
  } else {
    return bad(1);
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return need();
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return bad(k);
    v = (v << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  static constexpr std::uint32_t MIN[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < MIN[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return bad(n);
  *cp = v;
  return done(n);
}

// A control sequence at s[i] (s[i..i+1] is ESC [): its parameters, or Need /
// Bad. A byte outside the sequence syntax ends it as garbage before that byte.
Result csi_body(std::string_view s, std::size_t i, Params* p) {
  std::size_t j = i + 2;
  for (; j < s.size(); ++j) {
    auto c = static_cast<unsigned char>(s[j]);
    if (j - i >= MAX_SEQUENCE) {
      // Too long to be a key: drop it through its final byte.
      while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 &&
             static_cast<unsigned char>(s[j]) < 0x40)
        ++j;
      if (j < s.size() && static_cast<unsigned char>(s[j]) <= 0x7E &&
          static_cast<unsigned char>(s[j]) >= 0x40)
        ++j;
      return bad(j - i);
    }
    // rxvt ends its Shift forms with '$', which is an intermediate byte
    // elsewhere; terminals use it so only in replies, which carry a marker.
    bool rxvt_shift = c == '$' && s[i + 2] >= '0' && s[i + 2] <= '9';
    if ((c >= 0x40 && c <= 0x7E) || rxvt_shift) {
      *p = split_params(s.substr(i + 2, j - i - 2));
      p->final_byte = static_cast<char>(c);
      return done(j - i + 1);
    }
    if (c < 0x20 || c > 0x7E) return bad(j - i);
  }
  return need();
}

Result parse_csi(Emitter& out, std::string_view s, std::size_t i, int extra_mods) {
  std::size_t j = i + 2;
  if (j >= s.size()) return need();
  if (s[j] == 'M') {
    // X10 mouse: three bytes of button, column and row, each plus 32.
    if (j + 3 >= s.size()) return need();
    int b = static_cast<unsigned char>(s[j + 1]) - 32;
    int x = static_cast<unsigned char>(s[j + 2]) - 32;
    int y = static_cast<unsigned char>(s[j + 3]) - 32;
    if (b >= 0 && x > 0 && y > 0) out.mouse_report(b, x, y, false);
    return done(j + 4 - i);
  }
  if (s[j] == '[') {
    // The Linux console's F1 to F5: CSI [ A .. E.
    if (j + 1 >= s.size()) return need();
    char c = s[j + 1];
    if (c >= 'A' && c <= 'E') out.key(VK_F1 + (c - 'A'), extra_mods);
    return done(j + 2 - i);
  }
  Params p;
  Result r = csi_body(s, i, &p);
  if (r.status != Parse::Done) return r;
  if (p.private_marker == '<' && (p.final_byte == 'M' || p.final_byte == 'm') && !p.intermediate) {
    int b = p.get(0, -1), x = p.get(1, -1), y = p.get(2, -1);
    if (b >= 0 && x > 0 && y > 0) out.mouse_report(b, x, y, p.final_byte == 'm');
    return r;
  }
  // The answer to the device-attributes query that follows the clipboard
  // query: every terminal answers it, in order.
  if (p.private_marker == '?' && p.final_byte == 'c' && !p.intermediate)
    out.decoder->attributes_answered = true;
  interpret_csi(out, p, extra_mods);
  return r;
}

Result parse_ss3(Emitter& out, std::string_view s, std::size_t i, int extra_mods) {
  // SS3 [digits/;] final: some terminals put a modifier digit before the final.
  std::size_t j = i + 2;
  for (; j < s.size(); ++j) {
    auto c = static_cast<unsigned char>(s[j]);
    if (j - i >= MAX_SEQUENCE) return bad(j - i);
    if (c >= 0x40 && c <= 0x7E) {
      Params p = split_params(s.substr(i + 2, j - i - 2));
      int m = p.values.size() > 1 ? p.get(1, 1) : p.get(0, 1);
      interpret_ss3(out, static_cast<char>(c), modifiers_from_param(m) | extra_mods);
      return done(j - i + 1);
    }
    if (c < 0x30 || c > 0x3F) return bad(j - i);
  }
  return need();
}

// One colour component of an X11 colour spec ("rgb:RRRR/GGGG/BBBB", one to
// four hex digits each) scaled to 0..255; -1 when it is not one.
int colour_component(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return -1;
  unsigned value = 0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    value = value * 16 + static_cast<unsigned>(d);
  }
  const unsigned top = (1u << (4 * digits.size())) - 1;
  return static_cast<int>((value * 255 + top / 2) / top);
}

// The answer to a palette query, "n;rgb:r/g/b" after OSC 4 ;: recorded in
// the decoder. Anything else there is dropped.
void record_palette_reply(Emitter& out, std::string_view body) {
  const std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 3) return;
  int n = 0;
  for (char c : body.substr(0, semicolon)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : 999;
  std::string_view spec = body.substr(semicolon + 1);
  if (n >= 256 || spec.substr(0, 4) != "rgb:") return;
  spec.remove_prefix(4);
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    const std::size_t slash = k < 2 ? spec.find('/') : spec.size();
    if (slash == std::string_view::npos) return;
    rgb[k] = colour_component(spec.substr(0, slash));
    if (rgb[k] < 0) return;
    spec.remove_prefix(k < 2 ? slash + 1 : slash);
  }
  TerminalPalette& palette = out.decoder->palette;
  palette.rgb[n] = static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
  palette.answered.set(static_cast<std::size_t>(n));
}

// Control strings: OSC, DCS, SOS, PM and APC, introduced by ESC with ] P X ^
// or _, or by the C1 byte of the same letter (0x9D, 0x90, 0x98, 0x9E, 0x9F),
// raw or as UTF-8. None is ever a key: the palette answers the editor asked
// for are recorded, everything else is dropped.
struct Introducer {
  std::size_t length = 0;  // 0: none at s[i]
  char kind = 0;           // the ESC form's letter
};

constexpr std::string_view STRING_KINDS = "]PX^_";

bool string_kind(unsigned char letter) {
  return letter != 0 && STRING_KINDS.find(static_cast<char>(letter)) != std::string_view::npos;
}

Introducer string_introducer(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= 0x80 && b < 0xA0 && string_kind(static_cast<unsigned char>(b - 0x40)))
    return {1, static_cast<char>(b - 0x40)};
  if (i + 1 >= s.size()) return {};
  const auto next = static_cast<unsigned char>(s[i + 1]);
  if (b == 0x1B && string_kind(next)) return {2, static_cast<char>(next)};
  if (b == 0xC2 && next >= 0x80 && next < 0xA0 &&
      string_kind(static_cast<unsigned char>(next - 0x40)))
    return {2, static_cast<char>(next - 0x40)};
  return {};
}

enum class StringEnd {
  Terminated,  // BEL, ESC \, or ST (0x9C raw or as UTF-8)
  LoneEsc,     // ESC before another ESC, or last at the time-out
  Cancelled,   // ESC and another sequence: the string is cut off there
  Open,        // no end yet
};

struct StringScan {
  StringEnd end = StringEnd::Open;
  std::size_t body_end = 0;  // where the text ends (Open: where an unfinished end may begin)
  std::size_t next = 0;      // where decoding goes on
};

// Looks for the end of a control string from s[from]. rxvt-unicode 9.30
// answers a query ended by ESC \ with ESC alone: the ESC before the next
// answer's ESC, or the last byte once the time-out has passed (finished).
StringScan scan_string(std::string_view s, std::size_t from, bool finished) {
  std::size_t j = from;
  while (j < s.size()) {
    const auto b = static_cast<unsigned char>(s[j]);
    if (b == 0x07 || b == 0x9C) return {StringEnd::Terminated, j, j + 1};
    if (b == 0x1B) {
      if (j + 1 >= s.size()) {
        if (finished) return {StringEnd::LoneEsc, j, j + 1};
        return {StringEnd::Open, j, j};
      }
      if (s[j + 1] == '\\') return {StringEnd::Terminated, j, j + 2};
      if (s[j + 1] == 0x1B) return {StringEnd::LoneEsc, j, j + 1};
      return {StringEnd::Cancelled, j, j};
    }
    if (b == 0xC2 && j + 1 < s.size() && static_cast<unsigned char>(s[j + 1]) == 0x9C)
      return {StringEnd::Terminated, j, j + 2};
    if (b >= 0xC2 && b <= 0xF4) {
      // A character of the text, whole: a 0x9C inside one is not ST.
      std::uint32_t cp;
      const Result r = utf8_char(s, j, &cp);
      if (r.status == Parse::Need) {
        if (finished) return {StringEnd::Open, s.size(), s.size()};
        return {StringEnd::Open, j, j};
      }
      j += std::max<std::size_t>(r.length, 1);
      continue;
    }
    ++j;
  }
  return {StringEnd::Open, s.size(), s.size()};
}

// What a complete control string carries.
void use_string(Emitter& out, char kind, std::string_view body) {
  if (kind == ']' && body.starts_with("4;")) record_palette_reply(out, body.substr(2));
  if (kind == ']' && body.starts_with("52;")) out.decoder->clipboard_answered = true;
}

// A control string at s[i]. One too long to hold is dropped as it arrives
// (InputDecoder::in_string). An ESC form that nothing followed before another
// sequence or the time-out was typed: Alt with its letter.
Result parse_string(Emitter& out, std::string_view s, std::size_t i, Introducer intro,
                    bool finished) {
  const std::size_t body = i + intro.length;
  const StringScan scan = scan_string(s, body, finished);
  const bool empty = scan.body_end == body;
  const bool typed = empty && s[i] == 0x1B && scan.end != StringEnd::Terminated;
  if (typed && (scan.end != StringEnd::Open || finished)) {
    out.character(static_cast<unsigned char>(intro.kind), MOD_ALT);
    return done(intro.length);
  }
  switch (scan.end) {
    case StringEnd::Open: {
      if (finished) return done(s.size() - i);
      if (s.size() - i <= MAX_SEQUENCE) return need();
      InputDecoder& d = *out.decoder;
      // A clipboard answer holds the clipboard's text: long, and seen by its start.
      if (intro.kind == ']' && s.substr(body).starts_with("52;")) d.clipboard_answered = true;
      d.in_string = true;
      d.string_bytes = intro.length;
      return done(intro.length);  // skip_string takes the rest
    }
    case StringEnd::Cancelled:
      return done(scan.body_end - i);
    default:
      use_string(out, intro.kind, s.substr(body, scan.body_end - body));
      return done(scan.next - i);
  }
}

// Bytes of a string too long to hold, from s[i]: dropped through its end,
// or until MAX_STRING_BYTES of it have gone by. Returns where decoding goes
// on; an end that may have begun stays held.
std::size_t skip_string(Emitter& out, std::string_view s, std::size_t i) {
  InputDecoder& d = *out.decoder;
  d.string_time = out.now;
  const std::size_t room = MAX_STRING_BYTES - std::min(d.string_bytes, MAX_STRING_BYTES);
  const bool bounded = s.size() - i >= room;
  const std::string_view part = s.substr(0, bounded ? i + room : s.size());
  const StringScan scan = scan_string(part, i, false);
  if (scan.end != StringEnd::Open || bounded) {
    d.in_string = false;
    return scan.end == StringEnd::Open ? part.size() : scan.next;
  }
  d.string_bytes += scan.body_end - i;
  d.pending.assign(s.substr(scan.body_end));
  return s.size();
}

// One key, mouse report or character at s[i].
Result parse_one(Emitter& out, std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  if ((b == 0x1B || b == 0xC2) && i + 1 >= s.size()) return need();
  if (const Introducer intro = string_introducer(s, i); intro.length > 0)
    return parse_string(out, s, i, intro, false);
  if (b == 0x1B) {
    auto c = static_cast<unsigned char>(s[i + 1]);
    if (c == '[') return parse_csi(out, s, i, 0);
    if (c == 'O') return parse_ss3(out, s, i, 0);
    if (c == 0x1B) {
      // ESC ESC [ ... is Alt with a sequence (rxvt); otherwise Esc twice.
      if (i + 2 >= s.size()) return need();
      char d = s[i + 2];
      if (d == '[' || d == 'O') {
        Result r = d == '[' ? parse_csi(out, s, i + 1, MOD_ALT) : parse_ss3(out, s, i + 1, MOD_ALT);
        if (r.status == Parse::Need) return r;
        return {r.status, r.length + 1};
      }
      out.key(VK_ESC, 0);
      return done(1);
    }
    std::uint32_t cp;
    Result r = utf8_char(s, i + 1, &cp);
    if (r.status == Parse::Need) return r;
    if (r.status == Parse::Bad) return bad(1 + r.length);
    out.character(cp, MOD_ALT);
    return done(1 + r.length);
  }
  std::uint32_t cp;
  Result r = utf8_char(s, i, &cp);
  if (r.status == Parse::Done) out.character(cp, 0);
  return r;
}

const TerminalKey* exact_key(const InputDecoder& d, std::string_view bytes) {
  for (const TerminalKey& own : d.exact_keys)
    if (own.bytes == bytes) return &own;
  return nullptr;
}

// The terminal's own string for a key wins over the fixed reading of the
// same bytes (events[first..] hold that reading); after ESC it is Alt with
// that key.
void use_terminal_key(Emitter& out, std::string_view sequence, std::size_t first) {
  const InputDecoder& d = *out.decoder;
  int alt = 0;
  const TerminalKey* own = exact_key(d, sequence);
  if (!own && sequence.size() > 2 && sequence[0] == 0x1B && sequence[1] == 0x1B) {
    own = exact_key(d, sequence.substr(1));
    alt = MOD_ALT;
  }
  if (!own) return;
  out.events->resize(first);
  out.key(own->key, own->modifiers | alt);
}

// The number of CSI n ~, or -1 when the bytes are not of that form.
int tilde_number(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.size() > 7 || !bytes.starts_with("\x1b[") || bytes.back() != '~')
    return -1;
  int n = 0;
  for (char c : bytes.substr(2, bytes.size() - 3)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Whether the bytes are one key sequence as the fixed forms read it: no
// more, no less, and neither a mouse report, a paste nor a control string.
bool one_key_sequence(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 0x1B) return false;
  InputDecoder scratch;
  std::vector<InputEvent> events;
  Emitter out{&scratch, 0, &events};
  const Result r = parse_one(out, bytes, 0);
  if (r.status != Parse::Done || r.length != bytes.size()) return false;
  if (scratch.in_paste || scratch.in_string) return false;
  for (const InputEvent& e : events)
    if (e.type != InputType::Key) return false;
  return true;
}

// Plain text as a paste without brackets brings it: a character or Enter
// sent as itself (not in an escape sequence), or a character no key types.
bool plain_text(const InputEvent& e) {
  if (e.type == InputType::Paste) return !e.bytes.empty();
  if (e.type != InputType::Key || e.modifiers != 0 || e.bytes.empty() || e.bytes[0] == '\x1b')
    return false;
  return e.key == VK_ENTER || (e.key >= 0x20 && e.key <= 0xFF);
}

// A run of plain text in one read that holds a character beyond ASCII was
// pasted without brackets: it becomes one Paste event, read as a bracketed
// paste is (one insertion; "⁻¹" the inverse). Typing never brings such a
// character together with others in one read; a run of ASCII stays keys
// (menus and dialogs take keys).
void join_unbracketed_pastes(std::vector<InputEvent>& events) {
  std::vector<InputEvent> joined;
  for (std::size_t i = 0; i < events.size();) {
    std::size_t end = i;
    bool pasted = false;
    while (end < events.size() && plain_text(events[end])) {
      pasted = pasted || static_cast<unsigned char>(events[end].bytes[0]) >= 0x80;
      ++end;
    }
    if (end - i >= 2 && pasted) {
      InputEvent paste;
      paste.type = InputType::Paste;
      for (std::size_t e = i; e < end; ++e) paste.text += events[e].bytes;
      joined.push_back(std::move(paste));
      i = end;
      continue;
    }
    if (end == i) end = i + 1;
    for (; i < end; ++i) joined.push_back(std::move(events[i]));
  }
  events.swap(joined);
}

constexpr std::string_view PASTE_END = "\x1b[201~";

void keep_pasted(InputDecoder& d, std::string_view bytes) {
  if (d.paste.size() + bytes.size() > MAX_PASTE_BYTES) {
    d.paste_cut_short = true;
    bytes = bytes.substr(0, MAX_PASTE_BYTES - d.paste.size());
  }
  d.paste.append(bytes);
}

void finish_paste(Emitter& out) {
  InputDecoder& d = *out.decoder;
  keep_pasted(d, d.paste_held);
  std::string text;
  text.swap(d.paste);
  out.paste(std::move(text), d.paste_cut_short);
  decoder_end_paste(&d);
}

// Pasted bytes from s[i]: everything up to the end marker is text (ESC
// included). Returns where decoding goes on.
std::size_t paste_bytes(Emitter& out, std::string_view s, std::size_t i) {
  InputDecoder& d = *out.decoder;
  const std::size_t held = d.paste_held.size();
  std::string data = d.paste_held;
  data.append(s.substr(i));
  d.paste_held.clear();
  d.paste_time = out.now;
  const std::size_t at = data.find(PASTE_END);
  if (at != std::string::npos) {
    keep_pasted(d, std::string_view(data).substr(0, at));
    finish_paste(out);
    return i + at + PASTE_END.size() - held;
  }
  // The marker may have begun in these last bytes: hold them back.
  std::size_t keep = std::min(data.size(), PASTE_END.size() - 1);
  while (keep > 0 && !PASTE_END.starts_with(std::string_view(data).substr(data.size() - keep)))
    --keep;
  keep_pasted(d, std::string_view(data).substr(0, data.size() - keep));
  d.paste_held.assign(data, data.size() - keep, keep);
  return s.size();
}

// Held bytes whose time is up: a lone ESC is the Esc key; ESC with the start
// of a sequence is Alt with that character; a control string ends there;
// anything else is dropped.
void release_pending(Emitter& out, std::string_view pending) {
  if (pending.empty()) return;
  if (const Introducer intro = string_introducer(pending, 0); intro.length > 0) {
    const Result r = parse_string(out, pending, 0, intro, true);
    return release_pending(out, pending.substr(r.length));
  }
  if (pending[0] != 0x1B) return;
  if (pending.size() == 1) return out.key(VK_ESC, 0);
  if (pending.size() == 2) {
    char c = pending[1];
    if (c == 0x1B) {
      out.key(VK_ESC, 0);
      return out.key(VK_ESC, 0);
    }
    if (c == '[' || c == 'O') return out.character(static_cast<unsigned char>(c), MOD_ALT);
  }
}

}  // namespace

void decoder_set_display_map(InputDecoder* decoder, const char32_t* map256,
                             int (*screen_code_for)(char32_t)) {
  decoder->screen_code_for = screen_code_for;
  decoder->reverse_map.clear();
  decoder->below_space.clear();
  if (!map256) return;
  for (int code = 1; code < 0x20; ++code) {
    if (map256[code] >= 0x80 && map256[code] != 0xFFFD) decoder->below_space.push_back(map256[code]);
  }
  // The code that shows a character as itself wins; then the lowest code.
  // Control characters, U+FFFD (unused codes) and the codes below 0x20 (their
  // numbers are the keys Backspace, Tab, Enter, Esc) are never typed.
  std::array<bool, 256> taken{};
  auto add = [&](int code) {
    char32_t ch = map256[code];
    if (code < 0x20 || ch < 0x20 || ch == 0x7F || ch == 0xFFFD || taken[code]) return;
    taken[code] = true;
    decoder->reverse_map.emplace_back(ch, static_cast<std::uint8_t>(code));
  };
  for (int code = 0; code < 256; ++code) {
    if (map256[code] == static_cast<char32_t>(code)) add(code);
  }
  for (int code = 0; code < 256; ++code) add(code);
  std::stable_sort(decoder->reverse_map.begin(), decoder->reverse_map.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Keep the first of equal characters (the preferred one).
  auto last = std::unique(decoder->reverse_map.begin(), decoder->reverse_map.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; });
  decoder->reverse_map.erase(last, decoder->reverse_map.end());
}

void decoder_set_terminal_keys(InputDecoder* decoder, const std::vector<TerminalKey>& keys) {
  decoder->tilde_keys.clear();
  decoder->exact_keys.clear();
  for (const TerminalKey& own : keys) {
    if (const int n = tilde_number(own.bytes); n >= 0) {
      const bool known = std::any_of(decoder->tilde_keys.begin(), decoder->tilde_keys.end(),
                                     [n](const InputDecoder::TildeKey& t) { return t.number == n; });
      if (!known) decoder->tilde_keys.push_back({n, own.key, own.modifiers});
    } else if (one_key_sequence(own.bytes) && !exact_key(*decoder, own.bytes)) {
      decoder->exact_keys.push_back(own);
    }
  }
}

void decoder_set_eight_bit_locale(InputDecoder* decoder,
                                  const std::array<char32_t, 128>* characters) {
  decoder->eight_bit_locale = characters != nullptr;
  decoder->locale_characters = characters ? *characters : std::array<char32_t, 128>{};
}

namespace {

int decoder_screen_code(const InputDecoder& decoder, char32_t ch) {
  if (decoder.screen_code_for) {
    int code = decoder.screen_code_for(ch);
    return code >= 0x20 && code <= 0xFF ? code : -1;
  }
  if (decoder.reverse_map.empty()) {
    // No map: Latin-1 stands for itself.
    return ch >= 0x20 && ch <= 0xFF && ch != 0x7F ? static_cast<int>(ch) : -1;
  }
  auto it = std::lower_bound(decoder.reverse_map.begin(), decoder.reverse_map.end(), ch,
                             [](const auto& entry, char32_t c) { return entry.first < c; });
  if (it == decoder.reverse_map.end() || it->first != ch) return -1;
  return it->second;
}

}  // namespace

std::vector<InputEvent> decode_input(std::string_view bytes, std::int64_t now_ms,
                                     InputDecoder* decoder, int esc_timeout_ms) {
  std::vector<InputEvent> events;
  Emitter out{decoder, now_ms, &events};
  if (decoder->in_paste && now_ms - decoder->paste_time >= PASTE_TIMEOUT_MS) {
    // The end never came: what did arrive is the paste.
    finish_paste(out);
  }
  if (decoder->in_string && now_ms - decoder->string_time >= esc_timeout_ms) {
    // Its end never came (or was rxvt's lone ESC): it is over.
    decoder->in_string = false;
    decoder->pending.clear();
  }
  if (!decoder->in_string && !decoder->pending.empty() &&
      now_ms - decoder->pending_time >= esc_timeout_ms) {
    std::string held;
    held.swap(decoder->pending);
    const std::size_t first = events.size();
    release_pending(out, held);
    for (std::size_t e = first; e < events.size(); ++e) events[e].bytes = held;
  }
  if (bytes.empty() && decoder->pending.empty()) return events;
  if (decoder->eight_bit_locale && bytes.size() == 1 && decoder->pending.empty() &&
      !decoder->in_paste && !decoder->in_string && static_cast<unsigned char>(bytes[0]) >= 0xA0) {
    // A key of its own (a paste brings more in one read): the locale's
    // character, or Meta with the low seven bits. 0x80 to 0x9F are the C1
    // controls, which begin and end the terminal's answers.
    const unsigned byte = static_cast<unsigned char>(bytes[0]) - 0x80u;
    const std::size_t first = events.size();
    if (const char32_t ch = decoder->locale_characters[byte]) {
      out.character(ch, 0);
    } else {
      out.character(byte, MOD_ALT);
    }
    for (std::size_t e = first; e < events.size(); ++e) events[e].bytes.assign(bytes);
    return events;
  }

  std::string buffer;
  buffer.reserve(decoder->pending.size() + bytes.size());
  buffer.append(decoder->pending).append(bytes);
  decoder->pending.clear();
  std::string_view s = buffer;

  std::size_t i = 0;
  while (i < s.size()) {
    if (decoder->in_paste) {
      i = paste_bytes(out, s, i);
      continue;
    }
    if (decoder->in_string) {
      i = skip_string(out, s, i);
      continue;
    }
    const std::size_t first = events.size();
    Result r = parse_one(out, s, i);
    if (r.status == Parse::Done && s[i] == 0x1B && !decoder->exact_keys.empty())
      use_terminal_key(out, s.substr(i, r.length), first);
    // What the terminal sent for each key (the keyboard test shows it).
    for (std::size_t e = first; e < events.size(); ++e) {
      if (events[e].type == InputType::Key) events[e].bytes.assign(s.substr(i, r.length));
    }
    if (r.status == Parse::Need) {
      if (s.size() - i > MAX_SEQUENCE) {
        ++i;  // never held past the limit: drop the introducer and go on
        continue;
      }
      decoder->pending.assign(s.substr(i));
      if (!bytes.empty()) decoder->pending_time = now_ms;
      break;
    }
    i += std::max<std::size_t>(r.length, 1);
  }
  join_unbracketed_pastes(events);
  return events;
}

std::int64_t decoder_deadline(const InputDecoder& decoder, int esc_timeout_ms) {
  if (decoder.in_paste) return decoder.paste_time + PASTE_TIMEOUT_MS;
  if (decoder.in_string) return decoder.string_time + esc_timeout_ms;
  if (decoder.pending.empty()) return -1;
  return decoder.pending_time + esc_timeout_ms;
}

void decoder_end_paste(InputDecoder* decoder) {
  decoder->in_paste = false;
  decoder->paste.clear();
  decoder->paste_held.clear();
  decoder->paste_cut_short = false;
}
