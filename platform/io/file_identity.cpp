#include "platform/io/file_identity.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

FileIdentity identity_of(const struct stat& info) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  identity.modified_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  identity.owner = info.st_uid;
  return identity;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

bool same_version(const FileIdentity& a, const FileIdentity& b) {
  return same_file(a, b) && a.size == b.size && a.modified_ns == b.modified_ns;
}

FileEntry entry_at(const std::string& path) {
  FileEntry entry;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    entry.unknown = errno != ENOENT && errno != ENOTDIR;
    return entry;
  }
  if (!S_ISLNK(info.st_mode)) {
    entry.file = identity_of(info);
    return entry;
  }
  entry.link = true;
  std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0) break;
    if (static_cast<std::size_t>(length) < text.size()) {
      entry.link_text.assign(text.data(), static_cast<std::size_t>(length));
      break;
    }
    text.resize(text.size() * 2);  // the link was changed to a longer one meanwhile
  }
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) {
    entry.file = identity_of(target);
  } else {
    entry.unknown = errno != ENOENT && errno != ENOTDIR;
  }
  return entry;
}

DiskChange change_between(const FileEntry& read, const FileEntry& now) {
  const bool read_anything = read.file.exists || read.link;
  if (now.link != read.link || now.link_text != read.link_text) {
    if (!read_anything) return DiskChange::APPEARED;
    return now.link || now.file.exists ? DiskChange::REPLACED : DiskChange::REMOVED;
  }
  // The same name as then, where the kernel lets us look no further: the
  // write says why it cannot go there.
  if (now.unknown) return DiskChange::NONE;
  if (!read.file.exists) return now.file.exists ? DiskChange::APPEARED : DiskChange::NONE;
  if (!now.file.exists) return DiskChange::REMOVED;
  if (!same_file(read.file, now.file)) return DiskChange::REPLACED;
  return same_version(read.file, now.file) ? DiskChange::NONE : DiskChange::CHANGED;
}

std::string user_name(uid_t uid) {
  std::vector<char> buffer(1024);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error == 0 && found && found->pw_name) return found->pw_name;
    return "user " + std::to_string(uid);
  }
}
