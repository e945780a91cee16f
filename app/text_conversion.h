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
  std::vector<uint8_t> text;  // TI-85 codes, when error is empty
  std::string error;          // "line L, column C: ..." when the text is refused
};

// The TI-85 codes of a UTF-8 text as program_text_to_utf8 writes it (and the
// text form's other spellings). A CR before a line end and a leading
// byte-order mark are dropped.
PackedText utf8_to_program_text(std::string_view utf8);

// True when the arguments ask for a conversion (--text, --pack or --help).
bool wants_text_conversion(int argc, char** argv);

// Runs the conversion that argv names; returns the exit status.
int run_text_conversion(int argc, char** argv);

// Prints the text of each file: .85P files through the program reader, other
// files as they are. Returns the exit status: 1 when any file failed.
int print_program_texts(int count, char** paths);
