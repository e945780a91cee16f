#include "ti85file/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "ti85file/file_replace.h"

uint16_t write_program_file(const uint8_t* text, const std::string& path, size_t length,
                            FileClock clock) {
  std::vector<uint8_t> image(MAX_IMAGE_LENGTH);
  const size_t image_length =
      build_program_image(text, path, length, image.data(), image.size(), clock);
  if (image_length == 0) return WRITE_DISK_FULL;  // more text than a program can hold
  return replace_file_contents(path, std::span<const uint8_t>(image.data(), image_length));
}

uint16_t read_program_file(const std::string& path, uint8_t* file_buffer, uint8_t* text_buffer,
                           size_t* out_length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return READ_CANNOT_OPEN;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return READ_CANNOT_OPEN;
  }
  if (S_ISREG(info.st_mode) && info.st_size >= static_cast<off_t>(PROGRAM_BUFFER_SIZE)) {
    ::close(fd);
    return READ_TOO_BIG;
  }

  // Read to the end, but never more than the buffer holds: a file that fills
  // it (a device, or one that grew) is too big as well.
  size_t length = 0;
  while (length < PROGRAM_BUFFER_SIZE) {
    const ssize_t count = ::read(fd, file_buffer + length, PROGRAM_BUFFER_SIZE - length);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      ::close(fd);
      return READ_CANNOT_OPEN;
    }
    if (count == 0) break;
    length += static_cast<size_t>(count);
  }
  if (length >= PROGRAM_BUFFER_SIZE) {
    ::close(fd);
    return READ_TOO_BIG;
  }
  if (::close(fd) != 0) return READ_CANNOT_CLOSE;
  return read_program_image(std::span<const uint8_t>(file_buffer, length), text_buffer, out_length);
}
