// Feeds arbitrary text to the reader of /proc/locks as if the kernel had
// written it: the holders found are among the file's lines, never ourselves.
#include <sys/sysmacros.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/file_hold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FileIdentity file;
  file.exists = true;
  file.device = makedev(0xfe, 0x00);
  file.inode = 42;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (pid_t pid : flock_holders(text, file, 7)) {
    if (pid == 7) std::abort();
  }
  return 0;
}
