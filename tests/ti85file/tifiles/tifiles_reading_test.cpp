// libtifiles2, the TI link software's file library, reads the token-form
// files VORNAK writes: the model, the variable's type, name and data, and a
// checksum that agrees.
#include <gtest/gtest.h>

// The library's headers are C: ticonv.h spells C99's restrict, which C++
// knows as __restrict.
#define restrict __restrict
#include <tifiles.h>
#undef restrict

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "ti85file/token_program_file.h"
#include "ti85file/tokenizer.h"
#include "ti85file/variable_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts of the example programs and of the real backup's RND.
std::vector<Bytes> program_texts() {
  std::vector<fs::path> files{fs::path(VORNAK_SOURCE_DIR) / "tests/ti85file/fixtures/RND.85g"};
  for (const auto& entry : fs::directory_iterator(fs::path(VORNAK_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".85P") files.push_back(entry.path());
  }
  std::vector<Bytes> texts{Bytes{}};
  for (const fs::path& path : files) {
    const Bytes file = read_file(path);
    std::vector<FileVariable> variables;
    EXPECT_EQ(read_file_variables(file, &variables), READ_OK) << path;
    if (variables.empty()) continue;
    Bytes text(PROGRAM_BUFFER_SIZE);
    size_t length = 0;
    EXPECT_EQ(read_program_text(variables[0].data.subspan(2), text.data(), &length), READ_OK);
    text.resize(length);
    texts.push_back(text);
  }
  return texts;
}

TEST(TifilesReading, ReadsEveryTokenFormFileVornakWrites) {
  ScratchDirectory scratch{"tifiles"};
  ASSERT_FALSE(scratch.path().empty());
  tifiles_library_init();
  const std::vector<Bytes> texts = program_texts();
  ASSERT_GE(texts.size(), 7u);
  int number = 0;
  for (const Bytes& text : texts) {
    Bytes tokens(PROGRAM_BUFFER_SIZE);
    const Tokenized form = tokenize(text, tokens.data(), tokens.size());
    ASSERT_EQ(form.fault, ProgramMessage::NONE);
    tokens.resize(form.length);
    const std::string name = number == 0 ? "LONGNAME" : "P" + std::to_string(number);
    ++number;
    const std::string path = scratch.file(name + ".85P");
    ASSERT_EQ(write_token_program_file(tokens, path), WRITE_OK);

    FileContent* content = tifiles_content_create_regular(CALC_TI85);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(tifiles_file_read_regular(path.c_str(), content), 0) << name;
    EXPECT_EQ(content->model, CALC_TI85) << name;
    EXPECT_EQ(content->checksum, content->stored_checksum) << name;
    ASSERT_EQ(content->num_entries, 1u) << name;
    const VarEntry* entry = content->entries[0];
    EXPECT_EQ(entry->type, 0x12) << name;
    EXPECT_STREQ(entry->name, name.c_str());
    // The variable's data: the program-length word and the tokens.
    Bytes data(2 + tokens.size());
    data[0] = static_cast<uint8_t>(tokens.size() & 0xFF);
    data[1] = static_cast<uint8_t>(tokens.size() >> 8);
    std::copy(tokens.begin(), tokens.end(), data.begin() + 2);
    ASSERT_EQ(entry->size, data.size()) << name;
    EXPECT_EQ(Bytes(entry->data, entry->data + entry->size), data) << name;
    tifiles_content_delete_regular(content);
  }
  tifiles_library_exit();
}

}  // namespace
