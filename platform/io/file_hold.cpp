#include "platform/io/file_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

int open_same_file(const std::string& path, const FileIdentity& file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !same_file(identity_of(info), file)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int flock_retrying(int fd, int operation) {
  int result = 0;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

bool read_proc_file(const std::string& path, std::string* text) {
  std::ifstream in(path);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

FileHolder holder_of(pid_t pid) {
  FileHolder holder;
  holder.pid = pid;
  if (pid <= 0) return holder;
  const std::string proc = "/proc/" + std::to_string(pid);
  struct stat info {};
  if (::stat(proc.c_str(), &info) == 0) holder.user = user_name(info.st_uid);
  std::string program;
  if (read_proc_file(proc + "/comm", &program)) {
    while (!program.empty() && (program.back() == '\n' || program.back() == '\r'))
      program.pop_back();
    holder.program = program;
  }
  return holder;
}

// Who else holds the file; one holder not known when the system does not
// say (no /proc/locks, or the holder is not listed there).
std::vector<FileHolder> holders_of(const FileIdentity& file) {
  std::string locks;
  if (!read_proc_file("/proc/locks", &locks)) return {FileHolder{}};
  std::vector<FileHolder> holders;
  for (pid_t pid : flock_holders(locks, file, ::getpid())) holders.push_back(holder_of(pid));
  return holders;
}

// True when /proc/locks lists holders of the file and all of them are pid.
bool held_only_by(const FileIdentity& file, pid_t pid) {
  std::string locks;
  if (!read_proc_file("/proc/locks", &locks)) return false;
  const std::vector<pid_t> holders = flock_holders(locks, file, -1);
  return !holders.empty() && std::ranges::all_of(holders, [pid](pid_t p) { return p == pid; });
}

}  // namespace

FileHold& FileHold::operator=(FileHold&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileHold::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

HoldAttempt try_hold_file(const std::string& path, const FileIdentity& file) {
  HoldAttempt attempt;
  const int fd = open_same_file(path, file);
  if (fd < 0) return attempt;
  attempt.hold = FileHold(fd);
  // An exclusive lock is had only where nobody else holds one; it is then
  // made shared, so that a second editor that opens the file anyway can
  // mark it too.
  if (flock_retrying(fd, LOCK_EX | LOCK_NB) == 0) {
    flock_retrying(fd, LOCK_SH);
    return attempt;
  }
  if (errno != EWOULDBLOCK) return attempt;  // a file system without locks: no mark
  // Only our own other windows (the file under another name)?
  if (held_only_by(file, ::getpid())) {
    share_hold(&attempt.hold);
    return attempt;
  }
  attempt.others = holders_of(file);
  if (attempt.others.empty()) attempt.others.push_back(FileHolder{});
  return attempt;
}

void share_hold(FileHold* hold) {
  if (hold->open()) flock_retrying(hold->fd(), LOCK_SH | LOCK_NB);
}

void renew_hold(FileHold* hold, const std::string& path, const FileIdentity& written) {
  if (hold->open()) {
    struct stat info {};
    if (::fstat(hold->fd(), &info) == 0 && same_file(identity_of(info), written)) return;
  }
  const int fd = open_same_file(path, written);
  if (fd < 0) {
    hold->release();
    return;
  }
  *hold = FileHold(fd);
  share_hold(hold);
}

// Lines such as "12: FLOCK  ADVISORY  READ 1843 fe:00:10955050 0 EOF", and
// "12: -> FLOCK ..." for a process waiting for that lock, which holds nothing.
std::vector<pid_t> flock_holders(std::string_view proc_locks, const FileIdentity& file,
                                 pid_t self) {
  std::vector<pid_t> exact, by_inode;
  std::istringstream lines{std::string(proc_locks)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string number, type, kind, mode, pid_text, place;
    words >> number >> type;
    if (type == "->") continue;
    words >> kind >> mode >> pid_text >> place;
    if (type != "FLOCK" || place.empty()) continue;
    const std::size_t first = place.find(':');
    const std::size_t second = place.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    char* end = nullptr;
    const unsigned long major_number = std::strtoul(place.c_str(), &end, 16);
    const unsigned long minor_number = std::strtoul(place.c_str() + first + 1, &end, 16);
    const unsigned long long inode = std::strtoull(place.c_str() + second + 1, &end, 10);
    if (*end != '\0' || inode != file.inode) continue;
    const pid_t pid = static_cast<pid_t>(std::strtol(pid_text.c_str(), nullptr, 10));
    const bool device = major_number == major(file.device) && minor_number == minor(file.device);
    std::vector<pid_t>& list = device ? exact : by_inode;
    if (std::find(list.begin(), list.end(), pid) == list.end()) list.push_back(pid);
  }
  std::vector<pid_t> holders = exact.empty() ? by_inode : exact;
  std::erase(holders, self);
  return holders;
}
