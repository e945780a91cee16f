// Writes the example programs of examples/ into a directory:
//   example_programs DIR
// Text-form programs come from UTF-8 texts as `vornak --pack` reads them;
// token-form programs are built from their token bytes. A fixed date keeps the
// files the same from run to run.
#include <cstdio>
#include <string>
#include <vector>

#include "text_conversion/text_conversion.h"
#include "ti85file/byte_reader.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_file.h"
#include "ti85file/testing/token_items.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A function rather than a constant because it is passed uncalled wherever a file clock is
// expected.
FileDate example_date() {
  return {1995, 3, 7, 14, 5, 0};
}

struct TextExample {
  const char* file;
  const char* text;
};

// ¹ is the calculator's superscript −1, ˣ√ its xth root.
constexpr TextExample TEXT_EXAMPLES[] = {
    {"QUADRAT.85P",
     "ClLCD\n"
     "Disp \"A*X²+B*X+C=0\"\n"
     "Prompt A,B,C\n"
     "B²-4A*C→D\n"
     "If D<0\n"
     "Then\n"
     "Disp \"COMPLEX ROOTS\"\n"
     "Else\n"
     "(⁻B+√D)/(2A)→R\n"
     "(⁻B-√D)/(2A)→S\n"
     "Disp R,S\n"
     "End\n"},
    {"GREEK.85P",
     "Disp \"αβγΔδεθλμπρΣστϕΩ\"\n"
     "2π→τ\n"
     "Disp τ\n"
     "Disp \"x₀ x₁ x₂ … x₉\"\n"
     "Disp \"Á é ñ Ü ç ¿¡\"\n"
     "Disp \"x̄ ȳ\"\n"},
    {"ANGLES.85P",
     "Degree\n"
     "(2∠45)→Z\n"
     "Disp Z\n"
     "30°→A\n"
     "sin A→S\n"
     "Disp \"3ˣ√8=\",3ˣ√8\n"
     "Disp 1ᴇ3,2ʳ\n"
     "If S≠0.5 and A≥0\n"
     "Disp \"≤≠≥\"\n"},
    {"MATRIX.85P",
     "[[1,2][3,4]]→M\n"
     "Disp Mᵀ\n"
     "Disp M¹\n"
     "det M→D\n"
     "Disp D▸Frac\n"
     "{1,2,3}→L\n"
     "Disp sum L\n"},
};

// Adds nothing between the items, so separators must be passed as items themselves. A braced
// {COMMA} is a vector holding the one byte 0x2F, not 47 zeros, because vector prefers its
// initializer-list constructor.
Bytes join(std::initializer_list<Bytes> items) {
  Bytes all;
  for (const Bytes& item : items) all.insert(all.end(), item.begin(), item.end());
  return all;
}

// These must agree with the one-byte token list, where 0x2F is "," and 0x10 and 0x11 are the
// parentheses.
constexpr uint8_t NEWLINE = 0x6F, COMMA = 0x2F, STORE = 0x0B, OPEN = 0x10, CLOSE = 0x11;

// The tokens are the bare program body; token_image adds the lengths and the rest of the file
// around them.
struct TokenExample {
  const char* file;
  Bytes tokens;
};

// Joins program lines with the newline token.
Bytes lines(std::initializer_list<Bytes> program_lines) {
  Bytes all;
  for (const Bytes& line : program_lines) {
    // The newline goes between lines and not after the last one. The test looks at the bytes so
    // far, so empty lines at the start leave no newline, while an empty line in the middle gives
    // two in a row.
    if (!all.empty()) all.push_back(NEWLINE);
    all.insert(all.end(), line.begin(), line.end());
  }
  return all;
}

// clang-format off
std::vector<TokenExample> token_examples() {
  // In sequences such as {STORE, 0x3D, 0x04}, 0x3D is the prefix and 0x04 the index into the
  // two-byte list, here "xMin". The trailing comments show the line each row stands for and need
  // updating with it.
  return {
      {"LOOP.85P", lines({
          {0xEC},                                                                 // ClLCD
          join({{0xDD, OPEN}, name("I"), {COMMA}, number("1"), {COMMA}, number("10"), {CLOSE}}),
          join({{0xE9}, name("I"), {0x4A}}),                                      // Disp I²
          {0xDE},                                                                 // End
          label(0xE0, "TOP"),                                                     // Lbl TOP
          join({{0xE6}, string("N="), {COMMA}, name("N")}),                       // Input "N=",N
          join({{0xD8}, name("N"), {0x53}, number("0")}),                         // If N≤0
          label(0xE1, "TOP"),                                                     // Goto TOP
          join({name("N"), {0x46, STORE}, name("F")}),                            // N!→F
          join({{0xE9}, string("N!="), {COMMA}, name("F")}),                      // Disp "N!=",F
      })},
      {"UNITS.85P", lines({
          join({{0xE7}, name("X")}),                                              // Prompt X
          join({name("X"), {0x3E}, name("ft"), name("m"), {STORE}, name("M")}),   // X ft▸m→M
          join({{0xE9}, name("M")}),                                              // Disp M
          join({{0xA1}, number("10"), {STORE, 0x3D, 0x04}}),                      // ⁻10→xMin
          join({number("10"), {STORE, 0x3D, 0x05}}),                              // 10→xMax
          join({{0x8F, 0xAA}, name("x")}),                                        // DrawF sin x
          join({{0x3D, 0x22, 0x70}, number("2"), {STORE}, name("T")}),            // δ*2→T
          join({{0x42, 0x70}, name("r"), {0x4A, STORE}, name("AREA")}),           // π*r²→AREA
      })},
  };
}
// clang-format on

