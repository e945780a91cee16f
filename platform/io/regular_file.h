#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/io/file_identity.h"

// Opening outside files for reading without ever waiting: a named pipe with
// no writer, a terminal or a device would block open() or read() for ever,
// and /dev/zero never ends, so only regular files are read.

enum class OpenFault {
  NONE,
  MISSING,      // no such file, or a directory on the way is missing
  NOT_REGULAR,  // a directory, named pipe, device or socket
  DENIED,       // no permission
  OTHER,        // another error; errno tells
};

// Opens path read-only with O_NONBLOCK and keeps it only when it is a regular
// file. Returns the descriptor, or -1 with *fault (and errno) set; *identity,
// when given, is the file's as it was opened, before anything is read.
int open_regular_file(const std::string& path, OpenFault* fault, FileIdentity* identity = nullptr);

// open_regular_file as a stdio stream for reading, or nullptr.
std::FILE* fopen_regular(const std::string& path, OpenFault* fault = nullptr);

// Reads from fd until the end of the file or until limit bytes are in out
// (then *more tells whether bytes were left). False on a read error.
bool read_at_most(int fd, std::size_t limit, std::string* out, bool* more);
