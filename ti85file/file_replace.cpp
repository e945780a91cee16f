#include "ti85file/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/path_parts.h"
#include "platform/utf8.h"
#include "ti85file/program_file.h"

namespace {

constexpr std::string_view TEMPORARY_MARK = ".vornak-save-";
constexpr std::size_t TEMPORARY_RANDOM_LENGTH = 6;  // mkostemp's XXXXXX
// Room left for the mark and the dot in a directory entry of NAME_MAX bytes.
constexpr std::size_t TEMPORARY_NAME_LIMIT = NAME_MAX - 1 - TEMPORARY_MARK.size() - TEMPORARY_RANDOM_LENGTH;
// A temporary nobody holds and nobody wrote for this long is left from a save
// that was killed. A save holds its temporary locked until it is renamed; the
// age covers the moments between its creation and its lock.
constexpr time_t STALE_TEMPORARY_SECONDS = 2;

ssize_t posix_write(int fd, const void* bytes, size_t count) {
  return ::write(fd, bytes, count);
}
int posix_fsync(int fd) {
  return ::fsync(fd);
}
int posix_close(int fd) {
  return ::close(fd);
}

mode_t default_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool is_random_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Removes temporaries of ours that a killed save left in the directory: our
// name pattern, our own regular files with one link, old and not locked by a
// save that is still running.
void remove_stale_temporaries(const std::string& directory) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  const int directory_fd = ::dirfd(listing);
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    if (!is_save_temporary_name(entry->d_name)) continue;
    const int fd = ::openat(directory_fd, entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        info.st_nlink == 1 && info.st_mtime + STALE_TEMPORARY_SECONDS < now &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(directory_fd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(listing);
}

// The names of a file's extended attributes (ACLs among them); false when
// they cannot be listed. A file system without them has none.
bool attribute_names(int fd, const std::string* path, std::vector<std::string>* names) {
  names->clear();
  for (int attempt = 0; attempt < 4; ++attempt) {
    ssize_t size = path ? ::listxattr(path->c_str(), nullptr, 0) : ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::vector<char> list(static_cast<size_t>(size) + 1);
    size = path ? ::listxattr(path->c_str(), list.data(), list.size())
                : ::flistxattr(fd, list.data(), list.size());
    if (size < 0 && errno == ERANGE) continue;
    if (size < 0) return false;
    for (size_t at = 0; at < static_cast<size_t>(size);) {
      std::string name(list.data() + at);
      at += name.size() + 1;
      if (!name.empty()) names->push_back(name);
    }
    return true;
  }
  return false;
}

bool attribute_value(int fd, const std::string* path, const std::string& name, std::string* value) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    ssize_t size = path ? ::getxattr(path->c_str(), name.c_str(), nullptr, 0)
                        : ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->assign(static_cast<size_t>(size), '\0');
    size = path ? ::getxattr(path->c_str(), name.c_str(), value->data(), value->size())
                : ::fgetxattr(fd, name.c_str(), value->data(), value->size());
    if (size < 0 && errno == ERANGE) continue;
    if (size < 0) return false;
    value->resize(static_cast<size_t>(size));
    return true;
  }
  return false;
}

