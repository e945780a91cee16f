#include "platform/term/cell_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/term/locale_bytes.h"

namespace {

LocaleBytes ascii() {
  LocaleBytes charset;
  charset.utf8 = false;
  return charset;
}

LocaleBytes latin1() {
  LocaleBytes charset = ascii();
  for (char32_t b = 0xA0; b <= 0xFF; ++b) charset.characters[b - 0x80] = b;
  return charset;
}

// xterm's entry: G0 switched, the VT100 graphics without arrows or block.
const LineDrawing XTERM =
    line_drawing_from("``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B");
// screen's and tmux's: G1 shifted in and out, with arrows and block.
const LineDrawing TMUX = line_drawing_from(
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f");

TEST(CellBytes, OneColumnWhateverTheLocale) {
  struct Case {
    const char* what;
    char32_t ch, stand_in;
    LocaleBytes charset;
    LineDrawing line_drawing;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8 as it is", U'π', U'◆', LocaleBytes{}, XTERM, "π"},
      {"a control shows blank", U'\n', U'◆', LocaleBytes{}, XTERM, " "},
      {"ASCII as it is", U'A', U'◆', ascii(), XTERM, "A"},
      {"the locale's byte", U'é', U'◆', latin1(), XTERM, "\xE9"},
      {"its byte before line drawing", U'°', U'◆', latin1(), XTERM, "\xB0"},
      {"line drawing", U'°', U'◆', ascii(), XTERM, "\x1b(0f\x1b(B"},
      {"a double frame drawn single", U'╔', U'+', ascii(), XTERM, "\x1b(0l\x1b(B"},
      {"shifted line drawing", U'→', U'◆', ascii(), TMUX, "\x0e+\x0f"},
      {"the stand-in", U'θ', U'◆', latin1(), XTERM, "\x1b(0`\x1b(B"},
      {"the stand-in's look-alike", U'█', U'#', ascii(), XTERM, "#"},
      {"no line drawing", U'─', U'-', ascii(), LineDrawing{}, "-"},
      {"nothing to show", U'θ', U'◆', ascii(), LineDrawing{}, "?"},
      {"no stand-in", U'θ', 0, ascii(), XTERM, "?"},
      {"no C1 control", U'\u0085', U'◆', latin1(), XTERM, " "},
  };
  for (const Case& c : cases) {
    const CellBytes cell = cell_bytes(c.ch, c.stand_in, c.charset, c.line_drawing);
    EXPECT_EQ(cell.bytes, c.bytes) << c.what;
    EXPECT_EQ(cell.line_drawing, cell.bytes.size() > 1 && !c.charset.utf8) << c.what;
  }
}

TEST(CellBytes, LineDrawingTakesOnlyPrintableBytes) {
  const LineDrawing line_drawing = line_drawing_from(
      "qqx\x1b"
      "j",
      "\x1b(0", "\x1b(B");
  EXPECT_EQ(line_drawing.by['q'], 'q');
  EXPECT_EQ(line_drawing.by['x'], 0);  // its byte is ESC
  EXPECT_EQ(line_drawing_from("qq", "", "\x1b(B").on, "");
}

TEST(LocaleBytes, TheLocaleDecides) {
  struct Case {
    const char* lc_all;
    bool utf8;
  };
  // C.UTF-8 is built into the C library; a name that is not installed counts
  // by what it says.
  const Case cases[] = {
      {"C", false},
      {"POSIX", false},
      {"C.UTF-8", true},
      {"xx_NOWHERE.UTF-8", true},
      {"xx_NOWHERE.utf8@euro", true},
      {"xx_NOWHERE.ISO-8859-1", false},
  };
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved ? saved : "";
  for (const Case& c : cases) {
    setenv("LC_ALL", c.lc_all, 1);
    const LocaleBytes charset = locale_bytes();
    EXPECT_EQ(charset.utf8, c.utf8) << c.lc_all;
    if (!charset.utf8) {
      EXPECT_EQ(locale_byte(charset, U'é'), -1) << c.lc_all;
    }
  }
  if (saved) {
    setenv("LC_ALL", before.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  EXPECT_EQ(locale_byte(latin1(), U'é'), 0xE9);
  EXPECT_EQ(locale_byte(latin1(), U'π'), -1);
  EXPECT_EQ(locale_byte(ascii(), U'~'), '~');
}

}  // namespace
