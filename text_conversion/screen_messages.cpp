#include "text_conversion/screen_messages.h"

#include "charset/code_swap.h"
#include "ti85file/program_messages.h"

std::vector<uint8_t> ti85_codes_of(std::string_view screen_text) {
  std::vector<uint8_t> codes(screen_text.begin(), screen_text.end());
  swap_codes(codes.data(), codes.size());
  return codes;
}

std::string screen_codes_of(std::span<const uint8_t> ti85_codes) {
  std::string screen(ti85_codes.begin(), ti85_codes.end());
  swap_codes(reinterpret_cast<uint8_t*>(screen.data()), screen.size());
  return screen;
}

ProgramCheck check_screen_text(std::string_view screen_text) {
  return check_program(ti85_codes_of(screen_text));
}

std::string finding_screen_text(const CheckFinding& finding) {
  return program_message_text(finding.message, screen_codes_of(finding.subject));
}

std::string severity_finding_screen_text(const CheckFinding& finding) {
  return (finding.severity == Severity::ERROR ? "error: " : "warning: ") +
         finding_screen_text(finding);
}

std::string token_fault_screen_text(const Tokenized& form, std::span<const uint8_t> text) {
  const std::string subject =
      form.subject_start + form.subject_length <= text.size()
          ? screen_codes_of(text.subspan(form.subject_start, form.subject_length))
          : std::string();
  return placed_message_text(form.line, form.column, form.fault, subject);
}
