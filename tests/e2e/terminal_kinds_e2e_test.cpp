// The real binary on a pseudo-terminal of a given kind: everything it writes
// is captured raw, so the test sees the escape sequences themselves, not a
// terminal emulator's idea of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct RunResult {
  std::string output;  // everything written to the terminal
  std::string errors;  // standard error
  int status = -1;     // exit status, -1 when it did not end by itself
};

class PtyRun {
 public:
  // Starts vornak with these environment settings (NAME=value) on a 24x80 pty.
  explicit PtyRun(const std::vector<std::string>& environment) {
    char pattern[] = "/tmp/vornak-pty-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::filesystem::create_directories(dir_ + "/home/.config");
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    int error_pipe[2];
    if (pipe(error_pipe) != 0) return;
    std::string slave_name = ptsname(master_);
    std::vector<std::string> env = {"HOME=" + dir_ + "/home",
                                    "XDG_CONFIG_HOME=" + dir_ + "/home/.config",
                                    "PATH=/usr/bin:/bin"};
    env.insert(env.end(), environment.begin(), environment.end());
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(error_pipe[1], 2);
      close(error_pipe[0]);
      if (chdir(dir_.c_str()) != 0) _exit(126);
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string binary = std::string(VORNAK_BINARY_DIR) + "/vornak";
      char* argv[] = {binary.data(), nullptr};
      execve(binary.c_str(), argv, envp.data());
      _exit(127);
    }
    close(error_pipe[1]);
    errors_ = error_pipe[0];
  }

  ~PtyRun() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    if (errors_ >= 0) close(errors_);
    std::filesystem::remove_all(dir_);
  }

  // Reads what the program writes until `text` has appeared (or 10 s passed).
  bool read_until(const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    while (run_.output.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
      if (!read_some(100)) return false;
    }
    return true;
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads until the program has ended, then its standard error.
  const RunResult& finish() {
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return run_;
      read_some(50);
    }
    while (read_some(0)) {
    }
    pid_ = -1;
    run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[4096];
    ssize_t n;
    while ((n = read(errors_, buffer, sizeof buffer)) > 0)
      run_.errors.append(buffer, static_cast<std::size_t>(n));
    return run_;
  }

  const std::string& output() const { return run_.output; }

 private:
  bool read_some(int timeout_ms) {
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, timeout_ms) <= 0) return timeout_ms > 0;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the slave side closed
    run_.output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::string dir_;
  int master_ = -1, errors_ = -1;
  pid_t pid_ = -1;
  RunResult run_;
};

// Every parameter of every SGR sequence (CSI ... m) in the output.
std::set<int> sgr_parameters(const std::string& output) {
  std::set<int> found;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < output.size() && (std::isdigit(static_cast<unsigned char>(output[end])) ||
                                   output[end] == ';'))
      ++end;
    if (end >= output.size() || output[end] != 'm') continue;
    std::string params = output.substr(at + 2, end - at - 2);
    if (params.empty()) found.insert(0);
    std::size_t from = 0;
    while (from < params.size()) {
      std::size_t semi = params.find(';', from);
      if (semi == std::string::npos) semi = params.size();
      found.insert(semi > from ? std::stoi(params.substr(from, semi - from)) : 0);
      from = semi + 1;
    }
  }
  return found;
}

struct NoColourCase {
  const char* name;
  std::vector<std::string> environment;
};

void PrintTo(const NoColourCase& c, std::ostream* os) { *os << c.name; }

class NoColourTerminal : public ::testing::TestWithParam<NoColourCase> {};

