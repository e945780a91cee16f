#include "platform/term/input_decoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/windows.h"
#include "platform/term/cp437_map.h"
#include "platform/term/terminal_info.h"
#include "tests/platform/term/terminfo_strings.h"

namespace {

// Events written the way a reader names them: "Shift+Ctrl+A", "F1", "Alt+X",
// "char 0x41", "press 0 @3,4".
std::string key_name(int key) {
  switch (key) {
    case VK_BACKSPACE:
      return "Backspace";
    case VK_TAB:
      return "Tab";
    case VK_ENTER:
      return "Enter";
    case VK_ESC:
      return "Esc";
    case VK_UP:
      return "Up";
    case VK_DOWN:
      return "Down";
    case VK_LEFT:
      return "Left";
    case VK_RIGHT:
      return "Right";
    case VK_HOME:
      return "Home";
    case VK_END:
      return "End";
    case VK_PGUP:
      return "PgUp";
    case VK_PGDN:
      return "PgDn";
    case VK_INS:
      return "Ins";
    case VK_DEL:
      return "Del";
    default:
      break;
  }
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  if (key > 0x20 && key < 0x7F) return std::string(1, static_cast<char>(key));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%02X", key);
  return buffer;
}

std::string describe(const InputEvent& e) {
  std::string mods;
  if (e.modifiers & MOD_SHIFT) mods += "Shift+";
  if (e.modifiers & MOD_CTRL) mods += "Ctrl+";
  if (e.modifiers & MOD_ALT) mods += "Alt+";
  switch (e.type) {
    case InputType::Key:
      return mods + key_name(e.key);
    case InputType::Mouse: {
      static const char* ACTIONS[] = {"press", "release", "move", "double"};
      return mods + ACTIONS[static_cast<int>(e.action)] + " " + std::to_string(e.button) + " @" +
             std::to_string(e.cell.row) + "," + std::to_string(e.cell.col);
    }
    case InputType::Resize:
      return "resize";
    case InputType::Paste:
      return "paste [" + e.text + "]" + (e.cut_short ? " cut short" : "");
    case InputType::None:
      break;
  }
  return "none";
}

std::string describe(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (!s.empty()) s += " | ";
    s += describe(e);
  }
  return s;
}

struct Case {
  const char* bytes;
  const char* events;
};

// A decoder that has just started, for code page 437.
InputDecoder cp437_decoder() {
  InputDecoder decoder;
  decoder_set_display_map(&decoder, CP437_DISPLAY_MAP);
  return decoder;
}

class InputDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override { decoder = cp437_decoder(); }
  std::string decode(std::string_view bytes, std::int64_t now = 1000) {
    return describe(decode_input(bytes, now, &decoder));
  }
  InputDecoder decoder;
};

