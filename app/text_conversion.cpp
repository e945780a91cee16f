#include "app/text_conversion.h"

#include "app/file_messages.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "charset/text_form.h"
#include "ti85file/program_file.h"

namespace {

bool read_whole_file(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ends_with_85p(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view tail = path.substr(path.size() - 4);
  return tail[0] == '.' && tail[1] == '8' && tail[2] == '5' && (tail[3] == 'P' || tail[3] == 'p');
}

// Reads a program file; on failure prints the reader's message.
bool read_program_as_utf8(const char* path, std::string& out) {
  std::vector<uint8_t> file_buffer(PROGRAM_BUFFER_SIZE, 0);
  std::vector<uint8_t> text_buffer(PROGRAM_BUFFER_SIZE, 0);
  size_t length = 0;
  const uint16_t code = read_program_file(path, file_buffer.data(), text_buffer.data(), &length);
  if (code != READ_OK) {
    std::fprintf(stderr, "%s: %s\n", path, read_error_text(code));
    return false;
  }
  out = program_text_to_utf8(text_buffer.data(), length);
  return true;
}

int usage(FILE* to, int status) {
  std::fputs(
      "usage: vornak --text FILE.85P          print a program as UTF-8 text\n"
      "       vornak --pack TEXTFILE OUT.85P  build a program file from UTF-8 text\n"
      "       vornak FILE...                  print the text of each file\n",
      to);
  return status;
}

int convert_to_text(const char* path) {
  std::string text;
  if (!read_program_as_utf8(path, text)) return 1;
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int pack_text(const char* text_path, const char* out_path) {
  std::string utf8;
  if (!read_whole_file(text_path, utf8)) {
    std::fprintf(stderr, "%s: %s\n", text_path, std::strerror(errno));
    return 1;
  }
  const PackedText packed = utf8_to_program_text(utf8);
  if (!packed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", text_path, packed.error.c_str());
    return 1;
  }
  // A longer text would make a file the reader refuses as too big.
  const size_t limit = PROGRAM_BUFFER_SIZE - 1 - IMAGE_OVERHEAD - ENTRY_HEADER_OVERHEAD -
                       program_name_of(out_path).size();
  if (packed.text.size() > limit) {
    std::fprintf(stderr, "%s: %s (%zu bytes, at most %zu)\n", text_path, read_error_text(READ_TOO_BIG),
                 packed.text.size(), limit);
    return 1;
  }
  const uint16_t code = write_program_file(packed.text.data(), out_path, packed.text.size());
  if (code != WRITE_OK) {
    std::fprintf(stderr, "%s: %s\n", out_path, write_error_text(code));
    return 1;
  }
  return 0;
}

}  // namespace

std::string program_text_to_utf8(const uint8_t* text, size_t length) {
  std::string out = text_form_of(text, length);
  out += '\n';
  return out;
}

PackedText utf8_to_program_text(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  // Just one line end comes off, the one printing adds: "A\n\n" keeps its first, which becomes a
  // code of the program. A CR goes only together with the LF behind it.
  if (!utf8.empty() && utf8.back() == '\n') {
    utf8.remove_suffix(1);
    if (!utf8.empty() && utf8.back() == '\r') utf8.remove_suffix(1);
  }
  TextFormReading reading = read_text_form(utf8);
  return PackedText{std::move(reading.codes), std::move(reading.error)};
}

bool wants_text_conversion(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view flag = argv[1];
  return flag == "--text" || flag == "--pack" || flag == "--help";
}

int run_text_conversion(int argc, char** argv) {
  const std::string_view flag = argc >= 2 ? argv[1] : "";
  if (flag == "--help") return usage(stdout, 0);
  if (flag == "--text" && argc == 3) return convert_to_text(argv[2]);
  if (flag == "--pack" && argc == 4) return pack_text(argv[2], argv[3]);
  return usage(stderr, 2);
}

int print_program_texts(int count, char** paths) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    std::string text;
    bool ok = false;
    if (ends_with_85p(paths[i])) {
      ok = read_program_as_utf8(paths[i], text);
    } else {
      ok = read_whole_file(paths[i], text);
      if (!ok) std::fprintf(stderr, "%s: %s\n", paths[i], std::strerror(errno));
    }
    if (!ok) {
      status = 1;
      continue;
    }
    if (count > 1) std::printf("%s== %s ==\n", i > 0 ? "\n" : "", paths[i]);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::fflush(stdout);
  return status;
}
