// The file replacement under the conditions that lose data elsewhere: a full
// file system, a file size limit, files of other users and with other links,
// extended attributes, sticky directories, temporaries left by killed saves.
#include "ti85file/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr uid_t OTHER_UID = 12345;
constexpr gid_t OTHER_GID = 12346;
constexpr uid_t NOBODY = 65534;

Bytes contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

struct stat stat_of(const fs::path& file) {
  struct stat info {};
  stat(file.c_str(), &info);
  return info;
}

// Runs body in a child process (as another user, under a limit) and returns
// its exit status, or -1 when it did not exit.
int in_child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A POSIX access ACL as the kernel stores it in system.posix_acl_access.
std::string access_acl(mode_t mode) {
  std::string acl;
  const auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto entry = [&](uint16_t tag, uint16_t permissions, uint32_t id) {
    acl += static_cast<char>(tag & 0xFF);
    acl += static_cast<char>(tag >> 8);
    acl += static_cast<char>(permissions & 0xFF);
    acl += static_cast<char>(permissions >> 8);
    put32(id);
  };
  put32(2);  // version
  entry(0x01, (mode >> 6) & 07, 0xFFFFFFFF);  // owner
  entry(0x02, 04, OTHER_UID + 1);             // one more user, read
  entry(0x04, (mode >> 3) & 07, 0xFFFFFFFF);  // owning group
  entry(0x10, (mode >> 3) & 07, 0xFFFFFFFF);  // mask
  entry(0x20, mode & 07, 0xFFFFFFFF);         // others
  return acl;
}

class FileReplace : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    chmod(dir.c_str(), 0755);
  }
  void TearDown() override {
    if (mounted) umount2(small.c_str(), MNT_DETACH);
  }

  // A 64 KiB file system of its own, where the test may mount one.
  bool mount_small_file_system() {
    small = dir / "small";
    fs::create_directory(small);
    mounted = mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    return mounted;
  }

  // Fills the file system that holds directory until no byte more fits.
  static void fill(const fs::path& directory) {
    const int fd = open((directory / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const Bytes block(4096, 0xAA);
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }

  bool root() const { return geteuid() == 0; }

  ScratchDirectory scratch{"file-replace"};
  fs::path dir = scratch.path(), small;
  bool mounted = false;
};

// The old file must be whole after a save that does not fit, whether it is
// written in place (a second link, a directory that takes no new file) or
// through a new file, on a full disk and under a file size limit.
TEST_F(FileReplace, ASaveThatDoesNotFitLeavesTheOldFileWhole) {
  enum class Storage { FullFileSystem, SizeLimit };
  enum class Place { NewFile, SecondLink, ReadOnlyDirectory };
  struct Case {
    const char* what;
    Storage storage;
    Place place;
  };
  const Case cases[] = {
      {"full disk, new file beside", Storage::FullFileSystem, Place::NewFile},
      {"full disk, file with two links", Storage::FullFileSystem, Place::SecondLink},
      {"full disk, read-only directory", Storage::FullFileSystem, Place::ReadOnlyDirectory},
      {"size limit, new file beside", Storage::SizeLimit, Place::NewFile},
      {"size limit, file with two links", Storage::SizeLimit, Place::SecondLink},
      {"size limit, read-only directory", Storage::SizeLimit, Place::ReadOnlyDirectory},
  };
  const bool have_small = mount_small_file_system();
  const Bytes old_bytes = pattern(4096, 1);
  const Bytes new_bytes = pattern(40000, 2);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.storage == Storage::FullFileSystem && !have_small) continue;  // no mount here
    if (c.place == Place::ReadOnlyDirectory && !root()) continue;       // needs a second user
    const fs::path base = (c.storage == Storage::FullFileSystem ? small : dir) / std::to_string(index++);
    fs::create_directory(base);
    const fs::path target = base / "P.85P";
    put(target, old_bytes);
    if (c.place == Place::SecondLink) fs::create_hard_link(target, base / "LINK.85P");
    if (c.place == Place::ReadOnlyDirectory) {
      // A normal user's writable file in a directory that refuses new files.
      ASSERT_EQ(chown(target.c_str(), NOBODY, NOBODY), 0);
      ASSERT_EQ(chmod(base.c_str(), 0555), 0);
    }
    if (c.storage == Storage::FullFileSystem) fill(small);

    const int result = in_child([&] {
      if (c.storage == Storage::SizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      if (c.place == Place::ReadOnlyDirectory && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) return 99;
      return static_cast<int>(replace_file_contents(target.string(), new_bytes));
    });
    EXPECT_EQ(result, WRITE_DISK_FULL);
    EXPECT_EQ(contents(target), old_bytes);
    EXPECT_EQ(stat_of(target).st_nlink, c.place == Place::SecondLink ? 2u : 1u);
    size_t entries = static_cast<size_t>(std::distance(fs::directory_iterator(base), fs::directory_iterator()));
    EXPECT_EQ(entries, c.place == Place::SecondLink ? 2u : 1u) << "a temporary was left";
    chmod(base.c_str(), 0755);
    if (c.storage == Storage::FullFileSystem) fs::remove(small / "filler");
  }
}

