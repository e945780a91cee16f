#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// Puts bytes into the file at path, returning a writer result (WRITE_OK on
// success). A character device, a directory, a FIFO or any other file that is
// not a regular one gives WRITE_PERMISSION_DENIED with nothing written; an
// existing file that is not writable gives the same. A symbolic link's target
// is written, the link kept.
uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const FileWriteOps& ops = POSIX_FILE_WRITE_OPS);

// path_directory and path_file_name as strings: the directory part of a path
// ("." when it has none, "/" for the root's files) and the name after the
// last slash.
std::string directory_of(const std::string& path);
std::string file_name_of(const std::string& path);

// Syncs a directory, so that a file just made or renamed in it stays after a
// crash; a directory that cannot be opened is left alone.
void sync_directory(const std::string& directory);

// The temporary a save makes beside its target: ".NAME.vornak-save-XXXXXX"
// (without the name when it is too long for the directory entry).
std::string save_temporary_template(std::string_view file_name);
// Whether a directory entry's name has that form.
bool is_save_temporary_name(std::string_view entry_name);
