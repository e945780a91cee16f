#include "ti85file/token_program_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "ti85file/byte_reader.h"
#include "ti85file/tokenizer.h"

namespace {

using Bytes = std::vector<uint8_t>;

FileDate fixed_date() {
  return {1995, 3, 7, 14, 5, 0};
}

Bytes tokens_of(const std::string& text) {
  Bytes tokens(PROGRAM_BUFFER_SIZE);
  const Tokenized form = tokenize(Bytes(text.begin(), text.end()), tokens.data(), tokens.size());
  EXPECT_EQ(form.fault, ProgramMessage::NONE) << text;
  tokens.resize(form.length);
  return tokens;
}

// The envelope of a text-form file around the tokens: variable data L + 2,
// program length L, no form byte, the checksum over the data section.
TEST(TokenProgramFile, ImageFields) {
  const Bytes tokens = tokens_of("Disp 12");
  ASSERT_EQ(tokens, (Bytes{0xE9, 0x44, '1', '2', 0x00}));
  Bytes image(PROGRAM_BUFFER_SIZE);
  const size_t length =
      build_token_program_image(tokens, "dir/Prog.85P", image.data(), image.size(), fixed_date);
  ASSERT_EQ(length, 57u + 10 + 4 + tokens.size());
  image.resize(length);
  const std::span<const uint8_t> bytes(image);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 8), "**TI85**");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[11])),
            "Program file dated 03/07/95, 14:05");
  EXPECT_EQ(read_le16(bytes, 53), 10 + 4 + tokens.size());
  EXPECT_EQ(read_le16(bytes, 55), 4u + 4);  // entry header: n + 4
  EXPECT_EQ(read_le16(bytes, 57), tokens.size() + 2);
  EXPECT_EQ(image[59], PROGRAM_TYPE);
  EXPECT_EQ(image[60], 4);
  EXPECT_EQ(std::string(image.begin() + 61, image.begin() + 65), "PROG");
  EXPECT_EQ(read_le16(bytes, 65), tokens.size() + 2);
  EXPECT_EQ(read_le16(bytes, 67), tokens.size());
  EXPECT_EQ(Bytes(image.begin() + 69, image.end() - 2), tokens);
  EXPECT_EQ(read_le16(bytes, length - 2), checksum16(&image[55], length - 57));
}

// What VORNAK writes in token form it reads back as the same text.
TEST(TokenProgramFile, ReadsBackAsTheSameText) {
  ScratchDirectory scratch{"token-files"};
  ASSERT_FALSE(scratch.path().empty());
  for (const std::string text : {"",
                                 "ClLCD\xD6"
                                 "For(I,1,10)\xD6"
                                 "Disp I\x12\xD6"
                                 "End\xD6Lbl TOP\xD6Goto TOP",
                                 "X ft\x05m\x1C"
                                 "M\xD6"
                                 "DrawF sin x"}) {
    const std::string path = (scratch.path() / "T.85P").string();
    ASSERT_EQ(write_token_program_file(tokens_of(text), path), WRITE_OK);
    Bytes buffer(PROGRAM_BUFFER_SIZE), read(PROGRAM_BUFFER_SIZE);
    size_t length = 0;
    ASSERT_EQ(read_program_file(path, buffer.data(), read.data(), &length), READ_OK) << text;
    EXPECT_EQ(std::string(read.begin(), read.begin() + static_cast<long>(length)), text);
  }
}

TEST(TokenProgramFile, RefusesWhatWouldNotReadBack) {
  Bytes image(PROGRAM_BUFFER_SIZE);
  // A first byte 00 would make the reader take the program for text form.
  EXPECT_EQ(build_token_program_image(Bytes{0x00, 0x41}, "A.85P", image.data(), image.size()), 0u);
  const size_t most = max_token_program_length("LONGNAME");
  const Bytes fits(most, 0x70), too_long(most + 1, 0x70);
  EXPECT_EQ(build_token_program_image(fits, "LONGNAME.85P", image.data(), image.size()),
            PROGRAM_BUFFER_SIZE - 1);
  EXPECT_EQ(build_token_program_image(too_long, "LONGNAME.85P", image.data(), image.size()), 0u);
  EXPECT_EQ(build_token_program_image(fits, "LONGNAME.85P", image.data(), 100), 0u);
}

}  // namespace