// The whole session, start to exit, uses only normal, bold, underline and
// reverse video.
TEST_P(NoColourTerminal, WritesNoColourParameters) {
  PtyRun run(GetParam().environment);
  ASSERT_TRUE(run.read_until("VORNAK Version 1.00")) << run.output();
  run.type("\x1b" "f");  // the File menu: more attributes on the screen
  ASSERT_TRUE(run.read_until("nter Setup")) << run.output();
  run.type("\x1b");
  run.type("\x1b" "x");
  ASSERT_TRUE(run.read_until("Exit VORNAK?")) << run.output();
  run.type("y");
  const RunResult& result = run.finish();
  EXPECT_EQ(result.status, 0) << result.errors;
  std::set<int> parameters = sgr_parameters(result.output);
  EXPECT_TRUE(parameters.count(7)) << "reverse video shows the selected and the framed parts";
  for (int p : parameters) EXPECT_TRUE(p == 0 || p == 1 || p == 4 || p == 7) << "SGR " << p;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NoColourTerminal,
    ::testing::Values(NoColourCase{"XtermMono", {"TERM=xterm-mono"}},
                      NoColourCase{"Vt100", {"TERM=vt100"}},
                      NoColourCase{"NoColor", {"TERM=xterm-256color", "NO_COLOR=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourTerminal, AnEmptyNoColorStillGetsColours) {
  PtyRun run({"TERM=xterm-256color", "NO_COLOR="});
  ASSERT_TRUE(run.read_until("VORNAK Version 1.00")) << run.output();
  run.type("\x1b" "x");
  ASSERT_TRUE(run.read_until("Exit VORNAK?"));
  run.type("y");
  std::set<int> parameters = sgr_parameters(run.finish().output);
  EXPECT_TRUE(parameters.count(44)) << "the blue desktop";
}

// In a locale that is not UTF-8 not one byte of UTF-8 goes out: frames in the
// terminal's line drawing, and a note that the calculator's characters need
// a UTF-8 locale. In a UTF-8 one they are UTF-8.
TEST(LocaleTerminal, FollowsTheLocale) {
  for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
    SCOPED_TRACE(locale);
    const bool utf8 = std::string(locale).ends_with("UTF-8");
    PtyRun run({"TERM=xterm-256color", locale});
    ASSERT_TRUE(run.read_until("VORNAK Version 1.00")) << run.output();
    run.type(std::string("\x1b") + "f");  // the File menu: its frame
    ASSERT_TRUE(run.read_until("nter Setup")) << run.output();
    run.type("\x1b");
    run.type(std::string("\x1b") + "x");
    ASSERT_TRUE(run.read_until("Exit VORNAK?")) << run.output();
    run.type("y");
    const RunResult& result = run.finish();
    EXPECT_EQ(result.status, 0) << result.errors;
    const bool ascii = std::all_of(result.output.begin(), result.output.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    EXPECT_EQ(ascii, !utf8);
    EXPECT_EQ(result.output.find("\x1b(0") != std::string::npos, !utf8) << "line drawing";
    EXPECT_EQ(result.output.find("\xE2\x94\x8C") != std::string::npos, utf8) << "┌ as UTF-8";
    EXPECT_EQ(result.output.find("Calculator characters need a UTF-8 locale") != std::string::npos,
              !utf8);
  }
}

// Stock xterm (no metaSendsEscape) in a locale that is not UTF-8 sends Alt+X
// as the one byte 0xF8: it opens the Exit dialog. The keypad mode of the
// entry and xterm's metaSendsEscape are set at start and undone at exit.
TEST(EightBitMeta, AltAsOneByteOutsideUtf8) {
  PtyRun run({"TERM=xterm-256color", "LANG=C"});
  ASSERT_TRUE(run.read_until("VORNAK Version 1.00")) << run.output();
  const std::string setup = run.output();
  EXPECT_NE(setup.find("\x1b[?1h\x1b="), std::string::npos);
  EXPECT_NE(setup.find("\x1b[?1036s\x1b[?1036h"), std::string::npos);
  run.type("\xf8");
  ASSERT_TRUE(run.read_until("Exit VORNAK?")) << run.output();
  run.type("y");
  const RunResult& result = run.finish();
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::string restore = result.output.substr(result.output.rfind("Exit VORNAK?"));
  EXPECT_NE(restore.find("\x1b[?1036r"), std::string::npos);
  EXPECT_NE(restore.find("\x1b[?1l\x1b>"), std::string::npos);
}

// Without cursor addressing there is no screen to draw: one line on standard
// error, status 1, and nothing at all written to the terminal.
TEST(DumbTerminal, IsRefusedWithOneLine) {
  PtyRun run({"TERM=dumb"});
  const RunResult& result = run.finish();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  ASSERT_FALSE(result.errors.empty());
  EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
  EXPECT_NE(result.errors.find("dumb"), std::string::npos) << result.errors;
}

}  // namespace
