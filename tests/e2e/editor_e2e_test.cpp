// The real editor in a real terminal: files from the command line, keys as a
// terminal sends them, saving, leaving, and the terminal given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "charset/code_swap.h"
#include "charset/display_map.h"
#include "tests/e2e/tmux_editor.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// What the screen shows for a text in screen codes.
std::string shown(const std::vector<std::uint8_t>& screen_codes) {
  std::string out;
  for (std::uint8_t code : screen_codes) out += utf8(display_char(code));
  return out;
}

std::u32string decode_utf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
    out += c;
    i += 1 + extra;
  }
  return out;
}

// The screen as rows of characters, so that columns count cells.
std::vector<std::u32string> screen_rows(const std::string& screen) {
  std::vector<std::u32string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(decode_utf8(screen.substr(start, end - start)));
  }
  return rows;
}

std::string program_text(const std::string& image) {
  std::vector<std::uint8_t> text(PROGRAM_BUFFER_SIZE);
  std::size_t length = 0;
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(image.data()),
                                      image.size());
  if (read_program_image(bytes, text.data(), &length) != READ_OK) return "(not a program)";
  return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

class EditorEndToEnd : public TmuxEditor {
 protected:
  // `stty -a` of a fresh pane of the same server: the settings the editor's
  // pane had before the editor took it.
  std::string fresh_terminal_settings() {
    tmux("new-window -d -t e2e 'stty -a > " + dir + "/baseline.txt; sleep 600'");
    return wait_for_file(
        "baseline.txt",
        [](const std::string& settings) { return settings.find("echo") != std::string::npos; }, 3);
  }

  // The left terminal is as it was: the same line settings as a fresh pane,
  // the normal screen, a visible cursor, no mouse reports, normal keypad.
  void expect_terminal_restored() {
    ASSERT_TRUE(wait_for("VORNAK-ENDED")) << screen();
    std::string after = read_file("after.txt");
    std::vector<std::string> words;
    std::istringstream in(after);
    for (std::string word; in >> word;) words.push_back(word);
    for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost", "ixon"}) {
      EXPECT_NE(std::find(words.begin(), words.end(), flag), words.end()) << flag << " is off:\n"
                                                                          << after;
    }
    EXPECT_EQ(after, fresh_terminal_settings());
    EXPECT_EQ(pane_flags(), "alternate 0 cursor 1 mouse 000 keypad 00 insert 0\n");
  }

  // The terminal goes away under an editor holding one changed program, one
  // changed new text and one unchanged program.
  void expect_rescue_on(int signal_number) {
    copy_example("LOOP.85P", "LOOP.85P");
    copy_example("GREEK.85P", "GREEK.85P");
    const std::string loop = read_file("LOOP.85P");
    const std::string greek = read_file("GREEK.85P");
    start("GREEK.85P LOOP.85P 2> stderr.txt");
    ASSERT_TRUE(wait_for(" LOOP.85P ")) << screen();
    literal("Hello");
    ASSERT_TRUE(wait_for("HelloClLCD")) << screen();
    keys("M-f");
    keys("n");  // New
    ASSERT_TRUE(wait_for(" Un-Named ")) << screen();
    literal("Draft");
    ASSERT_TRUE(wait_for("Draft")) << screen();

    pid_t pid = editor_pid();
    ASSERT_GT(pid, 0);
    std::string command;
    std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> command;
    ASSERT_EQ(command, "vornak");
    ASSERT_EQ(::kill(pid, signal_number), 0);
    expect_terminal_restored();

    std::vector<std::string> rescued;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      if (name.find("-rescued-") != std::string::npos) rescued.push_back(name);
    }
    std::sort(rescued.begin(), rescued.end());
    ASSERT_EQ(rescued.size(), 2u) << testing::PrintToString(rescued);
    // NAME-rescued-XXXXXX.EXT beside the file; "Un-Named" in the working directory.
    EXPECT_EQ(rescued[0].substr(0, 13), "LOOP-rescued-");
    EXPECT_EQ(rescued[0].size(), 13u + 6 + 4);
    EXPECT_EQ(rescued[0].substr(19), ".85P");
    EXPECT_EQ(rescued[1].substr(0, 17), "Un-Named-rescued-");
    EXPECT_EQ(rescued[1].size(), 17u + 6);

    std::string rescued_program = program_text(read_file(rescued[0]));
    EXPECT_EQ(rescued_program, "Hello" + program_text(loop));
    EXPECT_NE(read_file(rescued[1]).find("Draft"), std::string::npos);
    // The files themselves are untouched.
    EXPECT_EQ(read_file("LOOP.85P"), loop);
    EXPECT_EQ(read_file("GREEK.85P"), greek);

    std::string errors = read_file("stderr.txt");
    for (const std::string& name : rescued) {
      EXPECT_NE(errors.find(name), std::string::npos) << errors;
    }
  }
};

