// Checks a program before it leaves the PC for what would stop it on the
// calculator (ERR:LABEL, an End too many, Outpt( off the screen) and for what
// is likely a slip (a label nothing goes to, lines nothing reaches), and
// tells its size on the calculator in token form and in text form.
//
// Nothing the calculator accepts is an error: closing parentheses and
// brackets left off at the end of a line, commands joined with ':', spaces
// where the detokenizer writes them or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ti85file/program_messages.h"

struct CheckFinding {
  size_t line = 0, column = 0;  // from 1, in TI-85 characters
  Severity severity = Severity::ERROR;
  ProgramMessage message = ProgramMessage::NONE;
  std::vector<uint8_t> subject;  // TI-85 codes of the name, word or number the message names
};

struct ProgramCheck {
  std::vector<CheckFinding> findings;  // in the order of the text
  size_t text_size = 0;                // bytes on the calculator in text form
  std::optional<size_t> token_size;    // in token form; none when the text has none
  size_t errors = 0, warnings = 0;
};

// The bytes a program of program_length bytes (the program-length word's
// value) takes on the calculator: the variable's data, that word and the
// program.
constexpr size_t size_on_calculator(size_t program_length) {
  return program_length + 2;
}

// text: TI-85 codes, lines separated by 0xD6.
ProgramCheck check_program(std::span<const uint8_t> text);
