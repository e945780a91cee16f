#include "ti85file/variable_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ti85file/byte_reader.h"
#include "ti85file/testing/token_items.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An image around a data section given byte for byte.
Bytes image_of(const Bytes& section) {
  Bytes image(IMAGE_OVERHEAD + section.size(), 0);
  std::copy(section.begin(), section.end(), image.begin() + DATA_SECTION_OFFSET);
  finish_image(image.data(), section.size());
  return image;
}

// One entry: header length, data length, type, name length, name, data
// length again, data.
Bytes entry(uint8_t type, const std::string& name, const Bytes& data) {
  Bytes bytes(8 + name.size() + data.size());
  const size_t at = write_entry_head(bytes.data(), type, name, data.size());
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<long>(at));
  return bytes;
}

TEST(FileVariables, ReadsEachEntryOfAGroup) {
  const Bytes image = image_of(entry(0x12, "A", {1, 0, 0x6F}) + entry(0x00, "X", Bytes(10, 7)) +
                               entry(0x12, "LONGNAME", {}));
  std::vector<FileVariable> variables;
  ASSERT_EQ(read_file_variables(image, &variables), READ_OK);
  ASSERT_EQ(variables.size(), 3u);
  EXPECT_EQ(variables[0].type, 0x12);
  EXPECT_EQ(std::string(variables[0].name.begin(), variables[0].name.end()), "A");
  EXPECT_EQ(Bytes(variables[0].data.begin(), variables[0].data.end()), (Bytes{1, 0, 0x6F}));
  EXPECT_EQ(variables[1].type, 0x00);
  EXPECT_EQ(variables[1].data.size(), 10u);
  EXPECT_EQ(std::string(variables[2].name.begin(), variables[2].name.end()), "LONGNAME");
  EXPECT_TRUE(variables[2].data.empty());
}

TEST(FileVariables, RefusesWhatDoesNotFillTheSectionExactly) {
  const Bytes one = entry(0x12, "A", {1, 0, 0x6F});
  Bytes cut = one;
  write_le16(&cut[6 + 1], 9);  // the data would run past the section
  Bytes short_header = one;
  write_le16(&short_header[0], 3);  // no room for the name it claims
  Bytes spoiled = image_of(one);
  spoiled.back() ^= 1;
  Bytes signature = image_of(one);
  signature[2] = 'X';
  struct Case {
    const char* what;
    Bytes image;
    uint16_t code;
  } cases[] = {
      {"a byte after the last entry", image_of(one + Bytes{0}), READ_BAD_FORMAT},
      {"data past the section", image_of(cut), READ_BAD_FORMAT},
      {"header shorter than its name", image_of(short_header), READ_BAD_FORMAT},
      {"bytes after the checksum", image_of(one) + Bytes{0}, READ_BAD_FORMAT},
      {"checksum", spoiled, READ_BAD_CHECKSUM},
      {"signature", signature, READ_BAD_HEADER},
      {"too short for a length", Bytes(SIGNATURE, SIGNATURE + SIGNATURE_LENGTH), READ_BAD_CHECKSUM},
  };
  for (const Case& c : cases) {
    std::vector<FileVariable> variables;
    EXPECT_EQ(read_file_variables(c.image, &variables), c.code) << c.what;
  }
  std::vector<FileVariable> none;
  EXPECT_EQ(read_file_variables(image_of({}), &none), READ_OK);
  EXPECT_TRUE(none.empty());
}

}  // namespace