// A token-form image: like a text-form one, but the program length counts the
// tokens alone and there is no form byte.
Bytes token_image(const std::string& file, const Bytes& tokens) {
  // Starts from the image of an empty text-form program to reuse its signature, comment and entry
  // head, then replaces the data section.
  Bytes image(MAX_IMAGE_LENGTH);
  image.resize(build_program_image(nullptr, file, 0, image.data(), image.size(), example_date));
  const std::string_view program = program_name_of(file);
  const size_t n = program.size();
  // Copies the entry up to and including the program length: 8 fixed bytes, the name and 2 more.
  // Stopping there leaves out the form byte.
  Bytes data(image.begin() + DATA_SECTION_OFFSET,
             image.begin() + DATA_SECTION_OFFSET + 10 + static_cast<std::ptrdiff_t>(n));
  // The variable's data is the 2-byte program length plus the tokens, so 50 tokens give 52 here
  // and 50 in the inner field. The counts must fit in 16 bits.
  const uint16_t variable_length = static_cast<uint16_t>(tokens.size() + 2);
  // The variable length is stored twice, before and after the name. With a four-letter name the
  // fields sit at 2 and 10, the token count at 12, and the tokens begin at 14.
  write_le16(&data[2], variable_length);
  write_le16(&data[6 + n], variable_length);
  write_le16(&data[8 + n], static_cast<uint16_t>(tokens.size()));
  data.insert(data.end(), tokens.begin(), tokens.end());
  // Cuts off the old data section and its checksum but keeps everything in front of them.
  image.resize(DATA_SECTION_OFFSET);
  write_le16(&image[DATA_LENGTH_OFFSET], static_cast<uint16_t>(data.size()));
  image.insert(image.end(), data.begin(), data.end());
  image.resize(image.size() + 2);
  // The checksum covers the data section alone, so it can be taken only after the lengths are
  // patched and the tokens appended.
  write_le16(&image[image.size() - 2], checksum16(data.data(), data.size()));
  return image;
}

// Reads the finished file back through the program reader, so an example that was written but
// cannot be loaded counts as a failure. The text and length are required outputs that are not
// looked at.
bool check_readable(const std::string& path) {
  Bytes buffer(PROGRAM_BUFFER_SIZE), text(PROGRAM_BUFFER_SIZE);
  size_t length = 0;
  const uint16_t code = read_program_file(path, buffer.data(), text.data(), &length);
  if (code != READ_OK) std::fprintf(stderr, "%s: the reader refuses it (%u)\n", path.c_str(), code);
  return code == READ_OK;
}

}  // namespace

// Exits with 2 for wrong usage, 1 if an example failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: example_programs DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  int status = 0;
  for (const TextExample& example : TEXT_EXAMPLES) {
    const PackedText packed = utf8_to_program_text(example.text);
    // A text that does not convert ends the run at once, whereas the write and read-back failures
    // below are remembered in status and the remaining examples are still written.
    if (!packed.error.empty()) {
      std::fprintf(stderr, "%s: %s\n", example.file, packed.error.c_str());
      return 1;
    }
    const std::string path = dir + "/" + example.file;
    // The || skips the read-back when the write failed, so an older file at that path is not
    // checked in its place.
    if (write_program_file(packed.text.data(), path, packed.text.size(), example_date) !=
            WRITE_OK ||
        !check_readable(path)) {
      status = 1;
    }
  }
  for (const TokenExample& example : token_examples()) {
    const std::string path = dir + "/" + example.file;
    const Bytes image = token_image(example.file, example.tokens);
    // The image is already complete, so it is stored byte for byte instead of going through
    // write_program_file, which takes program text.
    if (replace_file_contents(path, image) != WRITE_OK || !check_readable(path)) status = 1;
  }
  return status;
}
