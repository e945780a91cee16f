// The rescue of unsaved texts when the terminal goes, in every order of
// SIGHUP, SIGTERM and the terminal's own hang-up, many times over: it must
// run once, finish, and keep the bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/pty_editor.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, so line ends can be compared exactly. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A directory that does not exist gives an empty list instead of an exception, because the
// iterator takes an error code. The test of the signal orders relies on this for the state
// directory, which SetUp does not create.
std::vector<fs::path> rescue_files(const fs::path& dir) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().filename().string().find("-rescued-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Points the editor's home, configuration and state directories into a scratch directory, so a run
// neither reads nor changes the user's own.
class RescueEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty path the directories below would be made relative to the current one.
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "home/.config/vornak");
  }

  std::map<std::string, std::string> environment() const {
    return {{"HOME", (dir / "home").string()},
            {"XDG_CONFIG_HOME", (dir / "home/.config").string()},
            {"XDG_STATE_HOME", (dir / "state").string()}};
  }

  // Starts the editor on dir/name holding "old\n" and types "Hello" into it.
  void start_with_changed_text(PtyEditor& editor, const fs::path& file,
                               std::map<std::string, std::string> env) {
    fs::create_directories(file.parent_path());
    // Truncates what an earlier run left. The temporary stream closes at the end of the statement,
    // so the bytes are written before the editor starts.
    std::ofstream(file, std::ios::binary) << "old\n";
    // A failed ASSERT leaves only this helper, so callers check HasFatalFailure() before they go
    // on.
    ASSERT_TRUE(editor.start(dir.string(), {file.string()}, env));
    ASSERT_TRUE(editor.wait_for(file.filename().string())) << editor.output();
    editor.type("Hello");
    // The changed text must be on screen before a test sends a signal; otherwise there might be
    // nothing to rescue yet.
    ASSERT_TRUE(editor.wait_for("Helloold")) << editor.output();
  }

  // Must stay declared before dir, which is initialised from it.
  ScratchDirectory scratch{"vornak-rescue"};
  fs::path dir = scratch.path();
};

enum class Event { Hangup, Terminate, CloseTerminal };

struct Order {
  const char* name;
  std::vector<Event> events;
};

TEST_F(RescueEndToEnd, EveryOrderOfHangupsRescuesOnceAndCompletely) {
  const Order orders[] = {
      {"SIGHUP", {Event::Hangup}},
      {"SIGTERM", {Event::Terminate}},
      {"terminal closed", {Event::CloseTerminal}},
      {"SIGHUP, SIGTERM", {Event::Hangup, Event::Terminate}},
      {"SIGTERM, SIGHUP", {Event::Terminate, Event::Hangup}},
      {"terminal closed, SIGTERM", {Event::CloseTerminal, Event::Terminate}},
      {"SIGTERM, terminal closed", {Event::Terminate, Event::CloseTerminal}},
      {"a storm", {Event::Hangup, Event::Terminate, Event::Hangup, Event::Terminate,
                   Event::CloseTerminal, Event::Terminate, Event::Hangup}},
  };
  constexpr int RUNS = 8;
  const fs::path file = dir / "work/NOTES.TXT";
  for (const Order& order : orders) {
    for (int run = 0; run < RUNS; ++run) {
      SCOPED_TRACE(std::string(order.name) + ", run " + std::to_string(run));
      PtyEditor editor;
      start_with_changed_text(editor, file, environment());
      if (HasFatalFailure()) return;
      // The events follow each other without a pause, so a later one can arrive while the editor
      // still handles an earlier one. The process is not reaped before wait_end(), so its pid
      // stays valid for each kill() even if it has already ended.
      for (Event event : order.events) {
        if (event == Event::Hangup) kill(editor.pid(), SIGHUP);
        if (event == Event::Terminate) kill(editor.pid(), SIGTERM);
        if (event == Event::CloseTerminal) editor.close_terminal();
      }
      const int status = editor.wait_end();
      // The editor must die by a signal; a normal exit fails here, and so does the -1 that
      // wait_end() gives after its time-out.
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      // One event fixes the signal, and a closed terminal counts as SIGHUP. With several, either
      // signal may be the one that ends the editor.
      if (order.events.size() == 1) {
        EXPECT_EQ(WTERMSIG(status), order.events[0] == Event::Terminate ? SIGTERM : SIGHUP);
      } else {
        EXPECT_TRUE(WTERMSIG(status) == SIGHUP || WTERMSIG(status) == SIGTERM) << status;
      }
      const std::vector<fs::path> rescued = rescue_files(file.parent_path());
      ASSERT_EQ(rescued.size(), 1u) << read_file(dir / "stderr.txt");
      EXPECT_EQ(read_file(rescued[0]), "Helloold\n");
      EXPECT_EQ(read_file(file), "old\n");
      const std::string errors = read_file(dir / "stderr.txt");
      EXPECT_NE(errors.find("kept in " + rescued[0].string()), std::string::npos) << errors;
      // The state directory is only a fallback: nothing goes there while the file's own directory
      // can be written.
      EXPECT_EQ(rescue_files(dir / "state/vornak").size(), 0u);
      // The next run expects exactly one rescue file, so this one must go.
      fs::remove(rescued[0]);
    }
  }
}

