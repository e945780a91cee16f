#include "ti85file/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ti85file/program_file.h"

namespace {

ssize_t posix_write(int fd, const void* bytes, size_t count) {
  return ::write(fd, bytes, count);
}
int posix_fsync(int fd) {
  return ::fsync(fd);
}
int posix_close(int fd) {
  return ::close(fd);
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t default_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes, syncs when asked, and closes; the first failure decides the result.
uint16_t finish_file(int fd, std::span<const uint8_t> bytes, bool sync, const FileWriteOps& ops) {
  const size_t written = write_fully(fd, bytes, ops);
  int sync_error = 0;
  if (sync && written == bytes.size() && ops.fsync(fd) != 0) sync_error = errno;
  if (ops.close(fd) != 0) return write_result_for_errno(errno);
  if (written != bytes.size()) return WRITE_DISK_FULL;
  if (sync_error != 0) return write_result_for_errno(sync_error);
  return WRITE_OK;
}

uint16_t write_in_place(const std::string& path, std::span<const uint8_t> bytes,
                        const FileWriteOps& ops) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return write_result_for_errno(errno);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode)) {
    ops.close(fd);
    return WRITE_PERMISSION_DENIED;
  }
  return finish_file(fd, bytes, false, ops);
}

}  // namespace

const FileWriteOps POSIX_FILE_WRITE_OPS = {posix_write, posix_fsync, posix_close};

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

uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const FileWriteOps& ops) {
  std::string target = path;
  mode_t mode = default_file_mode();
  bool exists = false;

  struct stat link_info {};
  if (::lstat(path.c_str(), &link_info) == 0) {
    if (S_ISLNK(link_info.st_mode)) {
      // Replace the file the link names and keep the link itself.
      char resolved[PATH_MAX];
      if (::realpath(path.c_str(), resolved) == nullptr) return write_in_place(path, bytes, ops);
      target = resolved;
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return write_result_for_errno(errno);
    if (S_ISCHR(info.st_mode)) return WRITE_PERMISSION_DENIED;
    if (S_ISDIR(info.st_mode)) return WRITE_PERMISSION_DENIED;
    if (!S_ISREG(info.st_mode)) return write_in_place(target, bytes, ops);
    if (::access(target.c_str(), W_OK) != 0) return write_result_for_errno(errno);
    exists = true;
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return write_result_for_errno(errno);
  }

  std::string temp = directory_of(target) + "/.vornak-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM)) return write_in_place(target, bytes, ops);
    return write_result_for_errno(error);
  }
  ::fchmod(fd, mode);

  const uint16_t result = finish_file(fd, bytes, true, ops);
  if (result != WRITE_OK) {
    ::unlink(temp.c_str());
    return result;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return write_result_for_errno(error);
  }
  return WRITE_OK;
}
