#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/special_files.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;

class SpecialFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(make_pipe_and_endless_file(dir / "PIPE.85P", dir / "ZERO.85P"));
  }
  ScratchDirectory scratch{"special-files"};
  fs::path dir = scratch.path();
};

// A named pipe with no writer would block the reader for ever and /dev/zero
// never ends: both are refused at once (a hang would end in ctest's time-out).
TEST_F(SpecialFiles, TheProgramReaderRefusesPipesAndDevices) {
  for (const char* name : {"PIPE.85P", "ZERO.85P"}) {
    std::vector<uint8_t> buffer(PROGRAM_BUFFER_SIZE), text(PROGRAM_BUFFER_SIZE);
    size_t length = 0;
    OpenFault fault = OpenFault::NONE;
    EXPECT_EQ(read_program_file((dir / name).string(), buffer.data(), text.data(), &length, &fault),
              READ_CANNOT_OPEN)
        << name;
    EXPECT_EQ(fault, OpenFault::NOT_REGULAR) << name;
  }
}

}  // namespace
