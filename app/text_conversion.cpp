#include "app/text_conversion.h"

#include "app/file_messages.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "charset/code_swap.h"
#include "charset/display_map.h"
#include "platform/utf8.h"
#include "ti85file/program_file.h"

namespace {

constexpr char ESCAPE = '\\';

// Spellings with a combining mark that a user may type for characters the
// text form writes as one code point (x̄ shows as ẋ).
struct CombinedSpelling {
  char32_t base;
  char32_t mark;
  uint8_t ti85;
};
constexpr CombinedSpelling COMBINED_SPELLINGS[] = {
    {U'x', 0x0304, 0xCB},  // x̄
    {U'y', 0x0304, 0xCC},  // ȳ
};

// Decodes one character at text[pos]; returns its length in bytes, 0 when the
// bytes there are not well-formed UTF-8.
size_t decode_utf8(std::string_view text, size_t pos, char32_t& ch) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, ch = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string position(size_t line, size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

std::string code_point_name(char32_t ch) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(ch));
  return name;
}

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
  std::string out;
  out.reserve(length + length / 2 + 1);
  for (size_t i = 0; i < length; ++i) {
    const uint8_t code = text[i];
    if (code == TI_NEWLINE) {
      out += '\n';
      continue;
    }
    if (code == static_cast<uint8_t>(ESCAPE)) {
      out += "\\\\";
      continue;
    }
    const uint8_t screen = swap_code(code);
    const char32_t ch = display_char(screen);
    if (ch != REPLACEMENT_CHARACTER && ch != U'\n' && screen_code_for(ch) == screen) {
      append_utf8(out, ch);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x{%02X}", code);
      out += escape;
    }
  }
  out += '\n';
  return out;
}

PackedText utf8_to_program_text(std::string_view utf8) {
  PackedText packed;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  if (!utf8.empty() && utf8.back() == '\n') {
    utf8.remove_suffix(1);
    if (!utf8.empty() && utf8.back() == '\r') utf8.remove_suffix(1);
  }
  packed.text.reserve(utf8.size());
  size_t line = 1;
  size_t column = 1;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char c = utf8[pos];
    if (c == '\n' || (c == '\r' && pos + 1 < utf8.size() && utf8[pos + 1] == '\n')) {
      packed.text.push_back(TI_NEWLINE);
      pos += c == '\r' ? 2 : 1;
      ++line;
      column = 1;
      continue;
    }
    if (c == ESCAPE) {
      if (utf8.substr(pos, 2) == "\\\\") {
        packed.text.push_back(static_cast<uint8_t>(ESCAPE));
        pos += 2;
        column += 2;
        continue;
      }
      const std::string_view escape = utf8.substr(pos, 6);
      const int high = escape.size() == 6 ? hex_value(escape[3]) : -1;
      const int low = escape.size() == 6 ? hex_value(escape[4]) : -1;
      if (escape.size() < 6 || escape.substr(0, 3) != "\\x{" || escape[5] != '}' || high < 0 ||
          low < 0) {
        packed.error = position(line, column) + "a backslash starts \\x{HH} or \\\\";
        return packed;
      }
      packed.text.push_back(static_cast<uint8_t>(high * 16 + low));
      pos += 6;
      column += 6;
      continue;
    }
    char32_t ch = 0;
    const size_t length = decode_utf8(utf8, pos, ch);
    if (length == 0) {
      packed.error = position(line, column) + "not UTF-8";
      return packed;
    }
    char32_t mark = 0;
    const size_t mark_length =
        pos + length < utf8.size() ? decode_utf8(utf8, pos + length, mark) : 0;
    bool combined = false;
    for (const CombinedSpelling& spelling : COMBINED_SPELLINGS) {
      if (mark_length > 0 && spelling.base == ch && spelling.mark == mark) {
        packed.text.push_back(spelling.ti85);
        pos += length + mark_length;
        ++column;
        combined = true;
        break;
      }
    }
    if (combined) continue;
    const int screen = ch == U'\n' ? -1 : screen_code_for(ch);
    if (screen < 0) {
      packed.error =
          position(line, column) + "character " + code_point_name(ch) + " has no TI-85 code";
      return packed;
    }
    packed.text.push_back(swap_code(static_cast<uint8_t>(screen)));
    pos += length;
    ++column;
  }
  return packed;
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
