// The real vornak binary on a pseudo-terminal of the test's own: quicker than
// tmux for runs in a loop, and the test can hang up the terminal itself by
// closing the master side (the editor sees POLLHUP and EIO, and the kernel
// sends SIGHUP).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

class PtyEditor {
 public:
  // Starts vornak in dir with the arguments and the environment given on
  // top of TERM; standard error goes to dir/stderr.txt.
  bool start(const std::string& dir, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    const std::string slave_name = ptsname(master_);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);  // the controlling terminal
      if (slave < 0) _exit(97);
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      const int errors = open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(errors, STDERR_FILENO);
      if (chdir(dir.c_str()) != 0) _exit(96);
      setenv("TERM", "xterm-256color", 1);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      std::string program = std::string(VORNAK_BINARY_DIR) + "/vornak";
      argv.push_back(program.data());
      std::vector<std::string> copies = arguments;
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(95);
    }
    return true;
  }

  ~PtyEditor() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close_terminal();
  }

  // Reads what the editor wrote until text shows up; false after 10 s.
  bool wait_for(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      drain(50);
      if (output_.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The user's terminal goes away.
  void close_terminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  pid_t pid() const { return pid_; }

  // The wait status once the editor has ended; -1 when it is still running
  // after 20 s (then it is killed).
  int wait_end() {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      if (master_ >= 0) {
        drain(10);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return -1;
  }

  const std::string& output() const { return output_; }

 private:
  void drain(int wait_ms) {
    if (master_ < 0) return;
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, wait_ms) <= 0) return;
    char buffer[8192];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};
