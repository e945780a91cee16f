// The real vornak binary on the cable library's virtual link, against the
// simulated calculator tools/virtual_ti85 on the link's other end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "link/testing/virtual/virtual_calculator.h"
#include "tests/e2e/tmux_editor.h"
#include "tests/support/scratch_directory.h"
#include "ti85file/program_file.h"
#include "virtual_ti85_process.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program file with the digits of its comment's date and time masked: the
// comment holds the minute the file was written (the checksum covers the
// data alone).
std::string without_time_stamp(std::string file) {
  const std::size_t end = std::min(file.size(), SIGNATURE_LENGTH + COMMENT_LENGTH);
  for (std::size_t i = SIGNATURE_LENGTH; i < end; ++i) {
    if (file[i] >= '0' && file[i] <= '9') file[i] = '#';
  }
  return file;
}

class LinkEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!lock.held()) GTEST_SKIP() << lock.refusal();
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "config" / "vornak");
    fs::create_directories(dir / "out");
    std::ofstream(dir / "config" / "vornak" / "ports") << "Com4 = virtual:1\n";
    ASSERT_TRUE(calculator.start());
  }

  void say(const std::string& line) { calculator.say(line); }
  std::string hear() { return calculator.hear(); }

  std::string vornak(const std::string& arguments) {
    return "cd " + dir.string() + " && exec env XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
           VORNAK_BINARY_DIR + "/vornak " + arguments;
  }

  int run(const std::string& arguments) {
    const int status = std::system((vornak(arguments) + " 2>>" + (dir / "stderr.txt").string()).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // vornak --receive into out/ (its output in out.txt and receive.txt) while
  // the calculator, told once the port is open, sends: the exit status.
  int receive_while(const std::string& calculator_command) {
    // vornak --receive first opens its end; only then may the calculator send
    // (what an earlier receive said is not taken for it).
    fs::remove(dir / "receive.txt");
    const std::string receive = vornak("--receive --port Com4 out > out.txt 2> receive.txt");
    int status = -1;
    std::thread receiver([&] { status = std::system(receive.c_str()); });
    for (int i = 0;
         i < 200 && file_text(dir / "receive.txt").find("waiting on") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    say(calculator_command);
    EXPECT_EQ(hear(), "done");
    receiver.join();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  VirtualLinkLock lock;
  ScratchDirectory scratch{"vornak-link-e2e"};
  fs::path dir = scratch.path();
  VirtualTi85Process calculator;
};

TEST_F(LinkEndToEnd, SentAndSentBackGivesTheSameFile) {
  std::ofstream(dir / "round.txt") << "Disp \"ROUND\"\nFor(I,1,3)\nEnd\n";
  ASSERT_EQ(run("--pack round.txt BACK.85P"), 0);

  say("take");
  ASSERT_EQ(run("--send BACK.85P --port Com4"), 0) << file_text(dir / "stderr.txt");
  EXPECT_EQ(hear(), "took BACK");
  EXPECT_EQ(hear(), "done");

  EXPECT_EQ(receive_while("send-taken"), 0) << file_text(dir / "receive.txt");
  EXPECT_EQ(file_text(dir / "out.txt"), "out/BACK.85P\n");
  EXPECT_EQ(without_time_stamp(file_text(dir / "out" / "BACK.85P")),
            without_time_stamp(file_text(dir / "BACK.85P")));

  // Received again, it replaces nothing: the program is renamed, and its
  // new file holds the new name.
  EXPECT_EQ(receive_while("send-taken"), 0) << file_text(dir / "receive.txt");
  EXPECT_EQ(file_text(dir / "out.txt"), "out/BACK2.85P\n");
  EXPECT_NE(file_text(dir / "receive.txt")
                .find("vornak: BACK.85P exists: BACK is written as BACK2.85P, named BACK2\n"),
            std::string::npos)
      << file_text(dir / "receive.txt");
  const std::string renamed = file_text(dir / "out" / "BACK2.85P");
  ASSERT_GT(renamed.size(), 66u);
  EXPECT_EQ(renamed.substr(60, 6), std::string("\x05") + "BACK2");
}

// A transmission that holds nothing (the user pressed XMIT with nothing
// selected) is no success.
TEST_F(LinkEndToEnd, AReceiveThatGetsNothingSaysSoWithStatus1) {
  EXPECT_EQ(receive_while("send"), 1) << file_text(dir / "receive.txt");
  EXPECT_NE(file_text(dir / "receive.txt").find("vornak: nothing received\n"), std::string::npos)
      << file_text(dir / "receive.txt");
  EXPECT_EQ(file_text(dir / "out.txt"), "");
}

TEST_F(LinkEndToEnd, CtrlCCancelsAWaitingReceiveWithStatus130) {
  const std::string receive = vornak("--receive --port Com4 out 2> receive.txt");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", receive.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 200 && file_text(dir / "receive.txt").find("waiting on") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::kill(child, SIGINT);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(file_text(dir / "receive.txt").find("Cancelled"), std::string::npos);
}


// The editor under tmux: Comm Setup picks the virtual link, File, Receive
// TI85 waits, the calculator sends a token-form program, and its window
// opens with the program as text.
class ReceiveInTheEditor : public TmuxEditor {
 protected:
  // Starts the editor on the arguments with Com4, the virtual link, chosen
  // in Communication Setup, and the calculator at the link's other end.
  void start_on_the_link(const std::string& arguments) {
    std::ofstream(dir + "/home/.config/vornak/ports") << "Com4 = virtual:1\n";
    ASSERT_TRUE(calculator.start());
    start(arguments);
    keys("M-f c");
    ASSERT_TRUE(wait_for("Communication Setup")) << screen();
    EXPECT_TRUE(wait_for("virtual link, port 1")) << screen();
    literal("Com4");
    keys("M-o");
    ASSERT_TRUE(wait_for("Communication Setup", false)) << screen();
  }

  void SetUp() override {
    TmuxEditor::SetUp();
    if (!lock.held()) GTEST_SKIP() << lock.refusal();
  }

  // The program of a file as text, as vornak --text prints it.
  std::string text_of(const std::string& name) {
    return run_command("cd " + dir + " && " + VORNAK_BINARY_DIR + "/vornak --text " + name + " 2>&1");
  }

  VirtualLinkLock lock;
  VirtualTi85Process calculator;
};

TEST_F(ReceiveInTheEditor, TokenFormProgramOpensAsText) {
  start_on_the_link("");
  keys("M-f r");
  ASSERT_TRUE(wait_for("Waiting for the TI-85")) << screen();
  calculator.say(std::string("send ") + VORNAK_SOURCE_DIR + "/examples/LOOP.85P");
  EXPECT_EQ(calculator.hear(), "done");
  ASSERT_TRUE(wait_for("LOOP.85P")) << screen();
  EXPECT_TRUE(wait_for("ClLCD")) << screen();
  EXPECT_TRUE(wait_for("For(I,1,10)")) << screen();
  EXPECT_TRUE(std::filesystem::exists(dir + "/LOOP.85P"));
}

// Receive over a file open with unsaved changes: the question says what
// Overwrite costs, the window then shows the program received, and its next
// Save writes that program, not the old text.
TEST_F(ReceiveInTheEditor, OverAnOpenChangedFileAsksThenReloadsTheWindow) {
  copy_example("QUADRAT.85P", "LOOP.85P");
  const std::string before = read_file("LOOP.85P");
  start_on_the_link("LOOP.85P");
  literal("x");
  ASSERT_TRUE(wait_for("* LOOP.85P")) << screen();
  keys("M-f r");
  ASSERT_TRUE(wait_for("Waiting for the TI-85")) << screen();
  calculator.say(std::string("send ") + VORNAK_SOURCE_DIR + "/examples/LOOP.85P");
  EXPECT_EQ(calculator.hear(), "done");
  ASSERT_TRUE(wait_for("LOOP.85P already exists, and a window holds it")) << screen();
  EXPECT_TRUE(wait_for("with unsaved changes")) << screen();
  EXPECT_TRUE(wait_for("Overwrite and reload")) << screen();
  EXPECT_EQ(read_file("LOOP.85P"), before) << "nothing written before the answer";
  keys("o");
  ASSERT_TRUE(wait_for("For(I,1,10)")) << screen();
  EXPECT_FALSE(wait_for("* LOOP.85P", true, 1)) << "the window holds the file as it is\n" << screen();
  const std::string received = read_file("LOOP.85P");
  EXPECT_NE(received, before);

  keys("M-v");  // Save: the token form received is written back as text
  ASSERT_TRUE(wait_for_change("LOOP.85P", received)) << screen();
  const std::string saved = text_of("LOOP.85P");
  EXPECT_NE(saved.find("For(I,1,10)"), std::string::npos) << saved;
}

using EditorOnTheLink = ReceiveInTheEditor;

// Check Program lists what would stop the program, Enter on a finding takes
// the cursor there, and Send asks before it sends a program with errors: No
// (Enter) sends nothing, Yes sends it.
TEST_F(EditorOnTheLink, CheckProgramThenSendAsksAboutTheErrors) {
  std::ofstream(dir + "/bad.txt") << "Lbl TOP\nDisp \"HI\"\nGoto TOPP\n";
  run_command("cd " + dir + " && " + VORNAK_BINARY_DIR + "/vornak --pack bad.txt BAD.85P");
  ASSERT_TRUE(std::filesystem::exists(dir + "/BAD.85P"));
  start_on_the_link("BAD.85P");
  keys("F7");
  ASSERT_TRUE(wait_for("Check BAD.85P")) << screen();
  EXPECT_TRUE(wait_for("Size: 22 bytes as tokens, 30 as text")) << screen();
  EXPECT_TRUE(wait_for("1:5: warning: nothing goes to Lbl TOP")) << screen();
  EXPECT_TRUE(wait_for("3:6: error: there is no Lbl TOPP in the program")) << screen();
  keys("Down Enter");
  ASSERT_TRUE(wait_for("Line:   3  Column:  6  error: there is no Lbl TOPP in the program"))
      << screen();

  keys("M-f s");
  ASSERT_TRUE(wait_for("BAD has 1 error (first: line 3, there is no Lbl TOPP in the")) << screen();
  EXPECT_TRUE(wait_for("program). Send anyway?")) << screen();
  keys("Enter");
  ASSERT_TRUE(wait_for("Send anyway?", false)) << screen();
  EXPECT_FALSE(wait_for("Sending the Program", true, 1)) << screen();

  calculator.say("take");
  keys("M-f s");
  ASSERT_TRUE(wait_for("Send anyway?")) << screen();
  keys("y");
  EXPECT_EQ(calculator.hear(), "took BAD");
  EXPECT_EQ(calculator.hear(), "done");
  EXPECT_TRUE(wait_for("Sending the Program", false)) << screen();
  EXPECT_FALSE(wait_for("Transmission Error", true, 1)) << screen();
}

// The picture's Save over a file that is there: Esc at the question leaves
// the file's bytes, Yes replaces them with the picture.
TEST_F(ReceiveInTheEditor, CaptureSaveOverAnExistingFileAsksFirst) {
  std::ofstream(dir + "/notes.pbm") << "my notes\n";
  start_on_the_link("");
  calculator.say("take");
  keys("M-f t");
  ASSERT_TRUE(wait_for("TI-85 Screen")) << screen();
  EXPECT_EQ(calculator.hear(), "done");

  const auto save_as_notes = [&] {
    keys("s");
    ASSERT_TRUE(wait_for("Save As")) << screen();
    literal("notes.pbm");
    keys("Enter");
    ASSERT_TRUE(wait_for("notes.pbm already exists.")) << screen();
    EXPECT_TRUE(wait_for("Replace it?")) << screen();
  };
  save_as_notes();
  keys("Escape");
  ASSERT_TRUE(wait_for("notes.pbm already exists.", false)) << screen();
  EXPECT_TRUE(wait_for("TI-85 Screen")) << screen();
  EXPECT_EQ(read_file("notes.pbm"), "my notes\n");

  save_as_notes();
  keys("y");
  ASSERT_TRUE(wait_for_change("notes.pbm", "my notes\n")) << screen();
  EXPECT_EQ(read_file("notes.pbm").substr(0, 3), "P4\n");
  keys("Escape");
  EXPECT_TRUE(wait_for("TI-85 Screen", false)) << screen();
}

}  // namespace