// Every form a terminal sends for the keys the editor binds.
TEST_F(InputDecoderTest, KeySequences) {
  const Case cases[] = {
      // control bytes
      {"\r", "Enter"},
      {"\t", "Tab"},
      {"\x7f", "Backspace"},
      {"\x08", "Backspace"},
      {"\x01", "Ctrl+A"},
      {"\x03", "Ctrl+C"},
      {"\x1a", "Ctrl+Z"},
      {"\x1c", "Ctrl+\\"},
      {"\x00", "Ctrl+0x20"},
      // cursor keys: normal and application mode, with xterm modifiers
      {"\x1b[A", "Up"},
      {"\x1bOB", "Down"},
      {"\x1b[1;2C", "Shift+Right"},
      {"\x1b[1;5D", "Ctrl+Left"},
      {"\x1b[H", "Home"},
      {"\x1bOF", "End"},
      {"\x1b[1;3H", "Alt+Home"},
      {"\x1b[Z", "Shift+Tab"},
      // the editing block
      {"\x1b[2~", "Ins"},
      {"\x1b[3~", "Del"},
      {"\x1b[2;2~", "Shift+Ins"},
      {"\x1b[3;2~", "Shift+Del"},
      {"\x1b[2;5~", "Ctrl+Ins"},
      {"\x1b[5~", "PgUp"},
      {"\x1b[6;5~", "Ctrl+PgDn"},
      {"\x1b[1~", "Home"},
      {"\x1b[4~", "End"},
      // function keys
      {"\x1bOP", "F1"},
      {"\x1bOQ", "F2"},
      {"\x1bOR", "F3"},
      {"\x1bOS", "F4"},
      {"\x1b[1;5S", "Ctrl+F4"},
      {"\x1b[1;4P", "Shift+Alt+F1"},
      {"\x1b[1;6P", "Shift+Ctrl+F1"},
      {"\x1b[1;6R", "Shift+Ctrl+F3"},
      {"\x1b[13;6~", "Shift+Ctrl+F3"},
      {"\x1b[15~", "F5"},
      {"\x1b[19~", "F8"},
      {"\x1b[20~", "F9"},
      {"\x1b[21~", "F10"},
      {"\x1b[21;4~", "Shift+Alt+F10"},
      {"\x1b[24;2~", "Shift+F12"},
      {"\x1b[11~", "F1"},
      {"\x1b[[A", "F1"},
      {"\x1bO2P", "Shift+F1"},
      // Alt by ESC prefix
      {"\x1bx", "Alt+X"},
      {"\x1bv", "Alt+V"},
      {"\x1b"
       "F",
       "Shift+Alt+F"},
      {"\x1b@", "Shift+Alt+2"},
      {"\x1b)", "Shift+Alt+0"},
      {"\x1b+", "Shift+Alt+="},
      {"\x1b<", "Shift+Alt+,"},
      {"\x1b>", "Shift+Alt+."},
      {"\x1b=", "Alt+="},
      {"\x1b\x01", "Ctrl+Alt+A"},
      {"\x1b\x7f", "Alt+Backspace"},
      {"\x1b\x1b[A", "Alt+Up"},
      // xterm modifyOtherKeys
      {"\x1b[27;6;65~", "Shift+Ctrl+A"},
      {"\x1b[27;6;97~", "Shift+Ctrl+A"},
      {"\x1b[27;4;65~", "Shift+Alt+A"},
      {"\x1b[27;4;64~", "Shift+Alt+2"},
      {"\x1b[27;4;50~", "Shift+Alt+2"},
      {"\x1b[27;4;61~", "Shift+Alt+="},
      {"\x1b[27;4;43~", "Shift+Alt+="},
      {"\x1b[27;4;62~", "Shift+Alt+."},
      {"\x1b[27;5;104~", "Ctrl+H"},
      {"\x1b[27;6;73~", "Shift+Ctrl+I"},
      {"\x1b[27;5;13~", "Ctrl+Enter"},
      {"\x1b[27;2;13~", "Shift+Enter"},
      {"\x1b[27;3;120~", "Alt+X"},
      // kitty keyboard protocol
      {"\x1b[97;6u", "Shift+Ctrl+A"},
      {"\x1b[109;6u", "Shift+Ctrl+M"},
      {"\x1b[48;4u", "Shift+Alt+0"},
      {"\x1b[44;4u", "Shift+Alt+,"},
      {"\x1b[46;4u", "Shift+Alt+."},
      {"\x1b[120;3u", "Alt+X"},
      {"\x1b[99;5u", "Ctrl+C"},
      {"\x1b[27u", "Esc"},
      {"\x1b[13;2u", "Shift+Enter"},
      {"\x1b[127;6u", "Shift+Ctrl+Backspace"},
      // undo and redo
      {"\x1a", "Ctrl+Z"},
      {"\x19", "Ctrl+Y"},
      {"\x1b[127;4u", "Shift+Alt+Backspace"},
      {"\x1b[27;4;127~", "Shift+Alt+Backspace"},
      {"\x1b[97;6:1u", "Shift+Ctrl+A"},
      {"\x1b[97;6:3u", ""},               // a release: not a key press
      {"\x1b[97:65;6u", "Shift+Ctrl+A"},  // with the shifted key
      {"\x1b[99;69u", "Ctrl+C"},          // Caps Lock and Num Lock ignored
      {"\x1b[57399u", "0"},               // keypad 0
      {"\x1b[57414;5u", "Ctrl+Enter"},
      {"\x1b[57426u", "Del"},
      {"\x1b[57441;2u", ""},  // the Shift key itself
      // rxvt
      {"\x1b[2$", "Shift+Ins"},
      {"\x1b[3^", "Ctrl+Del"},
      {"\x1b[25~", "Shift+F3"},  // and the Linux console
      {"\x1b[34~", "Shift+F10"},
      {"\x1b[29^", "Shift+Ctrl+F6"},
      {"\x1b[a", "Shift+Up"},
      {"\x1bOd", "Ctrl+Left"},
      // keypad in application mode, NumLock off (rxvt-unicode, st)
      {"\x1bOM", "Enter"},
      {"\x1bOx", "Up"},
      {"\x1bOw", "Home"},
      {"\x1bOs", "PgDn"},
      {"\x1bOp", "Ins"},
      {"\x1bOn", "Del"},
      {"\x1bOu", ""},  // the middle key, 5
      {"\x1bOk", "+"},
      {"\x1bOo", "/"},
      // text
      {"a", "a"},
      {"A", "A"},
      {"=", "="},
      // sequences that are not keys are dropped whole
      {"\x1b[?1;2c", ""},
      {"\x1b[?1u", ""},
      {"\x1b[200~", ""},
      {"\x1b[99X", ""},
      {"\x1b[1;5E", ""},
      {"\x1b[1 q", ""},
      {"\x1b[A\x1b[B", "Up | Down"},
      {"x\x1b[3~y", "x | Del | y"},
  };
  for (const Case& c : cases) {
    InputDecoder fresh = cp437_decoder();
    std::string bytes = c.bytes;
    if (bytes.empty()) bytes.push_back('\0');  // the one case of a NUL byte
    EXPECT_EQ(describe(decode_input(bytes, 1000, &fresh)), c.events)
        << "bytes: " << testing::PrintToString(bytes);
    EXPECT_TRUE(fresh.pending.empty()) << testing::PrintToString(bytes);
  }
}

