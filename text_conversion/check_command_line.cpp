#include "text_conversion/check_command_line.h"

#include <cstdio>
#include <string_view>

#include "charset/text_form.h"
#include "platform/io/printable_name.h"
#include "text_conversion/file_messages.h"
#include "text_conversion/text_conversion.h"
#include "ti85file/program_checker.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"
#include "ti85file/variable_file.h"

namespace {

struct NamedProgram {
  std::string name;  // as UTF-8
  std::vector<uint8_t> text;
  PackedText source = {};  // read from a text: the places of its codes there
};

// Files of the calculator's variables are named .85P, .85g and so on.
bool named_as_variable_file(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot != std::string::npos && path.size() - dot == 4 && path.compare(dot, 3, ".85") == 0;
}

bool has_signature(const std::string& bytes) {
  return bytes.compare(0, SIGNATURE_LENGTH, std::string(SIGNATURE, SIGNATURE_LENGTH)) == 0;
}

// Prints why the file cannot be read; false.
bool refuse(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", printable_name(path).c_str(), one_line(why).c_str());
  return false;
}

bool read_variable_file(const std::string& path, const std::string& bytes,
                        std::vector<NamedProgram>& programs) {
  const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
  std::vector<FileVariable> variables;
  if (const uint16_t code = read_file_variables(image, &variables); code != READ_OK) {
    return refuse(path, read_error_text(code));
  }
  std::vector<uint8_t> text(PROGRAM_BUFFER_SIZE);
  for (const FileVariable& variable : variables) {
    if (variable.type != PROGRAM_TYPE) continue;
    size_t length = 0;
    const uint16_t code = read_program_data(variable.data, text.data(), &length);
    if (code != READ_OK) return refuse(path, read_error_text(code));
    programs.push_back(
        {text_form_of(reinterpret_cast<const uint8_t*>(variable.name.data()), variable.name.size()),
         std::vector<uint8_t>(text.begin(), text.begin() + static_cast<long>(length))});
  }
  if (programs.empty()) return refuse(path, "holds no program");
  return true;
}

// The programs of a file, or false with the reason on standard error.
bool read_programs(const std::string& path, std::vector<NamedProgram>& programs) {
  std::string bytes;
  if (named_as_variable_file(path)) {
    OpenFault fault = OpenFault::NONE;
    const uint16_t code = read_program_bytes(path, &bytes, &fault);
    if (code != READ_OK) {
      // The message names the file itself.
      std::fprintf(stderr, "%s\n",
                   one_line(open_fault_text(printable_name(path), fault, code)).c_str());
      return false;
    }
    return read_variable_file(path, bytes, programs);
  }
  // A text may take more bytes than its program has characters (UTF-8): it
  // is read as --pack reads it.
  if (!read_text_input(path, bytes)) return false;
  if (has_signature(bytes)) {
    if (bytes.size() >= PROGRAM_BUFFER_SIZE) return refuse(path, read_error_text(READ_TOO_BIG));
    return read_variable_file(path, bytes, programs);
  }
  const PackedText packed = utf8_to_program_text(bytes);
  if (!packed.error.empty()) {
    // Said as a finding: the place and why, in the compilers' form.
    const std::string place =
        "line " + std::to_string(packed.line) + ", column " + std::to_string(packed.column) + ": ";
    const std::string why =
        packed.error.rfind(place, 0) == 0 ? packed.error.substr(place.size()) : packed.error;
    std::printf("%s:%zu:%zu: error: %s\n", printable_name(path).c_str(), packed.line, packed.column,
                why.c_str());
    return false;
  }
  if (packed.text.size() > MAX_PROGRAM_TEXT) return refuse(path, read_error_text(READ_TOO_BIG));
  programs.push_back({program_name_for(path), packed.text, packed});
  return true;
}

const char* severity_word(Severity severity) {
  return severity == Severity::ERROR ? "error" : "warning";
}

// Prints the findings and the size line of one program; true when it holds
// no error.
bool report(const std::string& path, const NamedProgram& program, bool name_findings) {
  const ProgramCheck check = check_program(program.text);
  const std::string file = printable_name(path);
  const std::string name = printable_name(program.name);
  if (name_findings && !check.findings.empty()) {
    std::printf("%s: in program %s:\n", file.c_str(), name.c_str());
  }
  for (const CheckFinding& finding : check.findings) {
    const std::string subject = text_form_of(finding.subject.data(), finding.subject.size());
    std::printf("%s:%zu:%zu: %s: %s\n", file.c_str(), finding.line,
                text_column(program.source, finding.line, finding.column),
                severity_word(finding.severity),
                printable_name(program_message_text(finding.message, subject)).c_str());
  }
  if (check.token_size) {
    std::printf("%s: %s: size on the calculator: %zu bytes in token form, %zu bytes in text form\n",
                file.c_str(), name.c_str(), *check.token_size, check.text_size);
  } else {
    std::printf("%s: %s: size on the calculator: %zu bytes in text form; it has no token form\n",
                file.c_str(), name.c_str(), check.text_size);
  }
  return check.errors == 0;
}

}  // namespace

int run_check(const std::vector<std::string>& files) {
  bool clean = true;
  for (const std::string& path : files) {
    std::vector<NamedProgram> programs;
    if (!read_programs(path, programs)) {
      clean = false;
      continue;
    }
    for (const NamedProgram& program : programs) {
      clean = report(path, program, programs.size() > 1) && clean;
    }
  }
  if (std::fflush(stdout) != 0) return 1;
  return clean ? 0 : 1;
}
