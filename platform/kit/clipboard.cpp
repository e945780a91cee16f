// The kit's clipboard: one block of bytes with a length (no terminating zero
// is part of it, so a text may hold any screen code).
#include <string>

#include "platform/kit/edit_boxes.h"

static std::string& clipboard_bytes() {
  static std::string bytes;
  return bytes;
}

void clipboard_set(const char* bytes, int length) {
  if (!bytes || length <= 0) {
    clipboard_bytes().clear();
    return;
  }
  clipboard_bytes().assign(bytes, static_cast<std::size_t>(length));
}

const std::string& clipboard() {
  return clipboard_bytes();
}
