#include "ti85file/tokenizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ti85file/detokenizer.h"
#include "ti85file/program_file.h"
#include "ti85file/testing/token_items.h"
#include "ti85file/token_tables.h"
#include "ti85file/variable_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

std::string shown(const Bytes& bytes) {
  std::string out;
  char hex[4];
  for (const uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X ", b);
    out += hex;
  }
  return out;
}

// Exactly sized buffers, so that ASan catches a byte written past either.
Tokenized tokenized(const Bytes& text, Bytes* tokens, size_t capacity = 65536) {
  const Bytes input(text);
  tokens->assign(capacity, 0);
  const Tokenized result = tokenize(input, tokens->data(), capacity);
  tokens->resize(result.length);
  return result;
}

Bytes tokens_of(const std::string& text) {
  Bytes tokens;
  const Tokenized result = tokenized(bytes_of(text), &tokens);
  EXPECT_EQ(result.fault, ProgramMessage::NONE)
      << text << ": " << program_message(result.fault).text << " at " << result.line << ":"
      << result.column;
  return tokens;
}

std::string text_of(const Bytes& tokens) {
  std::vector<uint8_t> text(65536);
  const size_t length =
      detokenize(tokens.data(), tokens.data() + tokens.size(), text.data(), text.size());
  return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The calculator's own items, as real backups show them.
Bytes short_name(const std::string& text) {
  if (text == "x" || text == "y") return Bytes{0x32, 0x01, static_cast<uint8_t>(text[0])};
  return name(text);
}
Bytes lbl(const std::string& text) {
  return Bytes{0xE0} + bytes_of(text) + Bytes{0x00};
}
Bytes go_to(const std::string& text) {
  return Bytes{0xE1, 0x00, 0x00} + bytes_of(text) + Bytes{0x00};
}
Bytes conversion(const std::string& from, const std::string& to) {
  return Bytes{0x3E} + name(from) + short_name(to);
}
Bytes two_byte(uint8_t index) {
  return Bytes{0x3D, index};
}

// A link backup of a real TI-85 holds RND in the calculator's token form: its
// text tokenizes back to those very bytes.
TEST(Tokenizer, GivesTheRealBackupsBytes) {
  const Bytes file = read_file(std::string(VORNAK_SOURCE_DIR) + "/tests/ti85file/fixtures/RND.85g");
  std::vector<FileVariable> variables;
  ASSERT_EQ(read_file_variables(file, &variables), READ_OK);
  ASSERT_EQ(variables.size(), 1u);
  const std::span<const uint8_t> program = variables[0].data.subspan(2);
  ASSERT_EQ(program.size(), 255u);

  Bytes text(PROGRAM_BUFFER_SIZE);
  size_t length = 0;
  ASSERT_EQ(read_program_text(program, text.data(), &length), READ_OK);
  text.resize(length);

  Bytes tokens;
  const Tokenized result = tokenized(text, &tokens);
  ASSERT_EQ(result.fault, ProgramMessage::NONE)
      << program_message(result.fault).text << " at " << result.line << ":" << result.column;
  EXPECT_EQ(tokens, Bytes(program.begin(), program.end()))
      << "\nwanted " << shown(Bytes(program.begin(), program.end())) << "\n   got "
      << shown(tokens);
}

struct ItemCase {
  const char* text;
  Bytes tokens;
};

// Each kind of item, written as the calculator writes it.
TEST(Tokenizer, WritesEachKindOfItem) {
  const ItemCase cases[] = {
      {"", {}},
      // Names of every length; x and y, the graphing variables, with a length byte.
      {"A", name("A")},
      {"xp", name("xp")},
      {"NEG", name("NEG")},
      {"ABCD", name("ABCD")},
      {"ABCDE", name("ABCDE")},
      {"A1B2C3", name("A1B2C3")},
      {"Degrees", name("Degrees")},
      {"LONGNAME", name("LONGNAME")},
      {"x", {0x32, 0x01, 'x'}},
      {"y", {0x32, 0x01, 'y'}},
      {"z", name("z")},
      {"X", name("X")},
      {"t", name("t")},
      {"\xC1", name("\xC1")},          // θ
      {"\xC8", name("\xC8")},          // τ
      {"\x8A\xBB", name("\x8A\xBB")},  // Áα
      {"A B", name("A") + name("B")},
      {"x y", short_name("x") + short_name("y")},
      // Numbers.
      {"0", number("0")},
      {"3.25", number("3.25")},
      {".5", number(".5")},
      {"1\x1B"
       "3",
       number("1\x1B"
              "3")},
      {"1\x1B\x1A"
       "3",
       number("1\x1B\x1A"
              "3")},
      {"\x0F\x0A\x04", number("\x0F\x0A\x04")},  // bold FA, hexadecimal
      {"101\x01", number("101\x01")},
      {"2A", number("2") + name("A")},
      {"A 2", name("A") + number("2")},
      {"\x1A"
       "35",
       token(0xA1) + number("35")},
      // Strings, closed and empty.
      {"\"HI\"", string("HI")},
      {"\"\"", string("")},
      {"\"A B\"A", string("A B") + name("A")},
      {"\"sin \"", string("sin ")},
      // Labels and Gotos: the Goto's two bytes are the calculator's cache.
      {"Lbl TOP\xD6Goto TOP", lbl("TOP") + token(0x6F) + go_to("TOP")},
      {"If A:Goto B1:Disp 1", token(0xD8) + name("A") + token(0x6E) + go_to("B1") + token(0x6E) +
                                  token(0xE9) + number("1")},
      // Conversions.
      {" ft\x05m", conversion("ft", "m")},
      {"X ft\x05m\x1C"
       "M",
       name("X") + conversion("ft", "m") + token(0x0B) + name("M")},
      {"3 min\x05sec", number("3") + conversion("min", "sec")},
      {"A ft\x05"
       "Dec",
       name("A") + name("ft") + token(0x09)},
      {"D\x05"
       "Frac",
       name("D") + token(0x0A)},
      // Two-byte tokens against names, and the longest match.
      {"xMin", two_byte(0x04)},
      {"xMinA", name("xMinA")},
      {"k", two_byte(0x24)},
      {"e^x", token(0xA7) + short_name("x")},
      {"A==B", name("A") + token(0x50) + name("B")},
      {"A or B", name("A") + token(0x30) + name("B")},
      {"\xBE"
       "x",
       two_byte(0x1C)},  // Δx
      {"\xBE"
       "xy",
       name("\xBE"
            "xy")},
      // Menu( and Outpt( are their tokens and the token "(".
      {"Menu(1,\"A\",A", token(0x4C) + token(0x10) + number("1") + token(0x2F) + string("A") +
                             token(0x2F) + name("A")},
      {"Outpt(2,1,A", token(0xEB) + token(0x10) + number("2") + token(0x2F) + number("1") +
                          token(0x2F) + name("A")},
      {"FnOff \xD6"
       "ClDrw",
       token(0x91) + token(0x6F) + token(0x83)},
  };
  for (const ItemCase& c : cases) {
    EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text << "\nwanted " << shown(c.tokens);
  }
}

// Any character but the quote, the newline and 00 can stand in a string.
TEST(Tokenizer, StringsHoldEveryOtherCharacter) {
  std::string all;
  for (int c = 1; c < 256; ++c) {
    if (c != '"' && c != 0xD6) all += static_cast<char>(c);
  }
  EXPECT_EQ(tokens_of("Disp \"" + all + "\""), token(0xE9) + string(all));
}

TEST(Tokenizer, EveryTokensTextGivesTheToken) {
  for (const OneByteToken& one : ONE_BYTE_TOKENS) {
    if (one.byte == TOKEN_LABEL || one.byte == TOKEN_GOTO) continue;  // they take a name
    EXPECT_EQ(tokens_of(one.text), token(one.byte)) << one.text;
  }
  for (size_t i = 0; i < TWO_BYTE_TOKEN_COUNT; ++i) {
    EXPECT_EQ(tokens_of(TWO_BYTE_TOKENS[i]), two_byte(static_cast<uint8_t>(i)))
        << TWO_BYTE_TOKENS[i];
  }
}

struct RefusedCase {
  const char* text;
  ProgramMessage fault;
  size_t line, column;
  const char* subject;
};

// A text whose token form would read back differently, or that holds what
// has no token, gets no token form, and the place says where.
TEST(Tokenizer, RefusesWhatItCannotWriteFaithfully) {
  const RefusedCase cases[] = {
      {"A#B", ProgramMessage::NO_TOKEN, 1, 2, "#"},
      {"Disp 1\xD6"
       "2\x05"
       "Foo",
       ProgramMessage::NO_TOKEN, 2, 2,
       "\x05"
       "Foo"},
      {"Disp 1\xD6\xD6 ABCDEFGHI\x1C"
       "A",
       ProgramMessage::NAME_TOO_LONG, 3, 2, "ABCDEFGHI"},
      {"Lbl NINELETTR", ProgramMessage::NAME_TOO_LONG, 1, 5, "NINELETTR"},
      {"A  B", ProgramMessage::SPACE_NOT_KEPT, 1, 3, ""},
      {"2 A", ProgramMessage::SPACE_NOT_KEPT, 1, 2, ""},
      {"Disp A ", ProgramMessage::SPACE_NOT_KEPT, 1, 7, ""},
      {"Lbl A \xD6Goto A", ProgramMessage::SPACE_NOT_KEPT, 1, 6, ""},
      {"Goto  A", ProgramMessage::SPACE_NOT_KEPT, 1, 6, ""},
      {"sin(A)", ProgramMessage::SPACE_ADDED, 1, 4, ""},
      {"3ft\x05m", ProgramMessage::SPACE_ADDED, 1, 2, ""},
      {"Disp \"HI\xD6"
       "A",
       ProgramMessage::STRING_NOT_CLOSED, 1, 9, ""},
      {"Disp \"HI", ProgramMessage::STRING_NOT_CLOSED, 1, 9, ""},
  };
  for (const RefusedCase& c : cases) {
    Bytes tokens;
    const Bytes text = bytes_of(c.text);
    const Tokenized result = tokenized(text, &tokens);
    EXPECT_EQ(result.fault, c.fault) << c.text;
    EXPECT_EQ(result.line, c.line) << c.text;
    EXPECT_EQ(result.column, c.column) << c.text;
    EXPECT_EQ(result.length, 0u) << c.text;
    EXPECT_EQ(std::string(text.begin() + static_cast<std::ptrdiff_t>(result.subject_start),
                          text.begin() + static_cast<std::ptrdiff_t>(result.subject_start +
                                                                     result.subject_length)),
              c.subject)
        << c.text;
  }
  // A zero byte is no character of a program.
  Bytes tokens;
  EXPECT_EQ(tokenized(Bytes{'A', 0x00}, &tokens).fault, ProgramMessage::NO_TOKEN);
  EXPECT_EQ(tokenized(Bytes{'"', 'A', 0x00, '"'}, &tokens).fault, ProgramMessage::NO_TOKEN);
}

// The output is never written past its end; a token form that does not fit
// is refused, while the counting form tells its full length.
TEST(Tokenizer, StaysInsideItsOutput) {
  const Bytes text = bytes_of("Disp \"HELLO\",123");
  const size_t whole = tokens_of("Disp \"HELLO\",123").size();
  ASSERT_EQ(token_form_length(text), whole);
  for (size_t capacity = 0; capacity < whole; ++capacity) {
    Bytes tokens;
    EXPECT_EQ(tokenized(text, &tokens, capacity).fault, ProgramMessage::TOKEN_FORM_TOO_BIG)
        << capacity;
  }
  Bytes tokens;
  EXPECT_EQ(tokenized(text, &tokens, whole).fault, ProgramMessage::NONE);
  EXPECT_FALSE(token_form_length(bytes_of("A#")).has_value());
  // Spaces the calculator does not keep and an open string still count.
  EXPECT_EQ(token_form_length(bytes_of("Disp  \"HI")), 1u + 4u);
}

// Random programs of the calculator's own items go through the detokenizer
// and back unchanged.
class RandomPrograms {
 public:
  explicit RandomPrograms(unsigned seed) : random_(seed) {
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<uint8_t>(c);
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x8A && c <= 0xB5) ||
          (c >= 0xBB && c <= 0xCC && c != 0xC4)) {
        name_starts_.push_back(code);
      }
      if (c != 0 && c != '"' && c != 0xD6) string_characters_.push_back(code);
    }
  }

  Bytes program() {
    Bytes program;
    Bytes previous;
    const int count = pick(0, 40);
    for (int i = 0; i < count; ++i) {
      Bytes next = item();
      if (!may_follow(previous, next)) continue;
      program = program + next;
      previous = next;
    }
    return program;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename T>
  const T& any(const std::vector<T>& from) {
    return from[static_cast<size_t>(pick(0, static_cast<int>(from.size()) - 1))];
  }

  // A name the calculator can have: none that reads as a command, on its
  // own or before a character no name holds ("sin" of "sin ", "e" of "e^").
  std::string name_text() {
    for (;;) {
      std::string text(1, static_cast<char>(any(name_starts_)));
      const int length = pick(1, 8);
      while (static_cast<int>(text.size()) < length) {
        text += pick(0, 3) == 0 ? static_cast<char>('0' + pick(0, 9))
                                : static_cast<char>(any(name_starts_));
      }
      if (!reads_as_command(text)) return text;
    }
  }

  static bool reads_as_command(const std::string& text) {
    auto is_name_character = [](uint8_t c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
             (c >= 0x8A && c <= 0xB5) || (c >= 0xBB && c <= 0xCC && c != 0xC4);
    };
    auto clashes = [&](std::string command) {
      if (!command.empty() && command[0] == ' ') command.erase(0, 1);
      if (command.compare(0, text.size(), text) != 0) return false;
      return command.size() == text.size() ||
             !is_name_character(static_cast<uint8_t>(command[text.size()]));
    };
    for (const OneByteToken& one : ONE_BYTE_TOKENS) {
      if (clashes(one.text)) return true;
    }
    for (const char* two : TWO_BYTE_TOKENS) {
      if (clashes(two)) return true;
    }
    return false;
  }

  std::string digits() {
    std::string text;
    const int count = pick(1, 4);
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(0, 9));
    return text;
  }

  Bytes item() {
    switch (pick(0, 11)) {
      case 0:
        return short_name(name_text());
      case 1:
        return short_name(pick(0, 1) == 0 ? "x" : "y");
      case 2: {
        std::string text = digits();
        if (pick(0, 2) == 0) text += "." + digits();
        if (pick(0, 3) == 0) text += std::string("\x1B") + (pick(0, 1) ? "\x1A" : "") + digits();
        return number(text);
      }
      case 3: {
        std::string text;
        const int length = pick(0, 12);
        for (int i = 0; i < length; ++i) text += static_cast<char>(any(string_characters_));
        return string(text);
      }
      case 4:
        return two_byte(static_cast<uint8_t>(pick(0, TWO_BYTE_TOKEN_COUNT - 1)));
      case 5:
        return (pick(0, 1) ? lbl(name_text()) : go_to(name_text())) + token(0x6F);
      case 6: {
        static const std::vector<std::string> units = {"ft", "m",   "in", "km",  "mi",  "kg",
                                                       "lb", "gal", "l",  "min", "sec", "hr"};
        return conversion(any(units), any(units));
      }
      case 7:
        return token(0x6F);
      default: {
        const OneByteToken& one = ONE_BYTE_TOKENS[static_cast<size_t>(
            pick(0, static_cast<int>(ONE_BYTE_TOKEN_COUNT) - 1))];
        if (one.byte == TOKEN_LABEL || one.byte == TOKEN_GOTO) return token(0x6F);
        return token(one.byte);
      }
    }
  }

  // What the calculator never writes in a row: two numbers (it reads one),
  // and two tokens whose texts together spell a longer one ("=" "=" is "==",
  // the constant e and "^" is "e^").
  static bool may_follow(const Bytes& previous, const Bytes& next) {
    if (previous.empty()) return true;
    if (previous[0] == TOKEN_NUMBER && next[0] == TOKEN_NUMBER) return false;
    const std::string first = token_text(previous), second = token_text(next);
    if (first.empty() || second.empty()) return true;
    const std::string both = first + second;
    auto spells_longer = [&](const char* text) {
      const std::string command = text;
      return command.size() > first.size() && both.compare(0, command.size(), command) == 0;
    };
    for (const OneByteToken& one : ONE_BYTE_TOKENS) {
      if (spells_longer(one.text)) return false;
    }
    for (const char* two : TWO_BYTE_TOKENS) {
      if (spells_longer(two)) return false;
    }
    return true;
  }

  // The text of a lone token item (one- or two-byte), else "".
  static std::string token_text(const Bytes& item) {
    if (item.size() == 2 && item[0] == TOKEN_TWO_BYTE_PREFIX) return TWO_BYTE_TOKENS[item[1]];
    if (item.size() != 1) return "";
    for (const OneByteToken& one : ONE_BYTE_TOKENS) {
      if (one.byte == item[0]) return one.text;
    }
    return "";
  }

  std::mt19937 random_;
  std::vector<uint8_t> name_starts_;
  std::vector<uint8_t> string_characters_;
};

TEST(Tokenizer, RandomCalculatorProgramsComeBackUnchanged) {
  RandomPrograms programs(26);
  for (int round = 0; round < 3000; ++round) {
    const Bytes program = programs.program();
    const std::string text = text_of(program);
    Bytes tokens;
    const Tokenized result = tokenized(bytes_of(text), &tokens);
    ASSERT_EQ(result.fault, ProgramMessage::NONE)
        << shown(program) << "\n"
        << text << "\n"
        << program_message(result.fault).text << " at " << result.line << ":" << result.column;
    ASSERT_EQ(tokens, program) << text << "\nwanted " << shown(program) << "\n   got "
                               << shown(tokens);
  }
}

}  // namespace
