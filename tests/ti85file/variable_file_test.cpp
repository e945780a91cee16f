#include "ti85file/variable_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ti85file/testing/variable_images.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<FileVariable> variables_of(const Bytes& image, uint16_t expected) {
  std::vector<FileVariable> variables;
  EXPECT_EQ(read_file_variables(image, &variables), expected);
  return variables;
}

// A TI-85's own group backup: one token-form program, RND.
TEST(FileVariables, AGroupBackupOfARealCalculator) {
  std::ifstream in(std::filesystem::path(VORNAK_SOURCE_DIR) / "tests/ti85file/fixtures/RND.85g",
                   std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), 325u);
  const std::vector<FileVariable> variables = variables_of(file, READ_OK);
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0].type, PROGRAM_TYPE);
  EXPECT_EQ(variables[0].name, "RND");
  ASSERT_EQ(variables[0].data.size(), 257u);
  EXPECT_EQ(variables[0].data[0] | (variables[0].data[1] << 8), 255) << "the program length word";
  EXPECT_EQ(variables[0].data.data(), file.data() + 66);
}

TEST(FileVariables, EveryEntryInOrder) {
  const Bytes image = variables_image({test_program("A", "Disp 1"),
                                       {0x00, "X", Bytes(10, 7)},
                                       {0x04, "", {}},
                                       test_program("LONGNAME", "")});
  const std::vector<FileVariable> variables = variables_of(image, READ_OK);
  ASSERT_EQ(variables.size(), 4u);
  const struct {
    uint8_t type;
    const char* name;
    Bytes data;
  } expected[] = {{PROGRAM_TYPE, "A", program_data("Disp 1")},
                  {0x00, "X", Bytes(10, 7)},
                  {0x04, "", {}},
                  {PROGRAM_TYPE, "LONGNAME", program_data("")}};
  for (std::size_t i = 0; i < variables.size(); ++i) {
    EXPECT_EQ(variables[i].type, expected[i].type) << i;
    EXPECT_EQ(variables[i].name, expected[i].name) << i;
    EXPECT_EQ(Bytes(variables[i].data.begin(), variables[i].data.end()), expected[i].data) << i;
  }
}

// An entry that leaves the data section, or a section with bytes after its
// last entry, is refused; the entries before it are kept. The file's own
// checks come first, as the program reader has them.
TEST(FileVariables, EntriesMustFillTheDataSectionExactly) {
  const Bytes good = variables_image({test_program("A", "1"), test_program("B", "22")});
  const std::size_t second = DATA_SECTION_OFFSET + 8 + 1 + 4;  // where B's entry starts
  struct Case {
    const char* label;
    std::size_t at;  // offset of the byte changed
    uint8_t value;
    std::size_t kept;
  } cases[] = {
      {"data length past the end", second + 7, 0x10, 1},
      {"header length below four", second, 0x03, 1},
      {"header length past the end", second, 0x60, 1},
      {"name longer than its header", second + 5, 0x02, 1},
      {"first entry past the end", DATA_SECTION_OFFSET + 7, 0x60, 0},
  };
  for (const Case& c : cases) {
    Bytes image = good;
    image[c.at] = c.value;
    const uint16_t sum =
        checksum16(image.data() + DATA_SECTION_OFFSET, image.size() - IMAGE_OVERHEAD);
    image[image.size() - 2] = static_cast<uint8_t>(sum & 0xFF);
    image[image.size() - 1] = static_cast<uint8_t>(sum >> 8);
    EXPECT_EQ(variables_of(image, READ_BAD_FORMAT).size(), c.kept) << c.label;
  }

  // A byte after the last entry, inside the data section.
  Bytes section(good.begin() + DATA_SECTION_OFFSET, good.end() - 2);
  section.push_back(0);
  Bytes longer(IMAGE_OVERHEAD + section.size(), 0);
  std::copy(section.begin(), section.end(), longer.begin() + DATA_SECTION_OFFSET);
  finish_image(longer.data(), section.size());
  EXPECT_EQ(variables_of(longer, READ_BAD_FORMAT).size(), 2u);

  Bytes bad_sum = good;
  bad_sum.back() ^= 1;
  EXPECT_TRUE(variables_of(bad_sum, READ_BAD_CHECKSUM).empty());
  EXPECT_TRUE(variables_of(Bytes(good.begin(), good.begin() + 40), READ_BAD_CHECKSUM).empty());
  Bytes bad_signature = good;
  bad_signature[10] = 1;
  EXPECT_TRUE(variables_of(bad_signature, READ_BAD_HEADER).empty());
}

TEST(FileVariables, FileNamesAsReceiveGivesThem) {
  EXPECT_EQ(variable_file_name(PROGRAM_TYPE, "LOOP"), "LOOP.85P");
  EXPECT_EQ(variable_file_name(0x04, "L1"), "L1.85L");
  EXPECT_EQ(variable_file_name(PROGRAM_TYPE, "a/\xC1\x0A"), "a___.85P");
  EXPECT_EQ(variable_file_name(0x00, ""), "VAR.85N");
}

}  // namespace