TEST_F(FileReplace, InPlaceWritingGrowsAndShortensTheFile) {
  const fs::path target = dir / "P.85P";
  put(target, pattern(3000, 1));
  fs::create_hard_link(target, dir / "LINK.85P");
  for (size_t size : {5000u, 100u, 0u, 4097u}) {
    const Bytes bytes = pattern(size, static_cast<uint8_t>(size));
    ASSERT_EQ(replace_file_contents(target.string(), bytes), WRITE_OK) << size;
    EXPECT_EQ(contents(target), bytes) << size;
    EXPECT_EQ(contents(dir / "LINK.85P"), bytes) << size;
    EXPECT_EQ(stat_of(target).st_nlink, 2u);
  }
}

// What a rename would change is kept: owner, group, mode, links, extended
// attributes; and a file the user may write is saved even where the rename
// is not allowed (another user's file, a sticky directory).
TEST_F(FileReplace, OwnerGroupModeLinksAndAttributesAreKept) {
  if (!root()) GTEST_SKIP() << "needs root to make files of other users";
  struct Case {
    const char* what;
    mode_t directory_mode;
    mode_t file_mode;
    bool saved_by_nobody;
  };
  const Case cases[] = {
      {"root saves another user's file", 0755, 0640, false},
      {"root saves a set-group-ID file", 0755, 02750, false},
      {"a user saves another user's 0666 file in a 0777 directory", 0777, 0666, true},
      {"a user saves another user's 0666 file in a sticky directory", 01777, 0666, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path base = dir / std::to_string(index++);
    fs::create_directory(base);
    const fs::path target = base / "P.85P";
    put(target, pattern(100, 1));
    ASSERT_EQ(chown(target.c_str(), OTHER_UID, OTHER_GID), 0);
    ASSERT_EQ(chmod(target.c_str(), c.file_mode), 0);
    ASSERT_EQ(chmod(base.c_str(), c.directory_mode), 0);
    const bool attributes = setxattr(target.c_str(), "user.origin", "kept", 4, 0) == 0;
    // An access ACL: the owner rw, user OTHER_UID r, the group r (mask r),
    // others nothing, as the file mode's group bits say.
    const std::string acl = access_acl(c.file_mode);
    const bool with_acl =
        (c.file_mode & 07) == 0 &&
        setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const Bytes bytes = pattern(200, 9);
    const int result = in_child([&] {
      if (c.saved_by_nobody && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) return 99;
      return static_cast<int>(replace_file_contents(target.string(), bytes));
    });
    EXPECT_EQ(result, WRITE_OK);
    EXPECT_EQ(contents(target), bytes);
    const struct stat info = stat_of(target);
    EXPECT_EQ(info.st_uid, OTHER_UID);
    EXPECT_EQ(info.st_gid, OTHER_GID);
    EXPECT_EQ(info.st_mode & 07777, c.file_mode);
    if (attributes) {
      char value[16] = {};
      EXPECT_EQ(getxattr(target.c_str(), "user.origin", value, sizeof value), 4);
      EXPECT_STREQ(value, "kept");
    }
    if (with_acl) {
      std::string value(acl.size() + 16, '\0');
      const ssize_t size = getxattr(target.c_str(), "system.posix_acl_access", value.data(), value.size());
      ASSERT_GE(size, 0);
      value.resize(static_cast<size_t>(size));
      EXPECT_EQ(value, acl);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 1);
  }
}

TEST_F(FileReplace, OtherFilesThanRegularOnesAreRefusedAtOnce) {
  const fs::path fifo = dir / "PIPE.85P";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);  // nobody reads it: an open would wait for ever
  EXPECT_EQ(replace_file_contents(fifo.string(), pattern(10, 1)), WRITE_PERMISSION_DENIED);
  fs::create_symlink(fifo, dir / "LINK.85P");
  EXPECT_EQ(replace_file_contents((dir / "LINK.85P").string(), pattern(10, 1)), WRITE_PERMISSION_DENIED);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// Names cut to fit a directory entry keep their extension and never end in
// half a character: 3-byte letters, an extension longer than the room, bytes
// that are no UTF-8.
TEST(ShortenedFileNames, KeepTheExtensionAndWholeCharacters) {
  const std::string letters = [] {
    std::string s;
    for (int i = 0; i < 90; ++i) s += "\u3042";  // あ, 3 bytes
    return s;
  }();
  struct Case {
    std::string name;
    std::size_t limit;
    std::string shortened;
  } cases[] = {
      {"LOOP.85P", 8, "LOOP.85P"},
      {"LOOPING.85P", 8, "LOOP.85P"},
      {letters + ".TXT", 240, letters.substr(0, 234) + ".TXT"},
      {letters + ".TXT", 11, letters.substr(0, 6) + ".TXT"},
      {"a." + letters, 20, "a." + letters.substr(0, 18)},
      {".profile-of-someone", 8, ".profile"},
      {"\xFF\xFF\xE3\x81.85P", 7, "\xFF\xFF\xE3.85P"},
      {"noextension", 5, "noext"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shortened_file_name(c.name, c.limit), c.shortened) << c.name;
}

TEST(SaveTemporaryNames, RecognisedByTheirForm) {
  EXPECT_EQ(save_temporary_template("P.85P"), ".P.85P.vornak-save-XXXXXX");
  const std::string long_name = save_temporary_template(std::string(250, 'a'));
  EXPECT_EQ(long_name, "." + std::string(NAME_MAX - 20, 'a') + ".vornak-save-XXXXXX");
  EXPECT_EQ(long_name.size(), std::size_t{NAME_MAX});
  struct Case {
    const char* name;
    bool ours;
  };
  for (const Case& c : {Case{".P.85P.vornak-save-a1B2c3", true}, Case{".vornak-save-ZZZZZZ", true},
                        Case{"P.85P.vornak-save-a1B2c3", false}, Case{".P.vornak-save-a1B2c", false},
                        Case{".P.vornak-save-a1B2c-", false}, Case{".P.vornak-save-a1B2c34", false},
                        Case{".vornak-a1B2c3", false}, Case{"", false}}) {
    EXPECT_EQ(is_save_temporary_name(c.name), c.ours) << c.name;
  }
}

// Temporaries of killed saves go with the next save in their directory; a
// save still running elsewhere, other users' files and other names stay.
TEST_F(FileReplace, StaleTemporariesOfOursAreRemovedByTheNextSave) {
  struct Entry {
    const char* name;
    bool old;
    bool other_owner;
    bool locked;
    bool removed;
  };
  const Entry entries[] = {
      {".P.85P.vornak-save-Old001", true, false, false, true},
      {".Q.85P.vornak-save-Old002", true, false, false, true},
      {".P.85P.vornak-save-New001", false, false, false, false},
      {".P.85P.vornak-save-Busy01", true, false, true, false},
      {".P.85P.vornak-save-Other1", true, true, false, false},
      {".P.85P.vornak-Old003", true, false, false, false},
      {"notes.txt", true, false, false, false},
  };
  std::vector<int> locks;
  for (const Entry& e : entries) {
    if (e.other_owner && !root()) continue;
    const fs::path file = dir / e.name;
    put(file, pattern(10, 3));
    if (e.other_owner) {
      ASSERT_EQ(chown(file.c_str(), OTHER_UID, OTHER_GID), 0);
    }
    if (e.old) {
      const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    if (e.locked) {
      locks.push_back(open(file.c_str(), O_RDONLY));
      ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
    }
  }
  ASSERT_EQ(replace_file_contents((dir / "P.85P").string(), pattern(10, 4)), WRITE_OK);
  for (const Entry& e : entries) {
    if (e.other_owner && !root()) continue;
    EXPECT_EQ(fs::exists(dir / e.name), !e.removed) << e.name;
  }
  for (int fd : locks) close(fd);
}

}  // namespace

namespace {

// What a test puts where a save will write, and what another program then
// does there.
enum class Before { File, HardLinked, Nothing, LinkToFile };  // HardLinked: written in place
enum class Change { None, WrittenTo, Renamed, Removed, FilePlanted, LinkPlanted };

void make_change(Change change, const fs::path& name, const fs::path& victim) {
  switch (change) {
    case Change::None:
      break;
    case Change::WrittenTo:
      put(name, Bytes{'o', 't', 'h', 'e', 'r', ' ', 'p', 'r', 'o', 'g', 'r', 'a', 'm'});
      break;
    case Change::Renamed:
      put(name.string() + ".new", Bytes{'r', 'e', 'p', 'l', 'a', 'c', 'e', 'd'});
      fs::rename(name.string() + ".new", name);
      break;
    case Change::Removed:
      fs::remove(name);
      break;
    case Change::FilePlanted:
      put(name, Bytes{'p', 'l', 'a', 'n', 't', 'e', 'd'});
      chmod(name.c_str(), 0666);
      break;
    case Change::LinkPlanted:
      fs::remove(name);
      fs::create_symlink(victim, name);
      break;
  }
}

std::string text_of(const fs::path& file) {
  const Bytes bytes = contents(file);
  return std::string(bytes.begin(), bytes.end());
}

// A save held to what it read writes that file only; anything else another
// program made of the name is left as it is and reported, and Overwrite
// replaces a stranger at the name by a new file rather than following or
// writing into it.
TEST_F(FileReplace, ACheckedSaveWritesOnlyTheFileItRead) {
  struct Case {
    const char* what;
    Before before;
    Change change;
    bool overwrite;
    uint16_t result;
    const char* at_name;  // the name's bytes afterwards ("" nothing there)
    bool name_is_link;
  };
  const Case cases[] = {
      {"unchanged file", Before::File, Change::None, false, WRITE_OK, "new", false},
      {"unchanged file with a second link", Before::HardLinked, Change::None, false, WRITE_OK,
       "new", false},
      {"second link, written to", Before::HardLinked, Change::WrittenTo, false,
       WRITE_CHANGED_ON_DISK, "other program", false},
      {"written to", Before::File, Change::WrittenTo, false, WRITE_CHANGED_ON_DISK, "other program",
       false},
      {"written to, Overwrite", Before::File, Change::WrittenTo, true, WRITE_OK, "new", false},
      {"replaced", Before::File, Change::Renamed, false, WRITE_CHANGED_ON_DISK, "replaced", false},
      {"replaced, Overwrite", Before::File, Change::Renamed, true, WRITE_OK, "new", false},
      {"removed", Before::File, Change::Removed, false, WRITE_CHANGED_ON_DISK, "", false},
      {"removed, Overwrite", Before::File, Change::Removed, true, WRITE_OK, "new", false},
      {"replaced by a link", Before::File, Change::LinkPlanted, false, WRITE_CHANGED_ON_DISK,
       "victim", true},
      {"replaced by a link, Overwrite", Before::File, Change::LinkPlanted, true, WRITE_OK, "new",
       false},
      {"new file", Before::Nothing, Change::None, false, WRITE_OK, "new", false},
      {"file planted", Before::Nothing, Change::FilePlanted, false, WRITE_CHANGED_ON_DISK,
       "planted", false},
      {"file planted, Overwrite", Before::Nothing, Change::FilePlanted, true, WRITE_OK, "new",
       false},
      {"link planted", Before::Nothing, Change::LinkPlanted, false, WRITE_CHANGED_ON_DISK, "victim",
       true},
      {"link planted, Overwrite", Before::Nothing, Change::LinkPlanted, true, WRITE_OK, "new",
       false},
      {"read through a link", Before::LinkToFile, Change::None, false, WRITE_OK, "new", true},
      {"read through a link, target written to", Before::LinkToFile, Change::WrittenTo, false,
       WRITE_CHANGED_ON_DISK, "other program", true},
      {"read through a link, Overwrite", Before::LinkToFile, Change::WrittenTo, true, WRITE_OK,
       "new", true},
  };
  const Bytes new_bytes{'n', 'e', 'w'};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path base = dir / std::to_string(index++);
    fs::create_directory(base);
    const fs::path name = base / "notes.txt", victim = base / "victim.txt",
                   real = base / "real.txt";
    put(victim, Bytes{'v', 'i', 'c', 't', 'i', 'm'});
    if (c.before == Before::File || c.before == Before::HardLinked) put(name, Bytes{'o', 'l', 'd'});
    if (c.before == Before::HardLinked) fs::create_hard_link(name, base / "second.txt");
    if (c.before == Before::LinkToFile) {
      put(real, Bytes{'o', 'l', 'd'});
      fs::create_symlink("real.txt", name);
    }
    const FileEntry read = entry_at(name.string());
    make_change(c.change, c.before == Before::LinkToFile ? real : name, victim);

    FileIdentity written;
    const uint16_t result =
        replace_file_contents(name.string(), new_bytes, ReplaceCheck{&read, c.overwrite, &written});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(fs::is_symlink(name), c.name_is_link);
    EXPECT_EQ(fs::exists(name) ? text_of(name) : "", c.at_name);
    EXPECT_EQ(text_of(victim), "victim");
    if (result == WRITE_OK) {
      EXPECT_TRUE(same_version(written, identity_of(stat_of(name)))) << "the file as written";
      if (c.before == Before::HardLinked) {
        EXPECT_EQ(text_of(base / "second.txt"), "new");
      }
    }
    size_t entries =
        static_cast<size_t>(std::distance(fs::directory_iterator(base), fs::directory_iterator()));
    const bool other_entry = c.before == Before::LinkToFile || c.before == Before::HardLinked;
    EXPECT_EQ(entries, 1u + fs::exists(fs::symlink_status(name)) + other_entry)
        << "a temporary was left";
  }
}

// In a sticky directory such as /tmp, user A plants a link to user B's
// file, or a world-writable file of A's, where B's window is to create its
// file: B's save writes neither, and B's Overwrite, which may not replace
// A's entry there, is refused rather than following the link or writing
// into A's file.
TEST_F(FileReplace, AStickyDirectoryKeepsPlantedNamesFromTheSave) {
  if (!root()) GTEST_SKIP() << "needs root to act as two users in one directory";
  constexpr uid_t USER_A = 65534, USER_B = 65533;
  const fs::path shared = dir / "shared", home_b = dir / "home-b";
  fs::create_directories(shared);
  fs::create_directories(home_b);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path important = home_b / "important.txt", notes = shared / "notes.txt";
  put(important, Bytes{'B', ' ', 'k', 'e', 'e', 'p', 's'});
  ASSERT_EQ(chown(home_b.c_str(), USER_B, USER_B), 0);
  ASSERT_EQ(chown(important.c_str(), USER_B, USER_B), 0);
  const auto as_user = [&](uid_t user, const std::function<int()>& body) {
    return in_child([&] { return setgid(user) != 0 || setuid(user) != 0 ? 99 : body(); });
  };
  const FileEntry opened = entry_at(notes.string());  // B's window: nothing there yet
  const Bytes text{'B', '\'', 's', ' ', 't', 'e', 'x', 't'};
  // The result as an exit status (which WRITE_CHANGED_ON_DISK does not fit in) and back.
  constexpr int CHANGED_STATUS = 250;
  const auto save_as_b = [&](bool overwrite) -> int {
    const int status = as_user(USER_B, [&] {
      const uint16_t result =
          replace_file_contents(notes.string(), text, ReplaceCheck{&opened, overwrite});
      return result == WRITE_CHANGED_ON_DISK ? CHANGED_STATUS : static_cast<int>(result);
    });
    return status == CHANGED_STATUS ? WRITE_CHANGED_ON_DISK : status;
  };

  ASSERT_EQ(as_user(USER_A, [&] { return symlink(important.c_str(), notes.c_str()); }), 0);
  EXPECT_EQ(save_as_b(false), WRITE_CHANGED_ON_DISK);
  EXPECT_EQ(save_as_b(true), WRITE_PERMISSION_DENIED);
  EXPECT_EQ(text_of(important), "B keeps");
  EXPECT_TRUE(fs::is_symlink(notes));
  fs::remove(notes);

  ASSERT_EQ(as_user(USER_A,
                    [&] {
                      const int fd = open(notes.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                      return fd >= 0 && write(fd, "A's", 3) == 3 && fchmod(fd, 0666) == 0 ? 0 : 1;
                    }),
            0);
  EXPECT_EQ(save_as_b(false), WRITE_CHANGED_ON_DISK);
  EXPECT_EQ(save_as_b(true), WRITE_PERMISSION_DENIED);
  EXPECT_EQ(text_of(notes), "A's");
  EXPECT_EQ(stat_of(notes).st_uid, USER_A);
  fs::remove(notes);

  // Nothing planted: B's file is made, B's own.
  EXPECT_EQ(save_as_b(false), WRITE_OK);
  EXPECT_EQ(text_of(notes), "B's text");
  EXPECT_EQ(stat_of(notes).st_uid, USER_B);
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

}  // namespace
