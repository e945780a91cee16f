// The text form of a program: its TI-85 codes as UTF-8 text, for the command
// line (--text, --pack) and for text pasted into the editor.
//
// Each code is written as the character the editor's screen shows for it,
// except the inverse, which no one-cell character shows: the screen's ¹, the
// text's ⁻¹, as TI-85 listings write it. The calculator's newline is a line
// end. Codes that no character stands for alone (unused codes, codes that look
// like another) are written \x{HH} with their TI-85 code in hexadecimal, and
// the backslash itself is written \\. Reading also takes the spellings other
// tools and the web use for the same characters (¹ alone for the inverse, ▶
// for ▸, φ, µ, x̄ with a combining mark, ...). Writing never produces a text
// that reads back differently: where two codes in a row would spell another
// code, the first is written as an escape (the negation sign before the
// inverse needs none: ⁻⁻¹ reads as the two). So every code stream survives
// writing and reading unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A spelling that reads as one TI-85 code but is never written.
struct AlternativeSpelling {
  std::string_view utf8;
  std::uint8_t ti85;
};
std::span<const AlternativeSpelling> alternative_spellings();

// What one code is written as when nothing around it matters: its
// character's UTF-8, "\n" for the newline, or an escape.
std::string_view text_form_spelling(std::uint8_t ti85);

// The codes as text, without a line end of its own at the end.
std::string text_form_of(const std::uint8_t* ti85, std::size_t length);

// The same in ASCII alone, for a terminal whose locale is not UTF-8: each
// code whose spelling is not ASCII is written as its escape.
std::string text_form_in_ascii(const std::uint8_t* ti85, std::size_t length);

struct TextFormReading {
  std::vector<std::uint8_t> codes;   // TI-85 codes, when error is empty
  // The column (from 1) in its line of the text where each code's spelling
  // starts, and one more: where the text ends. A code's place in the
  // program (TI-85 characters) and in the text differ after a spelling of
  // several characters (⁻¹, \x{HH}).
  std::vector<std::uint32_t> columns;
  std::string error;                 // "line L, column C: ..." when refused
  std::size_t line = 0, column = 0;  // of the refused character (from 1)
};

// The codes of a text. Line ends are LF or CR LF. Refuses the first
// character without a TI-85 code, a backslash that starts no escape, and
// bytes that are not UTF-8; columns count characters (a combining mark
// belongs to the character before it).
TextFormReading read_text_form(std::string_view utf8);
