// The mark of a held file, seen from another process: who holds it, and
// that it goes with its holder, however the holder ends.
#include "platform/io/file_hold.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/holder_process.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

FileIdentity identity_at_path(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return identity_of(info);
}

std::string own_program() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

class FileHolds : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    chmod(scratch.path().c_str(), 0755);
    std::ofstream(file) << "text\n";
    chmod(file.c_str(), 0644);
  }
  ScratchDirectory scratch{"file-hold"};
  fs::path file = scratch.path() / "notes.txt";
};

TEST_F(FileHolds, AHolderIsNamedUntilItIsKilled) {
  const uid_t user = geteuid() == 0 ? 65534 : geteuid();
  HolderProcess holder(file.string(), user);
  ASSERT_GT(holder.pid(), 0);
  HoldAttempt second = try_hold_file(file.string(), identity_at_path(file));
  ASSERT_EQ(second.others.size(), 1u);
  EXPECT_EQ(second.others[0].pid, holder.pid());
  EXPECT_EQ(second.others[0].user, user_name(user));
  EXPECT_EQ(second.others[0].program, own_program());
  EXPECT_TRUE(second.hold.open()) << "kept for opening it anyway";
  second.hold.release();

  // SIGKILL leaves nothing behind: the kernel drops the lock with the process.
  holder.kill();
  HoldAttempt third = try_hold_file(file.string(), identity_at_path(file));
  EXPECT_TRUE(third.others.empty());
  EXPECT_TRUE(third.hold.open());
}

// A save that replaced the file by rename marks the new one: another
// process still sees it held.
TEST_F(FileHolds, AFileReplacedByTheHolderIsMarkedAfresh) {
  HoldAttempt mine = try_hold_file(file.string(), identity_at_path(file));
  ASSERT_TRUE(mine.hold.open() && mine.others.empty());
  std::ofstream(file.string() + ".new") << "saved\n";
  fs::rename(file.string() + ".new", file);
  const FileIdentity written = identity_at_path(file);
  renew_hold(&mine.hold, file.string(), written);
  const pid_t checker = fork();
  if (checker == 0) {
    const HoldAttempt other = try_hold_file(file.string(), written);
    _exit(other.others.size() == 1 && other.others[0].pid == getppid() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(checker, &status, 0), checker);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// /proc/locks names a lock's file by device and inode; btrfs subvolumes show
// other device numbers there than stat does.
TEST(FlockHolders, ReadFromProcLocks) {
  FileIdentity file;
  file.exists = true;
  file.device = makedev(0xfe, 0x01);
  file.inode = 4242;
  const std::string locks =
      "1: POSIX  ADVISORY  WRITE 100 fe:01:4242 0 EOF\n"
      "2: FLOCK  ADVISORY  READ  200 fe:01:4242 0 EOF\n"
      "3: FLOCK  ADVISORY  READ  300 fe:01:4242 0 EOF\n"
      "4: -> FLOCK  ADVISORY  WRITE 400 fe:01:4242 0 EOF\n"
      "5: FLOCK  ADVISORY  READ  500 fe:01:4243 0 EOF\n"
      "6: FLOCK  ADVISORY  READ  600 08:02:4242 0 EOF\n"
      "7: OFDLCK ADVISORY  READ  -1 fe:01:4242 0 EOF\n"
      "garbage\n";
  EXPECT_EQ(flock_holders(locks, file, 300), (std::vector<pid_t>{200}));
  file.device = makedev(0x00, 0x2d);  // no line has stat's device
  EXPECT_EQ(flock_holders(locks, file, 0), (std::vector<pid_t>{200, 300, 600}));
  EXPECT_TRUE(flock_holders("", file, 0).empty());
}

}  // namespace
