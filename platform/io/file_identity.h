// What tells one file on disk from another, and one version of a file from
// the next: a save compares what a name holds now with what it held when the
// file was read, so that another program's changes are never written over
// unasked.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;  // st_mtim
  uid_t owner = 0;               // for messages only
};

FileIdentity identity_of(const struct stat& info);
// One file: the same device and inode.
bool same_file(const FileIdentity& a, const FileIdentity& b);
// The same file, not written to since (its size and modification time).
bool same_version(const FileIdentity& a, const FileIdentity& b);

// A name on disk: the file it leads to, and the symbolic link it leads
// through when it is one.
struct FileEntry {
  FileIdentity file;      // exists is false for nothing, or a link that leads nowhere
  bool link = false;      // the name is a symbolic link ...
  std::string link_text;  // ... with this text
  bool unknown = false;   // the name could not be looked at (no permission)
};

// Looks at the name as the kernel resolves it, so that its rules for links
// in sticky directories hold: a link it refuses to follow is unknown ground.
FileEntry entry_at(const std::string& path);

// How a name differs from what it held when the file was read.
enum class DiskChange {
  NONE,
  CHANGED,   // the same file, written to since
  REPLACED,  // another file or another link has the name
  REMOVED,   // nothing has the name any more (or a link that leads nowhere)
  APPEARED,  // there was nothing, now something has the name
};
DiskChange change_between(const FileEntry& read, const FileEntry& now);

// The name of a user for messages: the login name, else the number.
std::string user_name(uid_t uid);
