#include "environment/data_file_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(DataFileRoots, CurrentDirectoryThenExecutableDirectoryThenShare) {
  EXPECT_THAT(data_file_roots("/opt/vornak/bin/vornak"),
              ElementsAre(".", "/opt/vornak/bin", "/opt/vornak/share/vornak"));
  EXPECT_THAT(data_file_roots(fs::path()), ElementsAre("."));
  EXPECT_FALSE(running_executable().empty());
  EXPECT_EQ(data_file_roots(), data_file_roots(running_executable()));
}

// The first root holding any of the names wins; within a root the names are
// tried in order. Whatever stands there counts, so a file that cannot be read
// is found (and reported by its reader) rather than passed over.
TEST(FindDataFile, FirstRootThenFirstNameWithinIt) {
  ScratchDirectory here{"vornak-here"};
  ScratchDirectory beside{"vornak-beside"};
  const std::vector<fs::path> roots{here.path(), beside.path()};
  const auto put = [](const ScratchDirectory& root, const char* name) {
    std::ofstream(root.path() / name) << "x";
  };
  EXPECT_EQ(find_data_file({"A.hlp", "A.TXT"}, roots), fs::path());

  put(beside, "A.hlp");
  put(beside, "A.TXT");
  EXPECT_EQ(find_data_file({"A.hlp", "A.TXT"}, roots), beside.path() / "A.hlp");
  EXPECT_EQ(find_data_file({"A.TXT", "A.hlp"}, roots), beside.path() / "A.TXT");

  put(here, "A.TXT");
  EXPECT_EQ(find_data_file({"A.hlp", "A.TXT"}, roots), here.path() / "A.TXT");

  fs::permissions(here.path() / "A.TXT", fs::perms::none);
  EXPECT_EQ(find_data_file({"A.TXT"}, roots), here.path() / "A.TXT");
}

}  // namespace
