#include "text_conversion/text_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes every_code() {
  Bytes text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<uint8_t>(c));
  return text;
}

std::string to_utf8(const std::string& ti85) {
  return program_text_to_utf8(reinterpret_cast<const uint8_t*>(ti85.data()), ti85.size());
}

TEST(TextForm, CalculatorCharacters) {
  struct Case {
    std::string ti85;
    std::string utf8;
  };
  const Case cases[] = {
      {"", "\n"},
      {"A\xD6"
       "B",
       "A\nB\n"},
      {"3\x1C"
       "A",
       "3→A\n"},
      {"\xC4\x12", "π²\n"},
      {"x\x11", "x⁻¹\n"},
      {"\x1A\x11", "⁻⁻¹\n"},  // negation and inverse
      {"\xBB\xBC\xC1", "αβθ\n"},
      {"\x05"
       "Dec",
       "▸Dec\n"},
      {"a\\b", "a\\\\b\n"},
      {std::string("\x00", 1), "\\x{00}\n"},
      {"\xD3\xD4", "\\x{D3}\\x{D4}\n"},  // unit variants that look like ² and °
      {"\xFA\x1E", "\\x{FA}↑\n"},        // the PC arrow kept at FA's screen code
      {"\xF0\xFF", "≡\\x{FF}\n"},
      // The block cursor; the lower-case ALPHA cursor has no character of its
      // own (the screen shows the PC block there, which earlier versions wrote
      // for the block cursor and which still reads as it).
      {"\xD8\xDB", "▮\\x{DB}\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_utf8(c.ti85), c.utf8);
    const PackedText packed = utf8_to_program_text(c.utf8);
    EXPECT_EQ(packed.error, "");
    EXPECT_EQ(std::string(packed.text.begin(), packed.text.end()), c.ti85) << c.utf8;
  }
}

TEST(TextForm, EveryCodeSurvivesTheRoundTrip) {
  const Bytes codes = every_code();
  const std::string utf8 = program_text_to_utf8(codes.data(), codes.size());
  const PackedText packed = utf8_to_program_text(utf8);
  ASSERT_EQ(packed.error, "");
  EXPECT_EQ(packed.text, codes);
}

TEST(TextForm, PackingAcceptsOtherLineEnds) {
  EXPECT_EQ(utf8_to_program_text("A\r\nB\r\n").text, (Bytes{'A', 0xD6, 'B'}));
  EXPECT_EQ(utf8_to_program_text("\xEF\xBB\xBF"
                                 "A")
                .text,
            (Bytes{'A'}));
  EXPECT_EQ(utf8_to_program_text("A\n\n").text, (Bytes{'A', 0xD6}));
  EXPECT_EQ(utf8_to_program_text("\\x{d6}").text, (Bytes{0xD6}));
  EXPECT_EQ(utf8_to_program_text("x\u0304 ȳ y\u0304 ẋ").text,
            (Bytes{0xCB, ' ', 0xCC, ' ', 0xCC, ' ', 0xCB}));
}

TEST(TextForm, RefusedTextsName) {
  struct Case {
    std::string utf8;
    std::string error;
  };
  const Case cases[] = {
      {"A€", "line 1, column 2: character U+20AC has no TI-85 code"},
      {"AB\nπ\tC", "line 2, column 2: character U+0009 has no TI-85 code"},
      {"\\n", "line 1, column 1: a backslash starts \\x{HH} or \\\\"},
      {"x\\x{4}", "line 1, column 2: a backslash starts \\x{HH} or \\\\"},
      {"x\\x{GG}", "line 1, column 2: a backslash starts \\x{HH} or \\\\"},
      {"ok\n\xC3", "line 2, column 1: not UTF-8"},
      {"\xED\xA0\x80", "line 1, column 1: not UTF-8"},  // a surrogate
      {"\xC0\xAF", "line 1, column 1: not UTF-8"},      // overlong
      {"\xEF\xBF\xBD", "line 1, column 1: character U+FFFD has no TI-85 code"},
      {"a\rb", "line 1, column 2: character U+000D has no TI-85 code"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_program_text(c.utf8).error, c.error) << c.utf8;
}

TEST(Examples, EveryExampleReads) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VORNAK_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".85P") continue;
    Bytes file_buffer(PROGRAM_BUFFER_SIZE, 0);
    Bytes text(PROGRAM_BUFFER_SIZE, 0);
    size_t length = 0;
    EXPECT_EQ(read_program_file(entry.path().string(), file_buffer.data(), text.data(), &length),
              READ_OK)
        << entry.path();
    EXPECT_GT(length, 0u) << entry.path();
    ++count;
  }
  EXPECT_GE(count, 4);
}

}  // namespace
