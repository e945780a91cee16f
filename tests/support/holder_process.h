// Another process that holds a file open with its mark, as a second editor
// would, until it is killed.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/io/file_hold.h"
#include "platform/io/file_identity.h"

class HolderProcess {
 public:
  // Forks a process that marks the file at path (as user, where that is
  // another than ours: the test runs as root) and waits to be killed.
  // pid() is 0 when it did not get the mark.
  HolderProcess(const std::string& path, uid_t user) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      if (user != ::geteuid() && (::setgid(user) != 0 || ::setuid(user) != 0)) _exit(99);
      struct stat info {};
      const bool there = ::stat(path.c_str(), &info) == 0;
      HoldAttempt attempt = there ? try_hold_file(path, identity_of(info)) : HoldAttempt{};
      const char marked = attempt.hold.open() && attempt.others.empty() ? 'y' : 'n';
      if (::write(ready[1], &marked, 1) != 1) _exit(98);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char marked = 0;
    const bool told = pid > 0 && ::read(ready[0], &marked, 1) == 1;
    ::close(ready[0]);
    pid_ = pid;
    if (!told || marked != 'y') kill();
  }
  ~HolderProcess() { kill(); }
  HolderProcess(const HolderProcess&) = delete;
  HolderProcess& operator=(const HolderProcess&) = delete;

  pid_t pid() const { return pid_; }
  // SIGKILL, which leaves the process no way to tidy up.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};