TEST_F(RescueEndToEnd, FallsBackToTheStateDirectoryThenToTmp) {
  struct Case {
    const char* what;
    bool state_home_usable;
  };
  for (const Case& c : {Case{"state directory", true}, Case{"/tmp", false}}) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "gone/NOTES.TXT";
    std::map<std::string, std::string> env = environment();
    if (!c.state_home_usable) {
      // A plain file in the middle of the path makes it impossible to create the state directory,
      // whatever the user's permissions.
      std::ofstream(dir / "plain-file") << "x";
      env["XDG_STATE_HOME"] = (dir / "plain-file/state").string();
    }
    PtyEditor editor;
    start_with_changed_text(editor, file, env);
    if (HasFatalFailure()) return;
    // The file's directory goes away: nothing can be written beside it.
    fs::remove_all(file.parent_path());
    kill(editor.pid(), SIGHUP);
    const int status = editor.wait_end();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;

    const std::string errors = read_file(dir / "stderr.txt");
    const std::string mark = "kept in ";
    const std::size_t at = errors.find(mark);
    ASSERT_NE(at, std::string::npos) << errors;
    // The path runs from behind the mark to the end of the line. For "kept in /tmp/x\n" at 0, the
    // newline is at 14 and the length is 14 - 0 - 8 = 6.
    const fs::path rescued = errors.substr(at + mark.size(), errors.find('\n', at) - at - mark.size());
    const fs::path expected_directory = c.state_home_usable ? dir / "state/vornak" : fs::path("/tmp");
    EXPECT_EQ(rescued.parent_path(), expected_directory) << errors;
    // The rescue name starts with the file's name without its extension: "NOTES" and "-rescued-"
    // are 5 + 9 = 14 characters.
    EXPECT_EQ(rescued.filename().string().substr(0, 14), "NOTES-rescued-");
    EXPECT_EQ(read_file(rescued), "Helloold\n");
    // The /tmp case lies outside the scratch directory, so nothing else here would remove it.
    fs::remove(rescued);
  }
}

// Printing to a named pipe nobody reads waits (a plain open would block for
// ever): Esc stops the wait, and a SIGTERM meanwhile still rescues the text
// and ends the editor.
TEST_F(RescueEndToEnd, APrinterPipeNobodyReadsNeitherHangsNorSwallowsSigterm) {
  const fs::path fifo = dir / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(dir / "home/.config/vornak/ports") << "Lpt1 = " << fifo.string() << "\n";
  PtyEditor editor;
  const fs::path file = dir / "work/NOTES.TXT";
  start_with_changed_text(editor, file, environment());
  if (HasFatalFailure()) return;

  // Two literals, because in one the f would be read as another hex digit of the escape.
  editor.type("\x1b" "f");  // File
  ASSERT_TRUE(editor.wait_for("mm Setup")) << editor.output();
  editor.type("p");  // Print: the editor waits for a reader of the pipe
  // Gives the editor time to reach the wait, so that Esc meets it there.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  editor.type("\x1b");  // Esc: stop waiting for the printer
  EXPECT_TRUE(editor.wait_for("Cannot open printer file")) << editor.output();
  editor.type("\r");

  // No wait_for here: the output is never cleared, so the menu text from the first time would
  // match at once.
  editor.type("\x1b" "f");
  editor.type("p");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(editor.pid(), SIGTERM);
  const int status = editor.wait_end();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const std::vector<fs::path> rescued = rescue_files(file.parent_path());
  ASSERT_EQ(rescued.size(), 1u) << read_file(dir / "stderr.txt");
  EXPECT_EQ(read_file(rescued[0]), "Helloold\n");
}

}  // namespace
