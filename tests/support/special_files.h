// Files a reader must refuse at once: a named pipe with no writer (opening or
// reading it would wait for ever) and a link to /dev/zero (it never ends).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

// Makes both; false when either could not be made.
inline bool make_pipe_and_endless_file(const std::filesystem::path& pipe,
                                       const std::filesystem::path& endless) {
  std::error_code error;
  std::filesystem::create_symlink("/dev/zero", endless, error);
  return ::mkfifo(pipe.c_str(), 0600) == 0 && !error;
}
