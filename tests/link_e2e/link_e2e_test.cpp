// The real vornak binary on the cable library's virtual link, against the
// simulated calculator tools/virtual_ti85 on the link's other end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "link/testing/virtual_calculator.h"

namespace {

namespace fs = std::filesystem;

// Runs the built vornak program as a user would, with a child process playing the calculator on
// the other end, and checks that programs cross the link intact in both directions. One fixture
// drives the command line through the shell inside a scratch directory, the other drives the
// editor in a terminal session. A test steers the calculator with one-line requests and reads
// one-line answers. The order matters: the ports file is written first, then the calculator must
// answer "ready", and whichever side receives must be waiting before the other sends.
std::string file_text(const fs::path& path) {
  // A file that does not exist yet reads as an empty string. The polling loops below rely on this,
  // since receive.txt may appear late.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LinkEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vornak-link-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "vornak");
    fs::create_directories(dir / "out");
    std::ofstream(dir / "config" / "vornak" / "ports") << "Com4 = virtual:1\n";
    start_calculator();
  }

  void TearDown() override {
    if (calculator > 0) {
      say("quit");
      ::close(to_calculator);
      ::kill(calculator, SIGTERM);
      ::waitpid(calculator, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  void start_calculator() {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    calculator = ::fork();
    ASSERT_GE(calculator, 0);
    if (calculator == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      const std::string tool = std::string(VORNAK_BINARY_DIR) + "/tools/virtual_ti85";
      ::execl(tool.c_str(), tool.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_calculator = in[1];
    from_calculator = out[0];
    ASSERT_EQ(hear(), "ready");
  }

  void say(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(to_calculator, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // The calculator's next line; empty when none comes within 20 s.
  std::string hear() {
    std::string line;
    char c = 0;
    while (true) {
      pollfd wait{from_calculator, POLLIN, 0};
      if (::poll(&wait, 1, 20000) <= 0 || ::read(from_calculator, &c, 1) != 1) return line;
      if (c == '\n') return line;
      line.push_back(c);
    }
  }

  std::string vornak(const std::string& arguments) {
    // The exec makes vornak take over the shell's process, so a signal sent to that process id
    // reaches vornak itself and its exit status comes back directly.
    return "cd " + dir.string() + " && exec env XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
           VORNAK_BINARY_DIR + "/vornak " + arguments;
  }

  int run(const std::string& arguments) {
    const int status = std::system((vornak(arguments) + " 2>>" + (dir / "stderr.txt").string()).c_str());
    // A run ended by a signal gives -1, which no expected exit status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  VirtualLinkLock lock;
  fs::path dir;
  pid_t calculator = -1;
  int to_calculator = -1;
  int from_calculator = -1;
};

TEST_F(LinkEndToEnd, SentAndSentBackGivesTheSameFile) {
  // The file comment holds the minute it was written: start well inside one.
  while (std::time(nullptr) % 60 >= 50) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::ofstream(dir / "round.txt") << "Disp \"ROUND\"\nFor(I,1,3)\nEnd\n";
  ASSERT_EQ(run("--pack round.txt BACK.85P"), 0);

  say("take");
  ASSERT_EQ(run("--send BACK.85P --port Com4"), 0) << file_text(dir / "stderr.txt");
  EXPECT_EQ(hear(), "took BACK");
  EXPECT_EQ(hear(), "done");

  // vornak --receive first opens its end; only then may the calculator send.
  const std::string receive = vornak("--receive --port Com4 out > out.txt 2> receive.txt");
  int receive_status = -1;
  // std::system blocks until vornak ends, so it needs its own thread. The status may be read only
  // after the join.
  std::thread receiver([&] { receive_status = std::system(receive.c_str()); });
  // Polls for at most 200 times 50 ms, about 10 s, then goes on and lets the later checks fail.
  for (int i = 0; i < 200 && file_text(dir / "receive.txt").find("waiting on") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  say("send-taken");
  EXPECT_EQ(hear(), "done");
  receiver.join();
  EXPECT_EQ(WEXITSTATUS(receive_status), 0) << file_text(dir / "receive.txt");
  EXPECT_EQ(file_text(dir / "out.txt"), "out/BACK.85P\n");
  EXPECT_EQ(file_text(dir / "out" / "BACK.85P"), file_text(dir / "BACK.85P"));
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
  // A process killed by the default SIGINT action would not count as exited, so 130 (128 plus
  // signal 2) must be a status vornak returns itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(file_text(dir / "receive.txt").find("Cancelled"), std::string::npos);
}


}  // namespace
