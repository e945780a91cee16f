// The installed program: `cmake --install` (what `make install` runs) puts
// the program, its data files and the help file under a prefix, and the
// program finds them from there, started in a directory that has none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/tmux_editor.h"

namespace {

namespace fs = std::filesystem;
using Installed = TmuxEditor;

TEST_F(Installed, FindsItsDataAndHelpUnderThePrefix) {
  const std::string prefix = dir + "/prefix";
  const std::string log = run_command("cmake --install " + std::string(VORNAK_BINARY_DIR) +
                                      " --prefix " + prefix + " 2>&1");
  for (const char* file : {"bin/vornak", "share/vornak/Commset.Dat", "share/vornak/Charset.Dat",
                           "share/vornak/VORNAK.hlp"}) {
    ASSERT_TRUE(fs::exists(prefix + "/" + file)) << file << "\n" << log;
  }
  EXPECT_EQ(run_command(prefix + "/bin/vornak --version | head -1"), "vornak 1.00\n");

  // Without its data files the program would stop at "Cannot find the data
  // file Commset.Dat" before its window is up.
  start("", 100, 30, prefix + "/bin/vornak");
  keys("F1");  // help for the desktop comes from the installed help file
  EXPECT_TRUE(wait_for("Close")) << screen();
  EXPECT_TRUE(wait_for("Cannot", false, 1)) << screen();
}

}  // namespace
