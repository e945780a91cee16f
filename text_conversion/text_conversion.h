#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Program texts as UTF-8 text, for the command line: `vornak --text FILE.85P`
// prints a program, `vornak --pack TEXTFILE OUT.85P` builds one.
//
// The text is the text form of charset/text_form.h. --text ends it with one
// line end, which --pack takes off again.

// The program text (TI-85 codes) as UTF-8, ending in a line end.
std::string program_text_to_utf8(const uint8_t* text, size_t length);

struct PackedText {
  std::vector<uint8_t> text;    // TI-85 codes, when error is empty
  std::string error;            // "line L, column C: ..." when the text is refused
  size_t line = 0, column = 0;  // of the refused character (from 1)
  std::vector<uint32_t> columns;  // of each code in the UTF-8 text, and of its end
};

// The column in the UTF-8 text of a place in its program (a line and a
// column in TI-85 characters, as the tokenizer and the checker count them):
// they differ after a spelling of several characters (⁻¹, \x{HH}).
size_t text_column(const PackedText& packed, size_t line, size_t column);

// The TI-85 codes of a UTF-8 text as program_text_to_utf8 writes it (and the
// text form's other spellings). A CR before a line end and a leading
// byte-order mark are dropped.
PackedText utf8_to_program_text(std::string_view utf8);

// Text input longer than this is refused (a program holds at most 32 KB).
constexpr size_t MAX_TEXT_INPUT = 1 << 20;

// The line before each program's text when --text prints a file of several
// programs, followed by the program's name in the text form. The text form
// never starts a line with it: it writes a backslash only as \\ or \x{HH}.
inline constexpr std::string_view GROUP_PROGRAM_HEADER = "\\program ";

// `vornak --text PATH`: prints the program's text; returns the exit status
// (1 when the file cannot be read, with the editor's message on standard
// error). Of a file of several variables it prints every program, each under
// a header line when there are two or more, and says on standard error what
// it skipped.
int convert_to_text(const std::string& path);

// `vornak --pack TEXT OUT`: builds a program file from UTF-8 text; a name the
// calculator cannot take, a text with a character that has no TI-85 code or
// one too long gives status 1 and writes nothing. With tokens the program is
// written in token form; a text that has none (or whose token form would not
// read back as the same text) is written in text form, and standard error
// says why.
int pack_text(const std::string& text_path, const std::string& out_path, bool tokens = false);

// Reads a text file whole for the command line, refusing anything but a
// regular file; on failure prints why on standard error.
bool read_text_input(const std::string& path, std::string& out);
