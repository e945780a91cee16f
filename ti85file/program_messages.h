// What the program checker and the tokenizer say about a program: one table
// of messages, each with its severity and the help topic that explains it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class Severity : uint8_t { ERROR, WARNING };

enum class ProgramMessage : uint8_t {
  NONE,
  // Reading the text.
  NO_TOKEN,
  NAME_TOO_LONG,
  // The token form would not give the text back.
  SPACE_NOT_KEPT,
  SPACE_ADDED,
  STRING_NOT_CLOSED,
  TEXT_CHANGES,
  TOKEN_FORM_TOO_BIG,
  // Errors: the program cannot run as written.
  NO_LABEL,
  END_WITHOUT_BLOCK,
  BLOCK_NOT_CLOSED,
  ELSE_OUTSIDE_IF,
  THEN_NOT_AFTER_IF,
  IF_LAST,
  OUTPT_ROW,
  OUTPT_COLUMN,
  MENU_ARGUMENTS,
  // Warnings.
  LABEL_TWICE,
  LABEL_UNUSED,
  TEXT_PAST_EDGE,
  UNREACHABLE,
};

struct ProgramMessageEntry {
  ProgramMessage code;
  Severity severity;
  // Plain ASCII; "{}" stands for the finding's subject (a name, a word, a
  // number), given in the caller's own encoding.
  const char* text;
  const char* help_topic;
};

// The entry of a message; NONE has an empty text.
const ProgramMessageEntry& program_message(ProgramMessage code);

// The message's text with its subject in place of "{}".
std::string program_message_text(ProgramMessage code, std::string_view subject);

// The same after its place: "line 2, column 6: the token form keeps no space here".
std::string placed_message_text(size_t line, size_t column, ProgramMessage code,
                                std::string_view subject);
