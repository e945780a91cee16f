#include "platform/io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

int open_regular_file(const std::string& path, OpenFault* fault, FileIdentity* identity) {
  *fault = OpenFault::NONE;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
        *fault = OpenFault::MISSING;
        break;
      case EACCES:
      case EPERM:
        *fault = OpenFault::DENIED;
        break;
      case ENXIO:  // a socket, or a device nobody serves
        *fault = OpenFault::NOT_REGULAR;
        break;
      default:
        *fault = OpenFault::OTHER;
        break;
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    *fault = OpenFault::OTHER;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    *fault = OpenFault::NOT_REGULAR;
    return -1;
  }
  if (identity) *identity = identity_of(info);
  return fd;
}

std::FILE* fopen_regular(const std::string& path, OpenFault* fault) {
  OpenFault ignored = OpenFault::NONE;
  const int fd = open_regular_file(path, fault ? fault : &ignored);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    if (fault) *fault = OpenFault::OTHER;
  }
  return file;
}

bool read_at_most(int fd, std::size_t limit, std::string* out, bool* more) {
  out->clear();
  *more = false;
  char chunk[65536];
  for (;;) {
    // One byte past the limit tells whether anything was left.
    const std::size_t want = std::min(sizeof chunk, limit + 1 - out->size());
    const ssize_t count = ::read(fd, chunk, want);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    out->append(chunk, static_cast<std::size_t>(count));
    if (out->size() > limit) {
      out->resize(limit);
      *more = true;
      return true;
    }
  }
}
