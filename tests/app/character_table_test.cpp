// Every TI-85 code in a program window: the cell the screen shows, the text
// form Copy writes, and what --pack makes of that text agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "charset/code_swap.h"
#include "charset/display_map.h"
#include "charset/text_form.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "platform/utf8.h"
#include "tests/app/editor_fixture.h"
#include "text_conversion/text_conversion.h"

namespace {

using CharacterTable = EditorTest;

// How many screen codes show ch.
int codes_showing(char32_t ch) {
  int count = 0;
  for (int c = 0; c < 256; ++c) count += display_char(static_cast<std::uint8_t>(c)) == ch;
  return count;
}

TEST_F(CharacterTable, EveryCodeIsOneCellAndItsTextFormPacksBackToIt) {
  // Sixteen codes a line, 01 to FF: 00 ends a program's text, D6 ends a line.
  constexpr int PER_LINE = 16;
  std::string program;
  std::string codes;
  for (int c = 1; c < 256; ++c) {
    if (c == TI_NEWLINE) continue;
    if (!codes.empty() && codes.size() % PER_LINE == 0) program += static_cast<char>(TI_NEWLINE);
    program += static_cast<char>(c);
    codes += static_cast<char>(c);
  }
  write_file("CODES.85P", program_image_of(program.c_str(), "CODES.85P"));
  start({"CODES.85P"}, {80, 40});
  Window w = program_windows().at(0);
  send_message(w, MSG_MAXIMIZE);
  kit_run_until_idle();
  const Rect area = client_rect(w);
  std::set<std::string> spellings;

  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto ti85 = static_cast<std::uint8_t>(codes[i]);
    const std::uint8_t screen = swap_code(ti85);
    SCOPED_TRACE(testing::Message() << "TI-85 code " << std::hex << int(ti85));
    // One column each, whatever the code: the i-th code of a line is in its i-th column.
    const int row = area.top + static_cast<int>(i / PER_LINE);
    const int col = area.left + static_cast<int>(i % PER_LINE);
    EXPECT_EQ(screen_cells()[static_cast<std::size_t>(row * screen_cols() + col)].code, screen);
    const char32_t cell = display_char(screen);
    EXPECT_TRUE(cell >= 0x20 && (cell < 0x7F || cell >= 0xA0)) << "a control character";
    // The text form is the cell's character, or the escape where another
    // code shows the same: the unit variants of ² and °, and unused codes
    // (shown as U+FFFD, or as a PC glyph the screen keeps at their place). No
    // two codes share a spelling. The inverse is the one code spelt wider
    // than its cell, the backslash the one doubled.
    std::string shown;
    append_utf8(shown, cell);
    const std::string spelling(text_form_spelling(ti85));
    EXPECT_TRUE(spellings.insert(spelling).second) << spelling << " spells two codes";
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x{%02X}", ti85);
    if (ti85 == 0x11) {
      EXPECT_EQ(shown, "¹");
      EXPECT_EQ(spelling, "⁻¹");
    } else if (ti85 == '\\') {
      EXPECT_EQ(spelling, "\\\\");
    } else if (spelling == escape) {
      // DB, the ALPHA cursor, has no character of its own; the screen keeps
      // its place for the PC's █, which earlier versions wrote for D8.
      EXPECT_TRUE(cell == REPLACEMENT_CHARACTER || codes_showing(cell) > 1 || ti85 == 0xDB) << shown;
      EXPECT_TRUE(ti85 == 0xD3 || ti85 == 0xD4 || ti85 == 0xDB ||
                  ti85_character(ti85) == REPLACEMENT_CHARACTER)
          << "a calculator character looks like another: " << shown;
    } else {
      EXPECT_EQ(spelling, shown);
    }
  }

  // Copy puts the whole text form on the clipboard; --pack reads it back.
  key(VK_HOME, MOD_CTRL);
  key(VK_END, MOD_SHIFT | MOD_CTRL);
  command(ID_COPY);
  const PackedText packed = utf8_to_program_text(headless_system_clipboard());
  ASSERT_EQ(packed.error, "");
  EXPECT_EQ(std::string(packed.text.begin(), packed.text.end()), program);
}

}  // namespace
