// Files that others touch, in a real terminal: Save asks when another
// program changed the file since it was opened, and a second VORNAK on one
// file is told who holds it, until the first one is killed.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_editor.h"

namespace {

class ChangedOnDiskEndToEnd : public TmuxEditor {
 protected:
  // Another VORNAK on the files, in a session of its own.
  void start_other(const std::string& session, const std::string& arguments) {
    const std::string script = dir + "/" + session + ".sh";
    std::ofstream(script) << "cd " << dir << " && env HOME=" << dir
                          << "/home XDG_CONFIG_HOME=" << dir << "/home/.config "
                          << VORNAK_BINARY_DIR << "/vornak " << arguments
                          << "; echo VORNAK-ENDED; sleep 600\n";
    ASSERT_TRUE(server.new_session(session, 100, 30, "sh " + script))
        << "no tmux session " << session;
  }
};

TEST_F(ChangedOnDiskEndToEnd, SaveAsksWhenAnotherProgramChangedTheFile) {
  std::ofstream(dir + "/notes.txt") << "first line\n";
  start("notes.txt");
  ASSERT_TRUE(wait_for("first line")) << screen();
  literal("Mine ");
  ASSERT_TRUE(wait_for("Mine first line")) << screen();
  std::ofstream(dir + "/notes.txt") << "changed by other program\n";

  keys("M-v");
  ASSERT_TRUE(wait_for("notes.txt was changed on disk since it was opened.")) << screen();
  EXPECT_TRUE(wait_for("Another program has written to it.")) << screen();
  EXPECT_TRUE(wait_for("Overwrite    Save As...    Cancel")) << screen();
  keys("c");  // Cancel
  ASSERT_TRUE(wait_for("was changed on disk", false)) << screen();
  EXPECT_EQ(read_file("notes.txt"), "changed by other program\n");
  EXPECT_TRUE(wait_for("* notes.txt")) << "still changed\n" << screen();

  keys("M-v");
  ASSERT_TRUE(wait_for("was changed on disk")) << screen();
  keys("o");  // Overwrite
  EXPECT_TRUE(wait_for_change("notes.txt", "changed by other program\n")) << screen();
  EXPECT_EQ(read_file("notes.txt"), "Mine first line\n");
  keys("M-x");
  ASSERT_TRUE(wait_for("Exit VORNAK?")) << screen();
  keys("Enter");
  EXPECT_TRUE(wait_for("VORNAK-ENDED")) << "saved, nothing to ask\n" << screen();
}

TEST_F(ChangedOnDiskEndToEnd, ASecondEditorIsToldWhoHoldsTheFileUntilTheFirstIsKilled) {
  std::ofstream(dir + "/notes.txt") << "first line\n";
  start("notes.txt");
  ASSERT_TRUE(wait_for("first line")) << screen();
  const pid_t first = editor_pid();
  ASSERT_GT(first, 0);

  start_other("second", "notes.txt");
  const std::string who = "notes.txt is open in VORNAK, process " + std::to_string(first) + " of ";
  ASSERT_TRUE(server.wait_for("second", who)) << server.screen("second");
  EXPECT_TRUE(server.wait_for("second", "Anyway     Read-only    Cancel"))
      << server.screen("second");
  server.keys("second", "r");
  EXPECT_TRUE(server.wait_for("second", "notes.txt is open read-only")) << server.screen("second");
  EXPECT_TRUE(server.wait_for("second", "first line")) << server.screen("second");

  ASSERT_EQ(kill(first, SIGKILL), 0);
  ASSERT_TRUE(wait_for("VORNAK-ENDED")) << screen();
  // The second one holds nothing (read-only); a third opens without a question.
  start_other("third", "notes.txt");
  ASSERT_TRUE(server.wait_for("third", "first line")) << server.screen("third");
  EXPECT_EQ(server.screen("third").find("is open in"), std::string::npos) << server.screen("third");
  EXPECT_EQ(read_file("notes.txt"), "first line\n");
}

}  // namespace
