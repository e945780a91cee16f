// Calculator characters in a real terminal: a bracketed paste, the prefix key
// where the terminal sends no Shift+Ctrl keys, the keyboard test, and Copy to
// the terminal's clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_editor.h"
#include "ti85file/program_file.h"

namespace {

class CharactersEndToEnd : public TmuxEditor {
 protected:
  void write_program(const std::string& name, const std::string& text) {
    ASSERT_EQ(write_program_file(reinterpret_cast<const std::uint8_t*>(text.data()),
                                 dir + "/" + name, text.size()),
              WRITE_OK);
  }

  // The program's text (TI-85 codes) once a save has changed the file.
  std::string saved_text(const std::string& name, const std::string& before) {
    wait_for_change(name, before, 3);
    std::vector<std::uint8_t> file_buffer(PROGRAM_BUFFER_SIZE), text(PROGRAM_BUFFER_SIZE);
    std::size_t length = 0;
    if (read_program_file(dir + "/" + name, file_buffer.data(), text.data(), &length) != READ_OK)
      return "(not a program)";
    return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }
};

TEST_F(CharactersEndToEnd, ABracketedPasteSavesAsTheCalculatorsBytes) {
  write_program("PASTE.85P", "");
  const std::string before = read_file("PASTE.85P");
  start("PASTE.85P");
  ASSERT_TRUE(wait_for("PASTE.85P")) << screen();
  tmux("set-buffer -b chars 'X≤0:30°→A:1ᴇ3→B:A⁻¹→C'");
  tmux("paste-buffer -p -d -b chars -t e2e");  // -p: in brackets, as the editor asked
  ASSERT_TRUE(wait_for("X≤0:30°→A:1ᴇ3→B:A¹→C")) << screen();
  keys("M-v");
  EXPECT_EQ(saved_text("PASTE.85P", before),
            "X\x17"
            "0:30\x14\x1C"
            "A:1\x1B"
            "3\x1C"
            "B:A\x11\x1C"
            "C");
}

TEST_F(CharactersEndToEnd, APasteWithoutBracketsIsReadTheSameWay) {
  write_program("PLAIN.85P", "");
  const std::string before = read_file("PLAIN.85P");
  start("PLAIN.85P");
  ASSERT_TRUE(wait_for("PLAIN.85P")) << screen();
  // paste-buffer without -p: the text arrives as if typed, all in one go.
  tmux("set-buffer -b chars 'A⁻¹→B'");
  tmux("paste-buffer -d -b chars -t e2e");
  ASSERT_TRUE(wait_for("A¹→B")) << screen();
  keys("M-v");
  EXPECT_EQ(saved_text("PLAIN.85P", before),
            "A\x11\x1C"
            "B");
}

TEST_F(CharactersEndToEnd, ThePrefixKeyTypesACalculatorCharacterWithoutExtendedKeys) {
  write_program("PREFIX.85P", "");
  const std::string before = read_file("PREFIX.85P");
  extended_keys = "off";
  start("PREFIX.85P");
  ASSERT_TRUE(wait_for("PREFIX.85P")) << screen();
  // Such a terminal sends Shift+Ctrl+T as the byte of Ctrl+T: no tau.
  keys("-H 14");
  keys("C-k");
  ASSERT_TRUE(wait_for("Ctrl+K")) << screen();
  keys("t");
  keys("C-k");
  keys("A");  // a capital: Shift+Alt+A, the angle sign
  ASSERT_TRUE(wait_for("τ∠")) << screen();
  // Esc, then a key: Alt with it (Alt+V saves).
  keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  keys("v");
  EXPECT_EQ(saved_text("PREFIX.85P", before), "\xC8\x13");
}

// Esc out of habit, then a real Alt key: that key (Alt+X, Exit), not Shift
// with it (ẋ).
TEST_F(CharactersEndToEnd, EscThenARealAltKeyIsThatKey) {
  start("");
  keys("M-f");
  keys("n");  // New
  ASSERT_TRUE(wait_for(" Un-Named ")) << screen();
  keys("Escape");
  ASSERT_TRUE(wait_for("Alt+key")) << screen();
  keys("M-x");
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  EXPECT_EQ(screen().find("ẋ"), std::string::npos) << screen();
  keys("Enter");
  EXPECT_TRUE(wait_for("VORNAK-ENDED")) << screen();
}

TEST_F(CharactersEndToEnd, TheKeyboardTestShowsAKeysBytes) {
  start("");
  keys("M-h");
  ASSERT_TRUE(wait_for("Keyboard Test...")) << screen();
  keys("t");
  ASSERT_TRUE(wait_for("Press any key")) << screen();
  keys("F5");
  EXPECT_TRUE(wait_for("1B 5B 31 35 7E")) << screen();
  keys("C-S-a");
  EXPECT_TRUE(wait_for("Shift+Ctrl+A arrived as such")) << screen();
  keys("Escape");
  keys("Escape");
  EXPECT_TRUE(wait_for("Press any key", false)) << screen();
}

TEST_F(CharactersEndToEnd, CopyFillsTheTerminalsClipboard) {
  write_program("COPY.85P",
                "\xC4\x1C"
                "A\x11");  // π→A, inverse: one cell on the screen, ⁻¹ in the text form
  start("COPY.85P");
  ASSERT_TRUE(wait_for("π→A¹")) << screen();
  tmux("set -s set-clipboard on");
  keys("S-End");
  keys("C-IC");  // Ctrl+Ins: Edit, Copy
  std::string buffer;
  for (int i = 0; i < 300 && buffer != "π→A⁻¹"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    buffer = tmux("show-buffer");
  }
  EXPECT_EQ(buffer, "π→A⁻¹");
  // At start tmux, with set-clipboard external, left the clipboard query
  // unanswered: the first Copy says so, once.
  EXPECT_TRUE(wait_for("did not take the copied text")) << screen();
  keys("Enter");
  keys("C-IC");
  EXPECT_TRUE(wait_for("did not take the copied text", false)) << screen();
}

}  // namespace