TEST_F(InputDecoderTest, TypedCharactersBecomeScreenCodes) {
  // Through the reverse display map (CP437 here): é is 0x82, ═ is 0xCD.
  EXPECT_EQ(decode("\xc3\xa9"), "0x82");
  EXPECT_EQ(decode("\xe2\x95\x90"), "0xCD");
  EXPECT_EQ(decode(" "), "0x20");  // the space, not code 0 that also shows blank
  // No screen code shows it: dropped.
  EXPECT_EQ(decode("\xe2\x82\xac"), "");
  // Codes below 0x20 would read as Backspace, Enter...: no key types them,
  // so they come from a paste without brackets and arrive as pasted text.
  EXPECT_EQ(decode("\xe2\x97\x98"), "paste [◘]");  // CP437 0x08
  EXPECT_EQ(decode("\xe2\x98\xba"), "paste [☺]");  // CP437 0x01
  EXPECT_EQ(decode("\x1b\xe2\x98\xba"), "");  // as Alt+key: not a paste
  EXPECT_EQ(decode("\xf0\x9f\x98\x80"
                   "b"),
            "b");
  // Malformed UTF-8 is skipped, the rest survives.
  EXPECT_EQ(decode("\xff"
                   "a"
                   "\xc3("
                   "b"),
            "a | ( | b");
  EXPECT_EQ(decode("\xed\xa0\x80"
                   "c"),
            "c");  // a surrogate
  EXPECT_EQ(decode("\xc0\xaf"
                   "d"),
            "d");  // overlong
}

// The terminal's own key strings come before the fixed forms; a CSI n ~
// string takes its Ctrl, Shift and Alt forms along (rxvt-unicode's Shift+F1
// is xterm's F11, and Shift+Ctrl+F1 is CSI 23 ^).
TEST_F(InputDecoderTest, TheTerminalsOwnKeyStrings) {
  decoder_set_terminal_keys(&decoder, {{"\x1b[23~", VK_F1, MOD_SHIFT},
                                       {"\x1b[23~", VK_F11, 0},  // the first counts
                                       {"\x1b\t", VK_TAB, MOD_SHIFT},
                                       {"\x1bOq", VK_F12, 0},
                                       {"\x1b[<", VK_F5, 0},   // not one sequence:
                                       {"\x1bOPx", VK_F6, 0},  // left out
                                       {"x", VK_F7, 0}});
  const Case cases[] = {
      {"\x1b[23~", "Shift+F1"},
      {"\x1b[23^", "Shift+Ctrl+F1"},
      {"\x1b\x1b[23~", "Shift+Alt+F1"},
      {"\x1b[23;5~", "Shift+Ctrl+F1"},
      {"\x1b\t", "Shift+Tab"},
      {"\x1bOq", "F12"},
      {"\x1b\x1bOq", "Alt+F12"},
      {"\x1bOPx", "F1 | x"},
      {"\x1b[24~", "F12"},  // the fixed forms for the rest
      {"\x1b[1;2P", "Shift+F1"},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(decode(bytes), c.events);
    // A byte a read, within the time-out.
    std::string split;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      const std::string part = decode(bytes.substr(k, 1), 2000 + static_cast<int>(k));
      if (!part.empty()) split += (split.empty() ? "" : " | ") + part;
    }
    EXPECT_EQ(split, c.events);
  }
}

