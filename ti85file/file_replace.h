#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Replacing a file's contents so that a failure never leaves it truncated or
// half written: the bytes go to a new file in the same directory, which is
// renamed over the target only once it is complete, synced and closed.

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
// success). A character device gives WRITE_PERMISSION_DENIED with nothing
// written; an existing file that is not writable gives the same. Where no new
// file can be made beside the target (a FIFO, a dangling symbolic link, a
// directory that refuses new files while the file itself is writable) the
// file is written in place, as a plain create-and-truncate would.
uint16_t replace_file_contents(const std::string& path, std::span<const uint8_t> bytes,
                               const FileWriteOps& ops = POSIX_FILE_WRITE_OPS);
