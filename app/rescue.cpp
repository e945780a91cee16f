#include "app/rescue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/menu_bar.h"
#include "app/program_window.h"
#include "charset/code_swap.h"
#include "platform/kit/kit.h"
#include "ti85file/program_file.h"

namespace {

bool write_all(int fd, const void* data, std::size_t n) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    bytes += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// "dir/NAME.85P" -> "dir/NAME-rescued-XXXXXX.85P"; mkstemps creates the file
// exclusively, so nothing existing is overwritten.
std::string rescue_template(const std::string& file_name) {
  std::string path = file_name.empty() ? std::string("Un-Named") : file_name;
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-rescued-XXXXXX" + path.substr(dot);
}

std::string rescue_window(Window window) {
  const std::string file_name = program_file_name(window);
  std::string name = rescue_template(file_name);
  const std::size_t suffix = name.size() - name.rfind("XXXXXX") - 6;
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  int fd = ::mkstemps(buffer.data(), static_cast<int>(suffix));
  if (fd < 0) return {};
  std::string text = window_text(window);
  bool ok;
  if (is_program_file_name(file_name)) {
    std::vector<std::uint8_t> codes(text.begin(), text.end());
    if (codes.size() > MAX_PROGRAM_TEXT) codes.resize(MAX_PROGRAM_TEXT);
    swap_codes(codes.data(), codes.size());
    std::vector<std::uint8_t> image(MAX_IMAGE_LENGTH);
    std::size_t n = build_program_image(codes.data(), file_name, codes.size(), image.data(), image.size());
    ok = n > 0 && write_all(fd, image.data(), n);
  } else {
    ok = write_all(fd, text.data(), text.size());
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(buffer.data());
    return {};
  }
  return std::string(buffer.data());
}

}  // namespace

std::vector<std::string> rescue_unsaved_texts() {
  std::vector<std::string> written;
  Window application = application_window();
  if (!application) return written;
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    if (!is_program_window(child) || !text_changed(child)) continue;
    std::string path = rescue_window(child);
    if (!path.empty()) written.push_back(path);
  }
  return written;
}
