#include "app/rescue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/menu_bar.h"
#include "app/program_window.h"
#include "charset/code_swap.h"
#include "environment/xdg_directories.h"
#include "platform/io/printable_name.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/windows.h"
#include "text_conversion/text_file.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"

namespace {

constexpr std::string_view RESCUE_MARK = "-rescued-XXXXXX";

// "NAME.85P" -> "NAME-rescued-XXXXXX.85P", the name shortened so that the
// whole fits a directory entry; mkstemps creates the file exclusively, so
// nothing existing is overwritten. suffix: the bytes after the X's.
struct RescueTemplate {
  std::string name;
  int suffix = 0;
};
RescueTemplate rescue_template(const std::string& name) {
  const std::string fitted = shortened_file_name(name, NAME_MAX - RESCUE_MARK.size());
  std::size_t dot = fitted.find_last_of('.');
  if (dot == std::string::npos || dot == 0) dot = fitted.size();
  return {fitted.substr(0, dot) + std::string(RESCUE_MARK) + fitted.substr(dot),
          static_cast<int>(fitted.size() - dot)};
}

// mkdir -p with private directories; true when the path is a directory.
bool make_directories(const std::string& path) {
  // Starting at 1 keeps the leading slash from yielding an empty part: "/a/b" makes "/a", then
  // "/a/b".
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  // EEXIST is also what mkdir reports for a plain file, so the finished path is checked for being
  // a directory.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The bytes a window's rescue file holds: a program image for a program
// file (its text when no image can hold it), the text itself otherwise.
std::vector<std::uint8_t> rescue_bytes(Window window, const std::string& file_name) {
  const std::string text = window_text(window);
  if (!is_program_file_name(file_name)) {
    const std::string bytes = text_file_bytes(text, program_line_ends(window));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> codes(text.begin(), text.end());
  swap_codes(codes.data(), codes.size());
  // Under the name its Save would store.
  std::string name = window_program_name(window);
  if (name.empty()) name = program_name_for(file_name);
  std::vector<std::uint8_t> image(MAX_IMAGE_LENGTH);
  const std::size_t length = codes.size() <= MAX_PROGRAM_TEXT
                                 ? build_named_program_image(codes.data(), name, codes.size(),
                                                             image.data(), image.size())
                                 : 0;
  if (length == 0) return std::vector<std::uint8_t>(text.begin(), text.end());
  image.resize(length);
  return image;
}

// Creates a new file in the directory and writes and syncs the bytes; the
// path, or empty when the directory would not take them.
std::string write_rescue_file(const RescuePlace& place, const std::string& name,
                              const std::vector<std::uint8_t>& bytes) {
  const std::string& directory = place.directory;
  if (directory.empty() || (place.make && !make_directories(directory))) return {};
  const RescueTemplate fitted = rescue_template(name);
  const std::string path = directory + "/" + fitted.name;
  std::vector<char> buffer(path.begin(), path.end());
  buffer.push_back('\0');
  const int fd = ::mkostemps(buffer.data(), fitted.suffix, O_CLOEXEC);
  if (fd < 0) return {};
  bool ok = write_fully(fd, bytes, POSIX_FILE_WRITE_OPS) == bytes.size() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(buffer.data());
    return {};
  }
  sync_directory(directory);
  return std::string(buffer.data());
}

}  // namespace

std::vector<RescuePlace> rescue_places(const std::string& file_name, const XdgVariables& variables) {
  std::vector<RescuePlace> places;
  if (!file_name.empty()) {
    places.push_back({directory_of(file_name), false});
  } else {
    char here[4096];
    places.push_back({::getcwd(here, sizeof here) != nullptr ? std::string(here) : ".", false});
  }
  if (const std::string state = state_directory(variables); !state.empty()) {
    places.push_back({state, true});
  }
  places.push_back({"/tmp", false});
  return places;
}

std::vector<RescuedText> rescue_unsaved_texts() {
  std::vector<RescuedText> rescued;
  Window application = application_window();
  if (!application) return rescued;
  const XdgVariables variables = process_xdg_variables();
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    if (!is_program_window(child) || !text_changed(child)) continue;
    const std::string file_name = program_file_name(child);
    const std::vector<std::uint8_t> bytes = rescue_bytes(child, file_name);
    RescuedText text{file_name.empty() ? std::string(UN_NAMED) : file_name, {}};
    const std::string name = file_name.empty() ? std::string(UN_NAMED) : file_name_of(file_name);
    for (const RescuePlace& place : rescue_places(file_name, variables)) {
      text.path = write_rescue_file(place, name, bytes);
      if (!text.path.empty()) break;
    }
    rescued.push_back(text);
  }
  return rescued;
}

void print_rescue_notice(const std::vector<RescuedText>& texts, std::FILE* stream) {
  for (const RescuedText& text : texts) {
    const std::string window = printable_name(text.window);
    if (text.path.empty()) {
      std::fprintf(stream, "vornak: unsaved text of %s could not be kept anywhere\n", window.c_str());
    } else {
      std::fprintf(stream, "vornak: unsaved text of %s kept in %s\n", window.c_str(),
                   printable_name(text.path).c_str());
    }
  }
  std::fflush(stream);
}