TEST_F(EditorEndToEnd, AWildcardOpensEveryExampleCascaded) {
  fs::create_directories(dir + "/examples");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(VORNAK_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".85P") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 3u);
  ASSERT_LE(names.size(), 9u);  // one cascade, no window back at row 2
  for (const std::string& name : names) copy_example(name, "examples/" + name);

  start("'examples/*.85P'");
  ASSERT_TRUE(wait_for(" " + names.back() + " ")) << screen();
  auto rows = screen_rows(screen());
  // Window k (from 0) has its top edge at row 2(k+1), column 4k+2, and is 40
  // columns wide; the next one starts two rows lower, so every top edge shows.
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::size_t row = 2 * (k + 1), col = 4 * k + 2;
    ASSERT_LT(row + 9, rows.size());
    ASSERT_GT(rows[row].size(), col + 39) << screen();
    std::u32string edge = rows[row].substr(col, 40);
    bool last = k + 1 == names.size();
    // The last one opened has the focus: a double frame.
    EXPECT_EQ(edge.front(), last ? U'╔' : U'┌') << names[k] << "\n" << screen();
    EXPECT_EQ(edge.back(), last ? U'╗' : U'┐') << names[k] << "\n" << screen();
    EXPECT_NE(edge.find(decode_utf8(" " + names[k] + " ")), std::u32string::npos)
        << names[k] << "\n"
        << screen();
    if (last) {
      EXPECT_EQ(rows[row + 9][col], U'╚') << screen();
      EXPECT_EQ(rows[row + 9][col + 39], U'╝') << screen();
    }
  }
}

struct CalculatorKey {
  const char* tmux_name;
  std::uint8_t screen_code;
};

// tmux turns C-S-i and C-S-m into Shift+Tab and Shift+Enter, dropping Ctrl;
// Shift+Ctrl with Tab and Enter, the same keys on a PC keyboard, get through.
const std::vector<CalculatorKey> SHIFT_CTRL_LINE = {
    {"C-S-a", 0xED},  {"C-S-b", 0xEE},   {"C-S-d", 0xEF}, {"C-S-e", 0xFE},      {"C-S-g", 0xBD},
    {"C-S-h", 0xC1},  {"C-S-Tab", 0xF4}, {"C-S-l", 0xC2}, {"C-S-Enter", 0xF1},  {"C-S-p", 0xF2},
    {"C-S-r", 0xC5},  {"C-S-s", 0xC7},   {"C-S-t", 0xF3}, {"C-S-BSpace", 0xC1}, {"C-S-F1", 0xBE},
    {"C-S-F2", 0xC6}, {"C-S-F3", 0xCA},
};
const std::vector<CalculatorKey> SHIFT_ALT_LINE = {
    {"M-S-a", 0x13}, {"M-S-c", 0x05}, {"M-S-d", 0x14}, {"M-S-e", 0x1B}, {"M-S-g", 0xFB},
    {"M-S-i", 0xF8}, {"M-S-l", 0x17}, {"M-S-p", 0xF6}, {"M-S-q", 0xF7}, {"M-S-r", 0x15},
    {"M-S-t", 0x16}, {"M-S-x", 0xCB}, {"M-S-y", 0xF5}, {"M-S-0", 0x1D}, {"M-S-2", 0xF9},
    {"M-S-3", 0xD5}, {"M-S-=", 0xFA}, {"M-S-,", 0x17}, {"M-S-.", 0xFB},
};
// Shift+Alt with F1 to F10, F2 and F4 alone, and what a terminal without
// modifier reports sends for Shift+Alt with 0 2 3 = , . : Alt with the
// shifted symbol of a US keyboard.
const std::vector<CalculatorKey> FUNCTION_KEY_LINE = {
    {"M-S-F1", 0xD6}, {"M-S-F2", 0x0B}, {"M-S-F3", 0x0C}, {"M-S-F4", 0x7F}, {"M-S-F5", 0x0E},
    {"M-S-F6", 0x0F}, {"M-S-F7", 0x01}, {"M-S-F8", 0x02}, {"M-S-F9", 0x03}, {"M-S-F10", 0x04},
    {"F2", 0xFD},     {"F4", 0xFC},     {"'M-)'", 0x1D},  {"M-@", 0xF9},    {"'M-#'", 0xD5},
    {"M-+", 0xFA},    {"'M-<'", 0x17},  {"'M->'", 0xFB},
};