// Gives the new file the target's extended attributes, exactly.
bool copy_attributes(int temp_fd, const std::string& target) {
  std::vector<std::string> wanted, present;
  if (!attribute_names(-1, &target, &wanted) || !attribute_names(temp_fd, nullptr, &present)) {
    return false;
  }
  for (const std::string& name : present) {
    bool keep = false;
    for (const std::string& other : wanted) keep = keep || other == name;
    if (!keep && ::fremovexattr(temp_fd, name.c_str()) != 0) return false;
  }
  for (const std::string& name : wanted) {
    std::string value, current;
    if (!attribute_value(-1, &target, name, &value)) return false;
    if (attribute_value(temp_fd, nullptr, name, &current) && current == value) continue;
    if (::fsetxattr(temp_fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// Makes the new file indistinguishable from the target but for its bytes;
// false when that cannot be done (another user's file, a group we are not in).
bool take_place_of(int temp_fd, const std::string& target, const struct stat& info) {
  struct stat temp {};
  if (::fstat(temp_fd, &temp) != 0) return false;
  if ((temp.st_uid != info.st_uid || temp.st_gid != info.st_gid) &&
      ::fchown(temp_fd, info.st_uid, info.st_gid) != 0) {
    return false;
  }
  if (::fchmod(temp_fd, info.st_mode & 07777) != 0) return false;
  if (!copy_attributes(temp_fd, target)) return false;
  // The kernel drops set-group-ID for a group we are not in without a word.
  if (::fstat(temp_fd, &temp) != 0) return false;
  return temp.st_uid == info.st_uid && temp.st_gid == info.st_gid &&
         (temp.st_mode & 07777) == (info.st_mode & 07777);
}

// The file behind fd as it is now, when the caller wants it.
void note_identity(int fd, FileIdentity* identity) {
  struct stat info {};
  if (identity && ::fstat(fd, &info) == 0) *identity = identity_of(info);
}

// Writes, syncs and closes; the first failure decides the result.
uint16_t finish_file(int fd, std::span<const uint8_t> bytes, const FileWriteOps& ops,
                     FileIdentity* identity) {
  const size_t written = write_fully(fd, bytes, ops);
  int sync_error = 0;
  if (written == bytes.size() && ops.fsync(fd) != 0) sync_error = errno;
  note_identity(fd, identity);
  if (ops.close(fd) != 0) return write_result_for_errno(errno);
  if (written != bytes.size()) return WRITE_DISK_FULL;
  if (sync_error != 0) return write_result_for_errno(sync_error);
  return WRITE_OK;
}

// Makes the file at least size bytes long without touching its bytes: the
// space the new contents need is taken before any old byte is overwritten.
int reserve_room(int fd, off_t old_size, std::span<const uint8_t> bytes) {
  const off_t size = static_cast<off_t>(bytes.size());
  if (size <= old_size) return 0;
  int error = 0;
  do {
    error = ::posix_fallocate(fd, old_size, size - old_size);
  } while (error == EINTR);
  if (error != EOPNOTSUPP && error != EINVAL && error != ENOSYS) return error;
  // No allocation on this file system: write the new tail behind the old end.
  off_t at = old_size;
  while (at < size) {
    const ssize_t count = ::pwrite(fd, bytes.data() + at, static_cast<size_t>(size - at), at);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count < 0 ? errno : ENOSPC;
    at += count;
  }
  return 0;
}

// Rewrites an existing file (or creates one through a dangling link) in
// place; an error before the new bytes are known to fit leaves the old ones.
// With expected, the file opened must be that version of it.
uint16_t write_in_place(const std::string& path, std::span<const uint8_t> bytes,
                        const FileWriteOps& ops, bool create, const FileIdentity* expected,
                        FileIdentity* identity) {
  const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return write_result_for_errno(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ops.close(fd);
    return WRITE_PERMISSION_DENIED;
  }
  if (expected && !same_version(identity_of(info), *expected)) {
    ops.close(fd);
    return WRITE_CHANGED_ON_DISK;
  }
  const off_t old_size = info.st_size;
  if (const int error = reserve_room(fd, old_size, bytes); error != 0) {
    if (::fstat(fd, &info) == 0 && info.st_size != old_size) {
      [[maybe_unused]] int ignored = ::ftruncate(fd, old_size);
    }
    ops.close(fd);
    return write_result_for_errno(error);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    const int error = errno;
    ops.close(fd);
    return write_result_for_errno(error);
  }
  const size_t written = write_fully(fd, bytes, ops);
  int error = written == bytes.size() ? 0 : (errno != 0 ? errno : ENOSPC);
  if (error == 0 && ops.fsync(fd) != 0) error = errno;
  // Only now that the new bytes are on the disk may the old tail go.
  if (error == 0 && static_cast<off_t>(bytes.size()) < old_size) {
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ops.fsync(fd) != 0) error = errno;
  }
  if (error == 0) note_identity(fd, identity);
  if (ops.close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return WRITE_OK;
  if (error == ENOSPC || error == EIO) return WRITE_DISK_FULL;
  return write_result_for_errno(error);
}

// The complete temporary takes the name only where nothing has it yet (a
// link that leads nowhere counts as something). 0, EEXIST, another error,
// or -1 where the file system can do neither (the caller makes the file
// itself).
int link_exclusively(const std::string& temp, const std::string& path) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // NFS and others without it: a second link, which fails where the name exists.
  if (::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  return errno == EEXIST ? EEXIST : -1;
}

// O_EXCL where neither works: a failure removes the file just made.
uint16_t write_exclusively(const std::string& path, std::span<const uint8_t> bytes,
                           const FileWriteOps& ops, FileIdentity* written) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
             default_file_mode());
  if (fd < 0) return errno == EEXIST ? WRITE_CHANGED_ON_DISK : write_result_for_errno(errno);
  const uint16_t result = finish_file(fd, bytes, ops, written);
  if (result != WRITE_OK) ::unlink(path.c_str());
  return result;
}

// A new file of the user's, complete before it has the name. exclusive:
// only where nothing has the name; otherwise it takes the name from
// whatever has it, which is neither written into nor followed.
uint16_t create_new_file(const std::string& path, std::span<const uint8_t> bytes,
                         const FileWriteOps& ops, bool exclusive, FileIdentity* written) {
  const std::string directory = directory_of(path);
  remove_stale_temporaries(directory);
  std::string temp = directory + "/" + save_temporary_template(file_name_of(path));
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return write_result_for_errno(errno);
  ::flock(fd, LOCK_EX | LOCK_NB);  // ours until renamed: not stale for others
  if (::fchmod(fd, default_file_mode()) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return write_result_for_errno(error);
  }
  const uint16_t result = finish_file(fd, bytes, ops, written);
  if (result != WRITE_OK) {
    ::unlink(temp.c_str());
    return result;
  }
  const int error = exclusive ? link_exclusively(temp, path)
                              : (::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno);
  if (error != 0) ::unlink(temp.c_str());
  if (error == -1) return write_exclusively(path, bytes, ops, written);
  if (error == EEXIST && exclusive) return WRITE_CHANGED_ON_DISK;
  if (error != 0) return write_result_for_errno(error);
  sync_directory(directory);
  return WRITE_OK;
}

// Replaces the contents of what path leads to (a link's target, the link
// kept), keeping the file's owner, group, mode, attributes and links. With
// expected, only that version of that file is written.
uint16_t update_file(const std::string& path, std::span<const uint8_t> bytes,
                     const FileWriteOps& ops, const FileIdentity* expected, FileIdentity* written) {
  std::string target = path;
  bool exists = false;
  struct stat info {};

  if (::lstat(path.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) {
      // The kernel follows the link first, so that its rules for links in
      // sticky directories (fs.protected_symlinks) are not bypassed by
      // resolving the link ourselves and opening the target directly.
      if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return write_result_for_errno(errno);
        if (expected) return WRITE_CHANGED_ON_DISK;
        return write_in_place(path, bytes, ops, true, nullptr,
                              written);  // a dangling link: make its file
      }
      char resolved[PATH_MAX];
      if (::realpath(path.c_str(), resolved) == nullptr) return write_result_for_errno(errno);
      struct stat resolved_info {};
      if (::stat(resolved, &resolved_info) != 0 ||
          !same_file(identity_of(resolved_info), identity_of(info))) {
        return WRITE_CHANGED_ON_DISK;  // the link was changed meanwhile
      }
      target = resolved;
    }
    if (!S_ISREG(info.st_mode)) return WRITE_PERMISSION_DENIED;
    if (::access(target.c_str(), W_OK) != 0) return write_result_for_errno(errno);
    exists = true;
  } else if (errno != ENOENT) {
    return write_result_for_errno(errno);
  }
  if (expected && !(exists && same_version(identity_of(info), *expected))) {
    return WRITE_CHANGED_ON_DISK;
  }

  const std::string directory = directory_of(target);
  remove_stale_temporaries(directory);
  // A rename would cut the other links off the new contents.
  if (exists && info.st_nlink > 1)
    return write_in_place(target, bytes, ops, false, expected, written);

  std::string temp = directory + "/" + save_temporary_template(file_name_of(target));
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM || error == ENAMETOOLONG)) {
      return write_in_place(target, bytes, ops, false, expected, written);
    }
    return write_result_for_errno(error);
  }
  ::flock(fd, LOCK_EX | LOCK_NB);  // ours until renamed: not stale for others
  if (exists ? !take_place_of(fd, target, info) : ::fchmod(fd, default_file_mode()) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    if (!exists) return WRITE_PERMISSION_DENIED;
    return write_in_place(target, bytes, ops, false, expected, written);
  }

  const uint16_t result = finish_file(fd, bytes, ops, written);
  if (result != WRITE_OK) {
    ::unlink(temp.c_str());
    return result;
  }
  // Writing and syncing take time: the file must still be the one read.
  struct stat now {};
  if (expected &&
      (::stat(target.c_str(), &now) != 0 || !same_version(identity_of(now), *expected))) {
    ::unlink(temp.c_str());
    return WRITE_CHANGED_ON_DISK;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    // A sticky directory keeps us from replacing a file we may write.
    if (exists && (error == EPERM || error == EACCES)) {
      return write_in_place(target, bytes, ops, false, expected, written);
    }
    return write_result_for_errno(error);
  }
  sync_directory(directory);
  return WRITE_OK;
}

}  // namespace

