#include "platform/io/regular_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/support/special_files.h"

namespace {

namespace fs = std::filesystem;

class SpecialFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(make_pipe_and_endless_file(dir / "PIPE.TXT", dir / "ZERO.TXT"));
    std::ofstream(dir / "PLAIN.TXT") << "text\n";
  }
  ScratchDirectory scratch{"regular-file"};
  fs::path dir = scratch.path();
};

// A named pipe with no writer would block open() and /dev/zero would never
// end: both are refused at once (were they not, this test would hang until
// ctest's time-out).
TEST_F(SpecialFiles, OnlyRegularFilesAreOpened) {
  struct Case {
    std::string path;
    OpenFault fault;
  };
  const Case cases[] = {
      {(dir / "PIPE.TXT").string(), OpenFault::NOT_REGULAR},
      {(dir / "ZERO.TXT").string(), OpenFault::NOT_REGULAR},
      {dir.string(), OpenFault::NOT_REGULAR},
      {"/dev/null", OpenFault::NOT_REGULAR},
      {(dir / "none.txt").string(), OpenFault::MISSING},
      {(dir / "PLAIN.TXT/x").string(), OpenFault::MISSING},
      {(dir / "PLAIN.TXT").string(), OpenFault::NONE},
  };
  for (const Case& c : cases) {
    OpenFault fault = OpenFault::OTHER;
    const int fd = open_regular_file(c.path, &fault);
    EXPECT_EQ(fault, c.fault) << c.path;
    EXPECT_EQ(fd >= 0, c.fault == OpenFault::NONE) << c.path;
    if (fd >= 0) ::close(fd);
  }
}

TEST_F(SpecialFiles, ReadingStopsAtTheLimitAndSaysWhetherMoreWasLeft) {
  std::ofstream(dir / "TEN") << "0123456789";
  struct Case {
    size_t limit;
    std::string bytes;
    bool more;
  } cases[] = {{20, "0123456789", false}, {10, "0123456789", false}, {4, "0123", true}, {0, "", true}};
  for (const Case& c : cases) {
    OpenFault fault;
    const int fd = open_regular_file((dir / "TEN").string(), &fault);
    ASSERT_GE(fd, 0);
    std::string out;
    bool more = false;
    EXPECT_TRUE(read_at_most(fd, c.limit, &out, &more));
    EXPECT_EQ(out, c.bytes) << c.limit;
    EXPECT_EQ(more, c.more) << c.limit;
    ::close(fd);
  }
}

}  // namespace
