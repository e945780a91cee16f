// Reads a program's text (TI-85 codes, lines separated by the calculator's
// newline 0xD6) into the items the calculator's token form is made of: the
// one reader behind the tokenizer and the program checker.
//
// At each place the longest match wins: a command word whose text is at
// least as long as the run of name characters there is the command ("Then",
// "xMin", "If A"), a longer run is a name ("Degrees"). A command word that
// ends in a space ("sin ", "If ") is also taken without it before a
// character that cannot continue a name ("sin(", "If("). A space that no
// command word starts is a separator and no item, except the space of a unit
// conversion (" ft▸m", as the detokenizer writes the byte 3Eh).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ti85file/program_messages.h"

enum class ItemKind : uint8_t {
  TOKEN,       // a command, function, operator or punctuation mark: token[]
  NAME,        // a variable name: text
  NUMBER,      // its characters: text
  STRING,      // the characters between the quotes: text; closed tells of the second quote
  LABEL,       // Lbl (E0h) and its label: text
  GOTO,        // Goto (E1h) and its label: text
  CONVERSION,  // a unit conversion: the unit converted from (text) and to (second)
  LINE_END,    // the calculator's newline
  NO_TOKEN,    // a character, or a word starting with ▸, that has no token: text
};

struct ProgramItem {
  ItemKind kind = ItemKind::LINE_END;
  size_t start = 0, end = 0;  // the characters the item covers
  size_t text_start = 0, text_length = 0;
  size_t second_start = 0, second_length = 0;
  uint8_t token[2] = {0, 0};  // one-byte tokens {byte, 0}; two-byte tokens {3Dh, index}
  uint8_t token_length = 0;
  bool closed = true;
  size_t line = 0;        // from 1
  size_t line_start = 0;  // offset of the line's first character
};

// The column (from 1) of a character of the item's line.
inline size_t column_of(const ProgramItem& item, size_t offset) {
  return offset - item.line_start + 1;
}

inline bool is_token(const ProgramItem& item, uint8_t byte) {
  return item.kind == ItemKind::TOKEN && item.token_length == 1 && item.token[0] == byte;
}

struct ProgramReader {
  std::span<const uint8_t> text;
  size_t at = 0;
  size_t line = 1;
  size_t line_start = 0;
};

// Reads the next item into item; false at the end of the text.
bool read_item(ProgramReader& reader, ProgramItem& item);

// Names the calculator keeps have 1 to 8 characters.
constexpr size_t MAX_NAME_LENGTH = 8;

// What keeps an item out of the token form: NO_TOKEN, NAME_TOO_LONG for a
// name or label of more than 8 characters, or NONE. subject_start and
// subject_length delimit the word or name in the text.
struct ItemFault {
  ProgramMessage message = ProgramMessage::NONE;
  size_t subject_start = 0, subject_length = 0;
};
ItemFault item_fault(const ProgramItem& item);
