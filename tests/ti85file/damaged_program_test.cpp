#include "ti85file/damaged_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ti85file/program_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// "Disp 1", "Disp 2" in text form, stored as LOOP: 85 bytes, its form byte
// at offset 69, its text from 70.
Bytes good_image() {
  const std::string text = "Disp 1\xD6" "Disp 2";
  Bytes image(MAX_IMAGE_LENGTH);
  image.resize(build_program_image(reinterpret_cast<const uint8_t*>(text.data()), "LOOP.85P",
                                   text.size(), image.data(), image.size()));
  return image;
}

std::string text_of(const Bytes& buffer, const DamagedProgram& read) {
  return std::string(buffer.begin(), buffer.begin() + static_cast<long>(read.length));
}

// Each kind of damage is named, and the program is read as far as the file
// holds it.
TEST(DamagedProgram, SaysWhatIsWrongAndReadsWhatIsThere) {
  const Bytes good = good_image();
  ASSERT_EQ(good.size(), 85u);
  Bytes changed = good;
  changed[70] = 'd';  // "disp 1"
  Bytes longer = good;
  longer.insert(longer.end(), {0, 0, 0});
  struct Case {
    const char* label;
    Bytes image;
    std::string damage;
    std::string text;
    size_t there;
  };
  const Case cases[] = {
      {"one byte changed", changed,
       "its checksum does not match: a byte has changed",
       "disp 1\xD6" "Disp 2", 14},
      {"cut in its text", Bytes(good.begin(), good.begin() + 74),
       "it is shorter than its header says: 74 bytes, not 85", "Disp", 5},
      {"only its checksum lost", Bytes(good.begin(), good.end() - 1),
       "it is shorter than its header says: 84 bytes, not 85", "Disp 1\xD6" "Disp 2", 14},
      {"bytes after its end", longer, "it has 3 bytes after its end", "Disp 1\xD6" "Disp 2", 14},
  };
  for (const Case& c : cases) {
    Bytes text(PROGRAM_BUFFER_SIZE, 0);
    const DamagedProgram read = read_damaged_program(c.image, text.data());
    EXPECT_EQ(read.damage, c.damage) << c.label;
    ASSERT_TRUE(read.readable) << c.label;
    EXPECT_EQ(read.name, "LOOP") << c.label;
    EXPECT_EQ(text_of(text, read), c.text) << c.label;
    EXPECT_EQ(read.declared, 14u) << c.label;
    EXPECT_EQ(read.there, c.there) << c.label;
  }
}

// A token-form program cut short gives the lines whose bytes are there.
TEST(DamagedProgram, ATokenFormCutShortIsReadUpToTheCut) {
  std::ifstream in(std::filesystem::path(VORNAK_SOURCE_DIR) / "examples" / "LOOP.85P",
                   std::ios::binary);
  const Bytes whole((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(whole.size(), 80u);
  Bytes whole_text(PROGRAM_BUFFER_SIZE, 0), cut_text(PROGRAM_BUFFER_SIZE, 0);
  size_t whole_length = 0;
  ASSERT_EQ(read_program_image(whole, whole_text.data(), &whole_length), READ_OK);
  const Bytes cut(whole.begin(), whole.begin() + 80);
  const DamagedProgram read = read_damaged_program(cut, cut_text.data());
  ASSERT_TRUE(read.readable);
  EXPECT_LT(read.there, read.declared);
  const std::string start = text_of(cut_text, read);
  const size_t lines = start.rfind('\xD6');
  ASSERT_NE(lines, std::string::npos) << start;
  EXPECT_EQ(std::string(whole_text.begin(), whole_text.begin() + static_cast<long>(lines)),
            start.substr(0, lines));
}

// What holds no program to read says so, or, not being a program file at
// all, nothing.
TEST(DamagedProgram, NothingToReadWhereNoProgramIsThere) {
  const Bytes good = good_image();
  Bytes real = good;
  real[59] = 0x00;  // a real number's type byte
  struct Case {
    const char* label;
    Bytes image;
    std::string damage;
  };
  const Case cases[] = {
      {"cut inside its header", Bytes(good.begin(), good.begin() + 54),
       "it ends inside its header, after 54 bytes"},
      {"cut before its program", Bytes(good.begin(), good.begin() + 62),
       "it is shorter than its header says: 62 bytes, not 85"},
      {"not a program", real,
       "its checksum does not match: a byte has changed"},
      {"no signature", Bytes(good.begin() + 1, good.end()), ""},
  };
  for (const Case& c : cases) {
    Bytes text(PROGRAM_BUFFER_SIZE, 0);
    const DamagedProgram read = read_damaged_program(c.image, text.data());
    EXPECT_FALSE(read.readable) << c.label;
    EXPECT_EQ(read.damage, c.damage) << c.label;
  }
}

}  // namespace
