// What the rescue says on standard error, and names made safe for the
// terminal on the way.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/rescue.h"
#include "platform/io/printable_name.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/utf8.h"
#include "tests/app/editor_fixture.h"

namespace {

// A control character or a malformed sequence is written as \xHH for each of its bytes, and a
// backslash is doubled so that a real one cannot be taken for an escape. Well-formed UTF-8 passes,
// except for control characters: C2 9B decodes correctly but is still escaped.
TEST(PrintableName, ControlCharactersAndBrokenUtf8AreEscaped) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Some literals are split in two because a hex escape takes every hex digit that follows:
  // "\x9b2J" would read the 2 as part of the number.
  const Case cases[] = {
      {"PROG.85P", "PROG.85P"},
      {"π→θ.txt", "π→θ.txt"},                                    // UTF-8 stays
      {"ti\x1b]0;owned\x07tle", "ti\\x1B]0;owned\\x07tle"},       // OSC: retitles
      {"x\x1b[2Jy", "x\\x1B[2Jy"},                                 // clears the screen
      {"a\x9b" "2J", "a\\x9B2J"},                                  // an 8-bit CSI, not UTF-8
      {"a\xc2\x9b" "2J", "a\\xC2\\x9B2J"},                         // C1 CSI as UTF-8
      {"tab\tline\nend\x7f", "tab\\x09line\\x0Aend\\x7F"},
      {"back\\slash", "back\\\\slash"},                           // escapes stay readable
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                          // a surrogate
      {"\xe2\x82", "\\xE2\\x82"},                                   // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.name;
}

// Collects what print_rescue_notice writes to a stream. The rewind is needed between writing and
// reading, and closing the temporary file also removes it.
std::string notice_of(const std::vector<RescuedText>& texts) {
  std::FILE* stream = std::tmpfile();
  print_rescue_notice(texts, stream);
  std::rewind(stream);
  std::string out;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) out.append(buffer, n);
  std::fclose(stream);
  return out;
}

// An empty second name stands for a text that found no place. The escaping applies to both names
// in a line.
TEST(RescueNotice, SaysWhereEachTextWentWithNamesEscaped) {
  EXPECT_EQ(notice_of({{"/home/u/LOOP.85P", "/home/u/LOOP-rescued-a1b2c3.85P"},
                       {"Un-Named", "/tmp/Un-Named-rescued-Zz9Yy8"},
                       {"/w/\x1b[2J.TXT", "/w/\x1b[2J-rescued-qqqqqq.TXT"},
                       {"/gone/NOTES.TXT", ""}}),
            "vornak: unsaved text of /home/u/LOOP.85P kept in /home/u/LOOP-rescued-a1b2c3.85P\n"
            "vornak: unsaved text of Un-Named kept in /tmp/Un-Named-rescued-Zz9Yy8\n"
            "vornak: unsaved text of /w/\\x1B[2J.TXT kept in /w/\\x1B[2J-rescued-qqqqqq.TXT\n"
            "vornak: unsaved text of /gone/NOTES.TXT could not be kept anywhere\n");
}

TEST(RescuePlaces, BesideTheFileThenTheStateDirectoryThenTmp) {
  struct Case {
    const char* file;
    const char* state_home;
    const char* home;
    std::vector<std::string> directories;
    std::vector<bool> made;
  };
  const Case cases[] = {
      {"/w/P.85P", "/s", "/h", {"/w", "/s/vornak", "/tmp"}, {false, true, false}},
      {"/w/P.85P", nullptr, "/h", {"/w", "/h/.local/state/vornak", "/tmp"}, {false, true, false}},
      {"/w/P.85P", "relative", "/h", {"/w", "/h/.local/state/vornak", "/tmp"}, {false, true, false}},
      {"/P.85P", nullptr, nullptr, {"/", "/tmp"}, {false, false}},
  };
  for (const Case& c : cases) {
    const std::vector<RescuePlace> places = rescue_places(c.file, {nullptr, c.state_home, nullptr, c.home});
    ASSERT_EQ(places.size(), c.directories.size()) << c.file;
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].directory, c.directories[i]) << c.file << " " << i;
      EXPECT_EQ(places[i].make, c.made[i]) << c.file << " " << i;
    }
  }
}

using RescueOfWindows = EditorTest;

// Names of 241 to 255 bytes leave no room for the rescue's mark: the name is
// shortened, keeping its extension and whole characters, and the text is
// kept beside its file.
TEST_F(RescueOfWindows, LongNamesAreShortenedToFitBesideTheirFile) {
  std::string letters;
  for (int i = 0; i < 81; ++i) letters += "\u3042";  // あ, 3 bytes each
  const std::string text_name = letters + ".TXT";
  const std::string program_name = "P" + letters + ".85P";
  write_file(text_name, "old\n");
  const std::uint8_t program[] = {'1'};
  ASSERT_EQ(write_program_file(program, (dir / program_name).string(), 1), WRITE_OK);
  start({text_name, program_name});
  for (Window window : program_windows()) {
    send_message(window, MSG_SETFOCUS, 1);
    type("x");
  }

  const std::vector<RescuedText> rescued = rescue_unsaved_texts();
  ASSERT_EQ(rescued.size(), 2u);
  for (const RescuedText& text : rescued) {
    const std::filesystem::path path = text.path;
    ASSERT_FALSE(text.path.empty()) << text.window;
    EXPECT_EQ(path.parent_path(), dir);
    const std::string name = path.filename().string();
    EXPECT_LE(name.size(), std::size_t{NAME_MAX});
    EXPECT_EQ(name.substr(name.size() - 4),
              std::filesystem::path(text.window).extension().string());
    EXPECT_NE(name.find("-rescued-"), std::string::npos) << name;
    for (std::size_t at = 0; at < name.size();) {
      char32_t ch = 0;
      const std::size_t length = decode_utf8(name, at, ch);
      ASSERT_GT(length, 0u) << "a character cut in half at " << at;
      at += length;
    }
  }
  EXPECT_EQ(read_file(std::filesystem::path(rescued[0].path).filename().string()), "xold\n");
  EXPECT_EQ(program_text_of(rescued[1].path), "x1");
}

}  // namespace
