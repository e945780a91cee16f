// Turns a program's text (TI-85 codes, lines separated by 0xD6) into the
// calculator's token form, the inverse of detokenize: for every token-form
// program P the calculator makes, tokenize(detokenize(P)) == P, with the two
// bytes after each Goto (E1h), which the calculator fills in when it runs the
// program, written as 00 00.
//
// Items are written as real backups show them: a line end as 6Fh; a number as
// 44h, its characters, 00h; a string as 2Dh, its characters, 00h; a label as
// E0h, its name, 00h; a Goto as E1h 00h 00h, the name, 00h; the graphing
// variables x and y as 32h 01h and the letter; every other name of 1 to 8
// characters as 32h + its length and its characters (33h-3Ah); a unit
// conversion as 3Eh and the two units' names. How the calculator writes the
// other letters it keeps as its own variables (t, r, θ, ...) is not known:
// they are written as short names like any other.
//
// A text is tokenized only when its token form reads back as the very same
// text: a space the detokenizer would not write, a string without its
// closing quote or a character that has no token is refused with its line
// and column, and no token form is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ti85file/program_messages.h"

struct Tokenized {
  size_t length = 0;  // bytes of the token form, in out; 0 when refused
  ProgramMessage fault = ProgramMessage::NONE;
  size_t line = 0, column = 0;                   // of the fault, from 1
  size_t subject_start = 0, subject_length = 0;  // the word or name it names, in the text
};

// Writes the token form of text into out (at most capacity bytes; nothing
// beyond). Its bytes are meaningful only when fault is NONE. A token form
// longer than capacity is refused as TOKEN_FORM_TOO_BIG.
Tokenized tokenize(std::span<const uint8_t> text, uint8_t* out, size_t capacity);

// The length of the token form the calculator makes of the text, whose
// spaces it does not keep and whose strings it closes; none when a word or
// character has no token or a name is too long.
std::optional<size_t> token_form_length(std::span<const uint8_t> text);
