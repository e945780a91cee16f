// The mark a file carries while an editor has it open, so that a second one
// can say who holds it before two people edit one file unawares.
//
// The mark is a shared flock(2) on the file itself, taken on a descriptor
// that stays open with the window. The kernel drops it when the holder
// closes the file or ends in any way, SIGKILL included, so a mark never
// outlives its holder and nothing is left to clean up; it is seen by every
// user who can read the file, wherever the file is (a directory nobody may
// write included), and needs no file beside it. A save that replaces the
// file by rename makes a new inode, which the holder marks afresh. The
// process that holds a mark is read from /proc/locks, its user and program
// from /proc/PID, where the system has them. The lock is advisory: other
// programs are not stopped, and only editors that look for it see it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/io/file_identity.h"

struct FileHolder {
  pid_t pid = 0;        // 0: not known (another system, another PID namespace)
  std::string user;     // empty: not known
  std::string program;  // its command name ("vornak"); empty: not known
};

// Owns the descriptor that carries the mark; moves, never copies.
class FileHold {
 public:
  FileHold() = default;
  explicit FileHold(int fd) : fd_(fd) {}
  FileHold(FileHold&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileHold& operator=(FileHold&& other) noexcept;
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  ~FileHold() { release(); }

  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void release();

 private:
  int fd_ = -1;
};

// Opens the file at path, when it is still the file read (same inode), and
// marks it unless another process holds it. others lists who does (empty:
// the mark is ours); the hold is then open but unmarked, for share_hold.
struct HoldAttempt {
  FileHold hold;
  std::vector<FileHolder> others;
};
HoldAttempt try_hold_file(const std::string& path, const FileIdentity& file);

// Marks the file alongside its other holders (it is opened anyway).
void share_hold(FileHold* hold);

// After a save: the mark goes to the file now at path when that is the file
// written (a rename made a new one); an in-place write keeps it as it is.
void renew_hold(FileHold* hold, const std::string& path, const FileIdentity& written);

// The processes /proc/locks lists with a flock on the file, but self;
// where no line has stat's device numbers (btrfs subvolumes show others),
// those with its inode number.
std::vector<pid_t> flock_holders(std::string_view proc_locks, const FileIdentity& file, pid_t self);