const FileWriteOps POSIX_FILE_WRITE_OPS = {posix_write, posix_fsync, posix_close};

std::string directory_of(const std::string& path) {
  return std::string(path_directory(path));
}

std::string file_name_of(const std::string& path) {
  return std::string(path_file_name(path));
}

void sync_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

uint16_t write_result_for_errno(int error) {
  switch (error) {
    case 0:
      return WRITE_OK;
    case ENOENT:
      return WRITE_NO_SUCH_FILE;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return WRITE_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return WRITE_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENXIO:
      return WRITE_PERMISSION_DENIED;
    case EBADF:
      return WRITE_BAD_FILE_NUMBER;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WRITE_DISK_FULL;
    default:
      return static_cast<uint16_t>(error > WRITE_DISK_FULL ? error : WRITE_DISK_FULL + 1);
  }
}

size_t write_fully(int fd, std::span<const uint8_t> bytes, const FileWriteOps& ops) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ops.write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
  return written;
}

std::string shortened_file_name(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return std::string(name);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot < limit) {
    const std::string_view extension = name.substr(dot);
    return std::string(utf8_prefix(name.substr(0, dot), limit - extension.size())) +
           std::string(extension);
  }
  return std::string(utf8_prefix(name, limit));
}

std::string save_temporary_template(std::string_view file_name) {
  std::string name = "." + shortened_file_name(file_name, TEMPORARY_NAME_LIMIT);
  name += TEMPORARY_MARK;
  name.append(TEMPORARY_RANDOM_LENGTH, 'X');
  return name;
}