// Each terminal's key strings as its terminfo entry gives them, read with the
// key strings the backend takes from that entry. kf11 and up name shifted
// keys in two ways: xterm's groups of twelve (kf13 is Shift+F1) and the
// VT220's, kept by rxvt-unicode and the Linux console (kf11 is Shift+F1).
TEST(TerminfoKeys, EachTerminalsStringsAreItsKeys) {
  struct Key {
    const char* capability;
    const char* events;
  };
  struct Terminal {
    const char* term;
    std::vector<Key> keys;
  };
  const std::vector<Key> xterm_groups = {
      {"kf13", "Shift+F1"}, {"kf22", "Shift+F10"},     {"kf25", "Ctrl+F1"},
      {"kf28", "Ctrl+F4"},  {"kf37", "Shift+Ctrl+F1"}, {"kf39", "Shift+Ctrl+F3"},
      {"kf49", "Alt+F1"},   {"kf61", "Shift+Alt+F1"},  {"kDC", "Shift+Del"},
      {"kIC", "Shift+Ins"}, {"kf11", "F11"},
  };
  const std::vector<Key> vt220 = {
      {"kf11", "Shift+F1"},
      {"kf13", "Shift+F3"},
      {"kf16", "Shift+F6"},
      {"kf20", "Shift+F10"},
  };
  const std::vector<Key> editing = {
      {"kdch1", "Del"}, {"kich1", "Ins"}, {"khome", "Home"}, {"kend", "End"},
      {"kpp", "PgUp"},  {"knp", "PgDn"},  {"kf1", "F1"},     {"kf5", "F5"},
      {"kf10", "F10"},  {"kcuu1", "Up"},  {"kcub1", "Left"},
  };
  auto with = [](std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  const Terminal terminals[] = {
      {"xterm-256color", with(editing, xterm_groups)},
      {"st-256color", with(editing, xterm_groups)},
      {"tmux-256color", with(editing, xterm_groups)},
      {"rxvt-unicode-256color",
       with(with(editing, vt220),
            {{"kDC", "Shift+Del"}, {"kHOM", "Shift+Home"}, {"kLFT", "Shift+Left"}})},
      {"linux", with(with(editing, vt220), {{"kcbt", "Shift+Tab"}})},  // ESC Tab: Alt+Tab elsewhere
      {"screen", with(editing, {{"kf11", "F11"}, {"kf12", "F12"}})},
  };
  const int null_fd = open("/dev/null", O_WRONLY);
  for (const Terminal& terminal : terminals) {
    SCOPED_TRACE(terminal.term);
    const TerminalInfo info = load_terminal_info(terminal.term, null_fd);
    ASSERT_TRUE(info.known) << "no terminfo entry (Debian: ncurses-term)";
    for (const Key& key : terminal.keys) {
      const std::string bytes = terminfo_string(terminal.term, key.capability);
      SCOPED_TRACE(std::string(key.capability) + " " + testing::PrintToString(bytes));
      ASSERT_FALSE(bytes.empty());
      InputDecoder decoder = cp437_decoder();
      decoder_set_terminal_keys(&decoder, info.keys);
      EXPECT_EQ(describe(decode_input(bytes, 1000, &decoder)), key.events);
    }
  }

  // The forms rxvt-unicode builds on them: Alt by ESC, Ctrl by the final ^.
  InputDecoder rxvt = cp437_decoder();
  decoder_set_terminal_keys(&rxvt, load_terminal_info("rxvt-unicode-256color", null_fd).keys);
  close(null_fd);
  EXPECT_EQ(describe(decode_input("\x1b\x1b[23~", 1000, &rxvt)), "Shift+Alt+F1");
  EXPECT_EQ(describe(decode_input("\x1b[29^", 1000, &rxvt)), "Shift+Ctrl+F6");
  EXPECT_EQ(describe(decode_input("\x1b\x1b[11~", 1000, &rxvt)), "Alt+F1");
}

// Outside a UTF-8 locale a byte above 0x9F that comes alone is the locale's
// character or, where it has none, Meta with the byte's low seven bits (stock
// xterm without metaSendsEscape).
TEST_F(InputDecoderTest, EightBitBytesOutsideUtf8) {
  EXPECT_EQ(decode("\xe6"), "") << "in UTF-8 no character is one such byte";
  std::array<char32_t, 128> latin1{};
  latin1[0xE9 - 0x80] = U'é';
  decoder_set_eight_bit_locale(&decoder, &latin1);
  decoder.pending.clear();
  const Case cases[] = {
      {"\xe6", "Alt+F"},
      // Shift+Alt with D, L, =, Q and 2, that typed ÄÌ«ÑÀ in Latin-1
      {"\xc4", "Shift+Alt+D"},
      {"\xcc", "Shift+Alt+L"},
      {"\xab", "Shift+Alt+="},
      {"\xd1", "Shift+Alt+Q"},
      {"\xc0", "Shift+Alt+2"},
      {"\x9d", ""},          // a C1 control: an answer's introducer (OSC)
      {"\xe9", "0x82"},      // the locale's é
      {"\xc3\xa9", "0x82"},  // a UTF-8 terminal under LANG=C still types
      {"a\xe6", "a"},        // more in one read: not a key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(decode(c.bytes, 1000), c.events);
    decode("", 1100);  // anything held is over
  }
  EXPECT_EQ(decode_input("\xe6", 1200, &decoder).at(0).bytes, "\xe6");
}

TEST_F(InputDecoderTest, CallersReverseLookupWins) {
  decoder_set_display_map(&decoder, CP437_DISPLAY_MAP, [](char32_t ch) {
    return ch == U'x' ? 0xFE : ch == U'z' ? 0x0D : -1;
  });
  EXPECT_EQ(decode("xyz"), "0xFE");
}

TEST_F(InputDecoderTest, SequenceSplitAcrossReads) {
  EXPECT_EQ(decode("\x1b[1;", 1000), "");
  EXPECT_EQ(decode("6P", 1010), "Shift+Ctrl+F1");
  EXPECT_EQ(decode("\xe2\x95", 1020), "");
  EXPECT_EQ(decode("\x90", 1030), "0xCD");
  EXPECT_EQ(decode("\x1b", 1040), "");
  EXPECT_EQ(decode("x", 1060), "Alt+X");
}

TEST_F(InputDecoderTest, LoneEscIsHeldUntilTheTimeout) {
  EXPECT_EQ(decode("\x1b", 1000), "");
  EXPECT_EQ(decoder_deadline(decoder), 1050);
  EXPECT_EQ(decode("", 1049), "");
  EXPECT_EQ(decode("", 1050), "Esc");
  EXPECT_EQ(decoder_deadline(decoder), -1);
  // A key after the timeout is a key of its own, not Alt with it.
  EXPECT_EQ(decode("\x1b", 2000), "");
  EXPECT_EQ(decode("x", 2050), "Esc | x");
  // The timeout is the caller's.
  decode_input("\x1b", 3000, &decoder, 10);
  EXPECT_EQ(describe(decode_input("", 3010, &decoder, 10)), "Esc");
}

TEST_F(InputDecoderTest, UnfinishedSequencesAtTheTimeout) {
  // ESC [ and ESC O alone are Alt with the character; longer pieces are noise.
  decode("\x1b[", 1000);
  EXPECT_EQ(decode("", 1050), "Alt+[");
  decode("\x1bO", 1000);
  EXPECT_EQ(decode("", 1050), "Shift+Alt+O");
  decode("\x1b\x1b", 1000);
  EXPECT_EQ(decode("", 1050), "Esc | Esc");
  decode("\x1b[1;5", 1000);
  EXPECT_EQ(decode("", 1050), "");
  decode("\xe2\x95", 1000);
  EXPECT_EQ(decode("", 1050), "");
  EXPECT_TRUE(decoder.pending.empty());
}

TEST_F(InputDecoderTest, PaletteRepliesAreRecordedNotTyped) {
  struct PaletteCase {
    const char* bytes;
    int colour;
    std::uint32_t rgb;  // 0: not recorded
    const char* events;
  };
  const PaletteCase cases[] = {
      {"\x1b]4;1;rgb:aaaa/0000/0000\x1b\\", 1, 0xAA0000, ""},  // ST, four digits
      {"\x1b]4;14;rgb:55/ff/ff\a", 14, 0x55FFFF, ""},          // BEL, two digits
      {"\x1b]4;3;rgb:c/8/0\ax", 3, 0xCC8800, "x"},             // one digit, a key after
      {"\x1b]4;231;rgb:ffff/ffff/ffff\a", 231, 0xFFFFFF, ""},  // a cube entry
      {"\x1b]4;256;rgb:00/00/00\a", 256, 0, ""},               // beyond the 256
      {"\x1b]4;2;cmyk:1/2/3/4\a", 2, 0, ""},                   // another colour space
      // rxvt-unicode answers a query ended by ESC \ with a lone ESC
      {"\x1b]4;5;rgb:cdcd/0000/cdcd\x1b\x1b[A", 5, 0xCD00CD, "Up"},
      {"\x1b]4;6;rgb:00/cd/cd\x9c", 6, 0x00CDCD, ""},        // the 8-bit ST
      {"\x1b]4;9;rgb:ff/00/00\xc2\x9cy", 9, 0xFF0000, "y"},  // ST as UTF-8
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    decoder = cp437_decoder();
    EXPECT_EQ(decode(c.bytes), c.events);
    if (c.rgb) {
      EXPECT_EQ(decoder.palette.rgb[c.colour], c.rgb);
      EXPECT_EQ(decoder.palette.answered.count(), 1u);
      EXPECT_TRUE(decoder.palette.answered[static_cast<std::size_t>(c.colour)]);
    } else {
      EXPECT_TRUE(decoder.palette.answered.none());
    }
  }
  // Split across reads; a lone Alt+] at the timeout.
  decoder = cp437_decoder();
  EXPECT_EQ(decode("\x1b]4;7;rgb:aa", 1000), "");
  EXPECT_EQ(decode("aa/aaaa/aaaa\x1b", 1010), "");
  EXPECT_EQ(decode("\\", 1020), "");
  EXPECT_EQ(decoder.palette.rgb[7], 0xAAAAAAu);
  EXPECT_EQ(decode("\x1b]", 2000), "");
  EXPECT_EQ(decode("", 2050), "Alt+]");
}

// The clipboard query's answer (any, even one too long to hold: it carries
// the clipboard's text) and the device-attributes answer after it are
// recorded, and neither arrives as keys.
TEST_F(InputDecoderTest, ClipboardAndDeviceAttributeAnswersAreRecorded) {
  struct Case {
    std::string bytes;
    bool clipboard, attributes;
  };
  const Case cases[] = {
      {"\x1b[?1;2c", false, true},                      // tmux, set-clipboard external
      {"\x1b]52;;aGVsbG8=\a\x1b[?1;2c", true, true},  // tmux, set-clipboard on
      {"\x1b]52;c;" + std::string(5000, 'Q') + "\x1b\\\x1b[?64;1;2;6;9;15;18;21;22c", true, true},
      {"\x1b[>41;379;0c", false, false},  // secondary attributes: not the answer asked for
      {"\x1b]52;c;\a", true, false},
  };
  for (const Case& c : cases) {
    decoder = cp437_decoder();
    EXPECT_EQ(decode(c.bytes), "") << c.bytes.size();
    EXPECT_EQ(decoder.clipboard_answered, c.clipboard) << c.bytes.size();
    EXPECT_EQ(decoder.attributes_answered, c.attributes) << c.bytes.size();
  }
}

// rxvt-unicode 9.30, asked as the editor asks at start (queries ended by
// ESC \), ends every answer with ESC alone; the last one's ESC is its end
// once the time-out has passed.
TEST_F(InputDecoderTest, RxvtUnicodePaletteAnswersEndWithALoneEsc) {
  std::string answers;
  for (int n = 0; n < 16; ++n) answers += "\x1b]4;" + std::to_string(n) + ";rgb:1111/2222/3333\x1b";
  // Cut anywhere, the answers are never typed.
  for (std::size_t cut :
       {std::size_t{0}, std::size_t{1}, std::size_t{5}, answers.size() / 2, answers.size() - 1}) {
    SCOPED_TRACE(cut);
    decoder = cp437_decoder();
    std::string typed = decode(answers.substr(0, cut), 1000);
    typed += decode(answers.substr(cut), 1010);
    EXPECT_EQ(typed, "");
    EXPECT_EQ(decoder.palette.answered.count(), 15u);  // the last waits for the time-out
    EXPECT_EQ(decode("", 1059), "");
    EXPECT_EQ(decode("", 1060), "");
    EXPECT_EQ(decoder.palette.answered.count(), 16u);
    EXPECT_EQ(decoder.palette.rgb[15], 0x112233u);
    EXPECT_EQ(decode("x", 2000), "x");
  }
}

// Strings nobody asked for (clipboard and colour reports, DECRQSS, kitty's
// graphics answers, SOS, PM) are dropped with each terminator terminals use,
// 7-bit or 8-bit introducers, whole or cut into reads at every byte.
TEST_F(InputDecoderTest, ControlStringsAreNeverTyped) {
  const Case cases[] = {
      {"\x1b]52;c;aGVsbG8=\a", ""},
      {"\x1b]11;rgb:0000/0000/0000\a", ""},
      {"\x1b]11;rgb:0000/0000/0000\x1b\\", ""},
      {"\x1bP1$r0m\x1b\\", ""},
      {"\x1bP>|XTerm(390)\x9c", ""},
      {"\x1b_Gi=1;OK\x1b\\", ""},
      {"\x1b^private\x1b\\", ""},
      {"\x1bXstart of string\xc2\x9c", ""},
      {"\x9d"
       "52;c;aGVsbG8=\a",
       ""},  // C1 introducers, raw
      {"\xc2\x90"
       "1$r0m\xc2\x9c",
       ""},                                       // and as UTF-8
      {"\x1b]2;t\xc5\x9c\x07", ""},               // 0x9C inside a character is text
      {"\x1b]2;title\x1b\x1b]2;more\x1b\\", ""},  // rxvt's end before another
      {"a\x1b]52;c;aGVsbG8=\ab\x1b_Gi=1;OK\x1b\\c", "a | b | c"},
      // cut off by another sequence: that sequence counts
      {"\x1b]52;c;aGVs\x1b[A", "Up"},
      // an introducer that nothing followed was typed: Alt with its letter
      {"\x1bP\x1bQ", "Shift+Alt+P | Shift+Alt+Q"},
      {"\x1bX\x1b[1;4P", "Shift+Alt+X | Shift+Alt+F1"},
      {"\x1b]\x1b\x1b[A", "Alt+] | Alt+Up"},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    SCOPED_TRACE(testing::PrintToString(bytes));
    InputDecoder whole = cp437_decoder();
    EXPECT_EQ(describe(decode_input(bytes, 1000, &whole)), c.events);
    EXPECT_TRUE(whole.pending.empty());
    EXPECT_TRUE(whole.palette.answered.none());
    InputDecoder split = cp437_decoder();
    std::vector<InputEvent> events;
    for (std::size_t k = 0; k < bytes.size(); ++k)
      for (InputEvent& e : decode_input(bytes.substr(k, 1), 1000 + static_cast<int>(k), &split))
        events.push_back(e);
    EXPECT_EQ(describe(events), c.events) << "a byte a read";
  }
}

TEST_F(InputDecoderTest, AStringWithoutAnEndIsOverAtTheTimeout) {
  // Held: typing after the time-out is typing again.
  EXPECT_EQ(decode("\x1b]52;c;aGVs", 1000), "");
  EXPECT_EQ(decoder_deadline(decoder), 1050);
  EXPECT_EQ(decode("x", 1050), "x");
  // Too long to hold: dropped as it comes, every byte moving the time-out on.
  const std::string body(3 * MAX_SEQUENCE, 'A');
  EXPECT_EQ(decode("\x1b]52;c;" + body, 2000), "");
  EXPECT_LE(decoder.pending.size(), MAX_SEQUENCE);
  EXPECT_EQ(decode(body, 2040), "");
  EXPECT_EQ(decoder_deadline(decoder), 2090);
  EXPECT_EQ(decode("\x1b", 2080), "");  // ESC \ cut between reads
  EXPECT_EQ(decode("\\z", 2100), "z");
  // ESC last, at the time-out: the string is over, no Esc key.
  decode("\x1b]52;c;" + body + "\x1b", 3000);
  EXPECT_EQ(decode("", 3050), "");
  EXPECT_EQ(decoder_deadline(decoder), -1);
  EXPECT_EQ(decode("y", 3060), "y");
  // Never more than MAX_STRING_BYTES: after them decoding goes on.
  decode("\x1b]52;c;", 4000);
  decode(std::string(MAX_STRING_BYTES, 'B'), 4000);
  EXPECT_EQ(decode("q", 4000), "q");
}

// Bracketed paste: the text between CSI 200 ~ and CSI 201 ~ is one event,
// however the reads cut it.
TEST_F(InputDecoderTest, BracketedPaste) {
  struct Read {
    const char* bytes;
    std::int64_t at;
  };
  struct PasteCase {
    const char* what;
    std::vector<Read> reads;
    const char* events;
  };
  const PasteCase cases[] = {
      {"whole", {{"\x1b[200~X≤0\r\x1b[201~", 1000}}, "paste [X≤0\r]"},
      {"keys around it", {{"a\x1b[200~b\x1b[201~\x1b[A", 1000}}, "a | paste [b] | Up"},
      {"empty", {{"\x1b[200~\x1b[201~", 1000}}, "paste []"},
      {"split inside the text",
       {{"\x1b[200~ab", 1000}, {"\xe2\x89", 1010}, {"\xa4\x1b[201~", 1020}},
       "paste [ab≤]"},
      {"split inside the start", {{"\x1b[20", 1000}, {"0~ab\x1b[201~", 1010}}, "paste [ab]"},
      {"end marker split at every byte",
       {{"\x1b[200~ab\x1b", 1000}, {"[", 1001}, {"2", 1002}, {"0", 1003}, {"1", 1004}, {"~c", 1005}},
       "paste [ab] | c"},
      {"a marker's beginning that is text",
       {{"\x1b[200~a\x1b[20", 1000}, {"2~b\x1b[201~", 1010}}, "paste [a\x1b[202~b]"},
      {"ESC and sequences inside are text",
       {{"\x1b[200~\x1b[A\x1b\x1b[200~x\x1b[201~", 1000}}, "paste [\x1b[A\x1b\x1b[200~x]"},
      {"unterminated: delivered after the time-out",
       {{"\x1b[200~abc\x1b[20", 1000}, {"", 1000 + PASTE_TIMEOUT_MS - 1}, {"", 1000 + PASTE_TIMEOUT_MS}},
       "paste [abc\x1b[20]"},
      {"unterminated, then typing", {{"\x1b[200~abc", 1000}, {"d", 1000 + PASTE_TIMEOUT_MS}},
       "paste [abc] | d"},
      {"an end without a start is dropped", {{"x\x1b[201~y", 1000}}, "x | y"},
  };
  for (const PasteCase& c : cases) {
    InputDecoder fresh = cp437_decoder();
    std::vector<InputEvent> events;
    for (const Read& read : c.reads) {
      for (InputEvent& e : decode_input(read.bytes, read.at, &fresh)) events.push_back(e);
    }
    EXPECT_EQ(describe(events), c.events) << c.what;
    EXPECT_FALSE(fresh.in_paste) << c.what;
  }
  // While a paste runs, the loop wakes for its time-out.
  decode("\x1b[200~a", 1000);
  EXPECT_EQ(decoder_deadline(decoder), 1000 + PASTE_TIMEOUT_MS);
}

// Without brackets a paste arrives as keys; a run of them in one read that
// holds a character beyond ASCII is one paste, read as a bracketed one.
TEST_F(InputDecoderTest, UnbracketedPasteOfCalculatorCharacters) {
  const Case cases[] = {
      {"X\xe2\x98\xba" "0\r1", "paste [X☺0\r1]"},
      {"ab\r", "a | b | Enter"},  // typed ahead, or pasted: keys either way
      {"a\x1b[A\xe2\x98\xba", "a | Up | paste [☺]"},
      {"\xe2\x98\xba\tb", "paste [☺] | Tab | b"},
      {"\x1b[1;5A\xe2\x98\xbb\xe2\x98\xba", "Ctrl+Up | paste [☻☺]"},
      {"a\xc3\xa9", "paste [aé]"},  // any character beyond ASCII
      {"\xc3\xa9", "0x82"},         // alone: a typed key
  };
  for (const Case& c : cases) {
    InputDecoder fresh = cp437_decoder();
    EXPECT_EQ(describe(decode_input(c.bytes, 1000, &fresh)), c.events) << c.bytes;
  }
}

TEST_F(InputDecoderTest, PasteBeyondTheLimitArrivesCutShort) {
  std::string huge(MAX_PASTE_BYTES + 10, 'x');
  decode("\x1b[200~", 1000);
  decode(huge, 1000);
  std::vector<InputEvent> events = decode_input("\x1b[201~z", 1000, &decoder);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputType::Paste);
  EXPECT_TRUE(events[0].cut_short);
  EXPECT_EQ(events[0].text.size(), MAX_PASTE_BYTES);
  EXPECT_EQ(describe(events[1]), "z");
}

