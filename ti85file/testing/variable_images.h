// Variable files for the tests: one variable or a group of them, entry after
// entry, laid out by the file format's own entry writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ti85file/program_file.h"

struct TestVariable {
  uint8_t type = PROGRAM_TYPE;
  std::string name;
  std::vector<uint8_t> data;
};

// A program variable's data: its length word, the text form's byte, the text.
inline std::vector<uint8_t> program_data(std::string_view ti85_text) {
  std::vector<uint8_t> data(3 + ti85_text.size(), 0);
  const std::size_t length = ti85_text.size() + 1;
  data[0] = static_cast<uint8_t>(length & 0xFF);
  data[1] = static_cast<uint8_t>(length >> 8);
  for (std::size_t i = 0; i < ti85_text.size(); ++i)
    data[3 + i] = static_cast<uint8_t>(ti85_text[i]);
  return data;
}

inline TestVariable test_program(const std::string& name, std::string_view ti85_text) {
  return {PROGRAM_TYPE, name, program_data(ti85_text)};
}

inline std::vector<uint8_t> variables_image(const std::vector<TestVariable>& variables) {
  std::size_t section = 0;
  for (const TestVariable& v : variables) section += 8 + v.name.size() + v.data.size();
  std::vector<uint8_t> image(IMAGE_OVERHEAD + section, 0);
  uint8_t* at = image.data() + DATA_SECTION_OFFSET;
  for (const TestVariable& v : variables) {
    at += write_entry_head(at, v.type, v.name, v.data.size());
    for (uint8_t byte : v.data) *at++ = byte;
  }
  finish_image(image.data(), section);
  return image;
}
