// tools/virtual_ti85 in a child process: lines to its standard input, its
// answers read back.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class VirtualTi85Process {
 public:
  // Starts the tool; false when it did not say "ready".
  bool start() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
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
    to_ = in[1];
    from_ = out[0];
    return hear() == "ready";
  }

  ~VirtualTi85Process() {
    if (pid_ <= 0) return;
    say("quit");
    ::close(to_);
    ::close(from_);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  void say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
  }

  // The next line; empty when none comes within 20 s.
  std::string hear() {
    std::string line;
    char c = 0;
    while (true) {
      pollfd wait{from_, POLLIN, 0};
      if (::poll(&wait, 1, 20000) <= 0 || ::read(from_, &c, 1) != 1) return line;
      if (c == '\n') return line;
      line.push_back(c);
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};