TEST_F(InputDecoderTest, GarbageNeverGrowsTheHeldBytes) {
  std::string endless = "\x1b[";
  endless.append(500, '1');
  EXPECT_EQ(decode(endless + "A" + "z"), "z");
  EXPECT_LE(decoder.pending.size(), MAX_SEQUENCE);
  // A control byte inside a sequence ends it as garbage; the byte counts.
  EXPECT_EQ(decode("\x1b[1;\r"), "Enter");
}

TEST_F(InputDecoderTest, MouseReports) {
  const Case cases[] = {
      {"\x1b[<0;5;3M", "press 0 @2,4"},
      {"\x1b[<0;5;3m", "release 0 @2,4"},
      {"\x1b[<2;1;1M", "press 2 @0,0"},
      {"\x1b[<1;10;10M", "press 1 @9,9"},
      {"\x1b[<64;7;8M", "press 3 @7,6"},
      {"\x1b[<65;7;8M", "press 4 @7,6"},
      {"\x1b[<4;2;2M", "Shift+press 0 @1,1"},
      {"\x1b[<16;2;2M", "Ctrl+press 0 @1,1"},
      {"\x1b[<0;2;2M\x1b[<32;3;2M\x1b[<32;4;2M\x1b[<0;4;2m",
       "press 0 @1,1 | move 0 @1,2 | move 0 @1,3 | release 0 @1,3"},
      {"\x1b[<35;3;2M", ""},          // motion with no button held
      {"\x1b[<0;0;0M", ""},           // outside the screen
      {"\x1b[M #!", "press 0 @0,2"},  // X10 form
      {"\x1b[M #!\x1b[M##!", "press 0 @0,2 | release 0 @0,2"},
  };
  for (const Case& c : cases) {
    InputDecoder fresh;
    EXPECT_EQ(describe(decode_input(c.bytes, 1000, &fresh)), c.events)
        << testing::PrintToString(std::string(c.bytes));
  }
}