std::vector<std::uint8_t> codes_of(const std::vector<CalculatorKey>& line) {
  std::vector<std::uint8_t> codes;
  for (const CalculatorKey& key : line) codes.push_back(key.screen_code);
  return codes;
}

TEST_F(EditorEndToEnd, CalculatorKeysAreSavedAsTheirTi85Codes) {
  const std::string start_text = "Disp 1";
  ASSERT_EQ(write_program_file(reinterpret_cast<const std::uint8_t*>(start_text.data()),
                               dir + "/KEYS.85P", start_text.size()),
            WRITE_OK);
  const std::string original = read_file("KEYS.85P");
  const std::vector<std::vector<CalculatorKey>> lines = {SHIFT_CTRL_LINE, SHIFT_ALT_LINE,
                                                         FUNCTION_KEY_LINE};
  start("KEYS.85P");
  ASSERT_TRUE(wait_for(start_text)) << screen();
  keys("C-End");
  for (const auto& line : lines) {
    keys("Enter");
    for (const CalculatorKey& key : line) keys(key.tmux_name);
    EXPECT_TRUE(wait_for(shown(codes_of(line)))) << screen();
  }

  keys("M-v");
  wait_for_change("KEYS.85P", original, 3);
  std::string expected = start_text;
  for (const auto& line : lines) {
    expected += static_cast<char>(TI_NEWLINE);
    for (std::uint8_t code : codes_of(line)) expected += static_cast<char>(swap_code(code));
  }
  EXPECT_EQ(program_text(read_file("KEYS.85P")), expected);

  keys("M-x");
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  keys("Enter");  // Yes has the focus; the text is saved, so nothing more is asked
  ASSERT_TRUE(wait_for("VORNAK-ENDED")) << screen();

  // Opened again, the program shows the same characters, line for line.
  tmux("kill-server");
  start("KEYS.85P");
  ASSERT_TRUE(wait_for(shown(codes_of(FUNCTION_KEY_LINE)))) << screen();
  std::string now = screen();
  std::size_t at = now.find(start_text);
  for (const auto& line : lines) {
    std::size_t next = now.find(shown(codes_of(line)), at);
    EXPECT_NE(next, std::string::npos) << now;
    at = next;
  }
}

// Save As under a name the calculator cannot use says why and which
// characters it takes; the save dialog comes back, and the name typed there
// is saved, as the program's name too.
TEST_F(EditorEndToEnd, ARefusedProgramNameSaysWhichCharactersItTakes) {
  start("");
  keys("M-f n");
  literal("Disp 1");
  keys("M-f a");
  ASSERT_TRUE(wait_for("Save As")) << screen();
  literal("MY PROG");
  keys("Enter");
  ASSERT_TRUE(wait_for("Bad Program Name")) << screen();
  EXPECT_TRUE(wait_for("(a letter, then letters or digits: A-Z, a-z, 0-9)")) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("MY PROG.85P")) << screen();
  EXPECT_TRUE(wait_for("Save As")) << screen();
  literal("MYPROG");
  keys("Enter");
  ASSERT_TRUE(wait_for(" MYPROG.85P ")) << screen();
  EXPECT_FALSE(fs::exists(dir + "/MY PROG.85P"));
  const std::string saved = read_file("MYPROG.85P");
  ASSERT_GT(saved.size(), 67u);
  EXPECT_EQ(saved.substr(60, 7), "\x06MYPROG");
  EXPECT_EQ(program_text(saved), "Disp 1");
}

TEST_F(EditorEndToEnd, ExitYesGivesTheTerminalBack) {
  start("");
  // While it runs the keypad is in the mode of tmux's smkx.
  EXPECT_NE(pane_flags().find(" keypad 11 "), std::string::npos) << pane_flags();
  keys("M-x");
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  keys("Enter");
  expect_terminal_restored();
  // The save-on-exit box was left alone: no configuration was written.
  EXPECT_FALSE(fs::exists(dir + "/home/.config/vornak/VORNAK.cfg"));
}

TEST_F(EditorEndToEnd, ExitNoKeepsTheEditorRunning) {
  copy_example("LOOP.85P", "LOOP.85P");
  start("LOOP.85P");
  keys("M-x");
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  keys("Tab Enter");  // No
  ASSERT_TRUE(wait_for("Exit VORNAK?", false)) << screen();
  EXPECT_NE(screen().find(" LOOP.85P "), std::string::npos) << screen();
  keys("M-x");
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("VORNAK-ENDED")) << screen();
}

TEST_F(EditorEndToEnd, HangupKeepsChangedTextsBesideTheirFiles) {
  expect_rescue_on(SIGHUP);
}

TEST_F(EditorEndToEnd, TermKeepsChangedTextsBesideTheirFiles) {
  expect_rescue_on(SIGTERM);
}

}  // namespace