bool is_save_temporary_name(std::string_view entry_name) {
  if (entry_name.size() < TEMPORARY_MARK.size() + TEMPORARY_RANDOM_LENGTH) return false;
  const std::string_view random = entry_name.substr(entry_name.size() - TEMPORARY_RANDOM_LENGTH);
  entry_name.remove_suffix(TEMPORARY_RANDOM_LENGTH);
  if (!entry_name.ends_with(TEMPORARY_MARK) || entry_name.front() != '.') return false;
  for (char c : random) {
    if (!is_random_character(c)) return false;
  }
  return true;
}

uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const FileWriteOps& ops) {
  return replace_file_contents(path, bytes, ReplaceCheck{}, ops);
}

uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const ReplaceCheck& check, const FileWriteOps& ops) {
  if (!check.read) return update_file(path, bytes, ops, nullptr, check.written);
  const FileEntry& read = *check.read;
  const FileEntry now = entry_at(path);
  if (!check.overwrite) {
    if (change_between(read, now) != DiskChange::NONE) return WRITE_CHANGED_ON_DISK;
    if (!now.link && !now.file.exists && !now.unknown) {
      return create_new_file(path, bytes, ops, true, check.written);
    }
    return update_file(path, bytes, ops, read.file.exists ? &read.file : nullptr, check.written);
  }
  const bool link_read_through = now.link && read.link && now.link_text == read.link_text;
  if (now.link ? !link_read_through : !same_file(now.file, read.file)) {
    return create_new_file(path, bytes, ops, false, check.written);
  }
  return update_file(path, bytes, ops, nullptr, check.written);
}