TEST_F(InputDecoderTest, DoubleClicks) {
  const char* press = "\x1b[<0;5;3M";
  const char* release = "\x1b[<0;5;3m";
  EXPECT_EQ(decode(std::string(press) + release, 1000), "press 0 @2,4 | release 0 @2,4");
  EXPECT_EQ(decode(press, 1300), "double 0 @2,4");
  decode(release, 1310);
  // A third press starts a new pair.
  EXPECT_EQ(decode(press, 1400), "press 0 @2,4");
  decode(release, 1410);
  // Too late, another cell, another button: single presses.
  EXPECT_EQ(decode(press, 1711), "press 0 @2,4");
  decode(release, 1712);
  EXPECT_EQ(decode("\x1b[<0;6;3M\x1b[<0;6;3m", 1800), "press 0 @2,5 | release 0 @2,5");
  EXPECT_EQ(decode("\x1b[<2;6;3M\x1b[<2;6;3m", 1850), "press 2 @2,5 | release 2 @2,5");
  EXPECT_EQ(decode("\x1b[<2;6;3M", 1900), "press 2 @2,5");  // right: never double
  EXPECT_EQ(decode("\x1b[<0;6;3M", 1950), "press 0 @2,5");  // not the same button
  // The wheel is never half of a double click.
  EXPECT_EQ(decode("\x1b[<64;6;3M\x1b[<64;6;3M", 2000), "press 3 @2,5 | press 3 @2,5");
}

}  // namespace
