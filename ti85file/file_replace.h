#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/file_identity.h"

// Replacing a file's contents so that a failure never leaves it truncated or
// half written. Where a new file beside the target can take the target's
// place unnoticed (same owner, group, mode and extended attributes, no other
// hard link), the bytes go to that file, which is renamed over the target only
// once it is complete, synced and closed. Otherwise the file is rewritten in
// place, but only after the room for the new bytes has been reserved, and it
// is shortened only once the new bytes are written and synced.

// The system calls that can fail while the bytes go out; tests inject faults.
struct FileWriteOps {
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*fsync)(int fd);
  int (*close)(int fd);
};

extern const FileWriteOps POSIX_FILE_WRITE_OPS;

// The writer result for an operating-system error number: the DOS-style codes
// 2 to 7 where one fits, otherwise the number itself (8 when it would collide
// with those codes).
uint16_t write_result_for_errno(int error);

// Writes bytes to fd until all are written or a write fails; returns the
// number written.
size_t write_fully(int fd, std::span<const uint8_t> bytes, const FileWriteOps& ops);

// What a save over a file it read holds it to. Files live on shared
// machines: between the read and the save another program may have written
// the file, replaced it, removed it, or planted a link or a file of its own
// where there was none (in a sticky directory such as /tmp, to have the
// save write another of the user's files, or write to a file the planter
// reads).
struct ReplaceCheck {
  // What the name held when the file was read (or last written). The save
  // writes only to that file, unchanged since, reached through the same
  // link if it was read through one; where there was nothing, it makes the
  // file only if there still is nothing (exclusive creation). Anything else
  // gives WRITE_CHANGED_ON_DISK with nothing written. nullptr: whatever the
  // name holds now (a name the user typed, --pack).
  const FileEntry* read = nullptr;
  // The user saw what the name holds now and wants the bytes there: the
  // file read, or one reached through the link it was read through, is
  // written as any file; anything else (another file, a link that was not
  // there) is replaced as a name by a new file, never written into and
  // never followed, and where the directory does not allow that (another
  // user's file in a sticky directory) the save is refused.
  bool overwrite = false;
  // On WRITE_OK: the file as written, for the next save's check.
  FileIdentity* written = nullptr;
};

// Puts bytes into the file at path, returning a writer result (WRITE_OK on
// success). A character device, a directory, a FIFO or any other file that is
// not a regular one gives WRITE_PERMISSION_DENIED with nothing written; an
// existing file that is not writable gives the same. A symbolic link's target
// is written, the link kept; the link is followed as the kernel follows it,
// so that its rules for links in sticky directories hold.
uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const FileWriteOps& ops = POSIX_FILE_WRITE_OPS);
uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const ReplaceCheck& check,
                               const FileWriteOps& ops = POSIX_FILE_WRITE_OPS);

// path_directory and path_file_name as strings: the directory part of a path
// ("." when it has none, "/" for the root's files) and the name after the
// last slash.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);

// Syncs a directory, so that a file just made or renamed in it stays after a
// crash; a directory that cannot be opened is left alone.
void sync_directory(const std::string& directory);

// The name cut to at most limit bytes, never inside a UTF-8 character; its
// extension (from the last dot) is kept where that leaves room for some of
// what comes before it.
std::string shortened_file_name(std::string_view name, std::size_t limit);

// The temporary a save makes beside its target: ".NAME.vornak-save-XXXXXX",
// the name shortened to fit a directory entry (NAME_MAX bytes).
std::string save_temporary_template(std::string_view file_name);
// Whether a directory entry's name has that form.
bool is_save_temporary_name(std::string_view entry_name);
