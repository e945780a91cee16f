#include "text_conversion/text_conversion.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

#include "charset/code_swap.h"
#include "charset/text_form.h"
#include "platform/io/printable_name.h"
#include "platform/io/regular_file.h"
#include "text_conversion/file_group.h"
#include "text_conversion/file_messages.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"
#include "ti85file/token_program_file.h"
#include "ti85file/tokenizer.h"

// A named pipe would block, /dev/zero never end: only regular files are read.
bool read_text_input(const std::string& path, std::string& out) {
  OpenFault fault = OpenFault::NONE;
  const int fd = open_regular_file(path, &fault);
  bool more = false;
  const bool ok = fd >= 0 && read_at_most(fd, MAX_TEXT_INPUT, &out, &more) && !more;
  if (fd >= 0) ::close(fd);
  if (fd >= 0 && !ok) {
    std::fprintf(stderr, "%s: %s\n", printable_name(path).c_str(),
                 more ? read_error_text(READ_TOO_BIG) : read_error_text(READ_CANNOT_OPEN));
  } else if (!ok) {
    std::fprintf(stderr, "%s\n", one_line(open_fault_text(printable_name(path), fault, READ_CANNOT_OPEN)).c_str());
  }
  return ok;
}

namespace {

// A variable's name in the text form, its newlines escaped: one line.
std::string name_as_text(std::string_view name) {
  std::string text;
  for (char c : name) {
    const uint8_t code = static_cast<uint8_t>(c);
    text += code == TI_NEWLINE ? std::string_view("\\x{D6}") : text_form_spelling(code);
  }
  return text;
}

// Every program under its header (none for a single one); on standard error
// what was skipped. Status 1 when a program could not be read or there is
// none.
int print_group(const std::string& path, const FileGroup& group) {
  const std::string shown = printable_name(path);
  const bool headers = group.programs.size() >= 2;
  int status = group.programs.empty() ? 1 : 0;
  std::string out;
  for (const GroupProgram& program : group.programs) {
    if (program.code != READ_OK) {
      std::fprintf(stderr, "%s: program %s: %s\n", shown.c_str(),
                   name_as_text(program.name).c_str(), read_error_text(program.code));
      status = 1;
      continue;
    }
    if (headers) out += std::string(GROUP_PROGRAM_HEADER) + name_as_text(program.name) + "\n";
    out += program_text_to_utf8(program.text.data(), program.text.size());
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  const std::string others = other_variables_text(group, name_as_text);
  if (group.programs.empty()) {
    std::fprintf(stderr, "%s: holds no program%s%s\n", shown.c_str(),
                 others.empty() ? "" : "; skipped ", others.c_str());
  } else if (!others.empty()) {
    std::fprintf(stderr, "%s: skipped, not programs: %s\n", shown.c_str(), others.c_str());
  }
  return std::fflush(stdout) == 0 ? status : 1;
}

// The token form of the text into the file, or why it has none (and
// nothing is written).
std::string pack_tokens(const PackedText& packed, const std::string& out_path, int* status) {
  const std::vector<uint8_t>& text = packed.text;
  const ProgramTokens program = program_tokens(text, program_name_for(out_path));
  const Tokenized& form = program.form;
  if (form.fault != ProgramMessage::NONE) {
    const std::string subject = text_form_of(text.data() + form.subject_start, form.subject_length);
    return placed_message_text(form.line, text_column(packed, form.line, form.column), form.fault,
                               subject);
  }
  const uint16_t code = write_token_program_file(program.tokens, out_path);
  if (code != WRITE_OK) {
    std::fprintf(stderr, "%s: %s\n", printable_name(out_path).c_str(), write_error_text(code));
  }
  *status = code == WRITE_OK ? 0 : 1;
  return "";
}

}  // namespace

int convert_to_text(const std::string& path) {
  std::string bytes;
  OpenFault fault = OpenFault::NONE;
  uint16_t code = read_program_bytes(path, &bytes, &fault);
  const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
  FileGroup group;
  if (code == READ_OK && read_file_group(image, &group) == READ_OK && opens_as_group(group, path)) {
    return print_group(path, group);
  }
  std::vector<uint8_t> text_buffer(PROGRAM_BUFFER_SIZE, 0);
  size_t length = 0;
  if (code == READ_OK) code = read_program_image(image, text_buffer.data(), &length);
  if (code != READ_OK) {
    std::fprintf(stderr, "%s\n", one_line(open_fault_text(printable_name(path), fault, code)).c_str());
    return 1;
  }
  const std::string text = program_text_to_utf8(text_buffer.data(), length);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int pack_text(const std::string& text_path, const std::string& out_path, bool tokens) {
  // The program name is checked first: nothing is read or written for a
  // name the calculator cannot take.
  if (const char* problem = program_name_problem(out_path)) {
    std::fprintf(stderr, "%s: %s\n", printable_name(out_path).c_str(), one_line(problem).c_str());
    return 1;
  }
  std::string utf8;
  if (!read_text_input(text_path, utf8)) return 1;
  const PackedText packed = utf8_to_program_text(utf8);
  if (!packed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", printable_name(text_path).c_str(), packed.error.c_str());
    return 1;
  }
  // Never half a token form: without one the program goes in text form,
  // which the calculator takes as well, and standard error says why.
  std::string no_tokens;
  if (tokens) {
    int status = 0;
    no_tokens = pack_tokens(packed, out_path, &status);
    if (no_tokens.empty()) return status;
  }
  auto tell_no_tokens = [&](bool written) {
    if (no_tokens.empty()) return;
    const std::string outcome =
        written ? "; " + printable_name(out_path) + " is written in text form" : "";
    std::fprintf(stderr, "%s: %s%s\n", printable_name(text_path).c_str(), no_tokens.c_str(),
                 outcome.c_str());
  };
  // A longer text would make a file the reader refuses as too big.
  const size_t limit = PROGRAM_BUFFER_SIZE - 1 - IMAGE_OVERHEAD - ENTRY_HEADER_OVERHEAD -
                       program_name_of(out_path).size();
  if (packed.text.size() > limit) {
    tell_no_tokens(false);
    std::fprintf(stderr, "%s: %s (%zu bytes, at most %zu)\n", printable_name(text_path).c_str(),
                 read_error_text(READ_TOO_BIG), packed.text.size(), limit);
    return 1;
  }
  const uint16_t code = write_program_file(packed.text.data(), out_path, packed.text.size());
  tell_no_tokens(code == WRITE_OK);
  if (code != WRITE_OK) {
    std::fprintf(stderr, "%s: %s\n", printable_name(out_path).c_str(), write_error_text(code));
    return 1;
  }
  return 0;
}

std::string program_text_to_utf8(const uint8_t* text, size_t length) {
  std::string out = text_form_of(text, length);
  out += '\n';
  return out;
}

PackedText utf8_to_program_text(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  if (!utf8.empty() && utf8.back() == '\n') {
    utf8.remove_suffix(1);
    if (!utf8.empty() && utf8.back() == '\r') utf8.remove_suffix(1);
  }
  TextFormReading reading = read_text_form(utf8);
  return PackedText{std::move(reading.codes), std::move(reading.error), reading.line,
                    reading.column, std::move(reading.columns)};
}

size_t text_column(const PackedText& packed, size_t line, size_t column) {
  if (packed.columns.size() != packed.text.size() + 1 || line == 0 || column == 0) return column;
  size_t at = 0;
  for (size_t passed = 1; passed < line && at < packed.text.size(); ++at) {
    if (packed.text[at] == TI_NEWLINE) ++passed;
  }
  at = std::min(at + column - 1, packed.text.size());
  return packed.columns[at];
}
