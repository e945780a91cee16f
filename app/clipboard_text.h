// Text crossing the terminal's clipboard: pasted UTF-8 into window text
// (screen codes), and window text out as UTF-8, both in the text form of
// --text and --pack.
#pragma once

#include <string>
#include <string_view>

// The screen codes of a pasted text (line ends LF). False, with *why naming
// the first character without a TI-85 code and its line and column.
bool pasted_text_codes(std::string_view utf8, std::string* codes, std::string* why);

// Window text (screen codes) in the text form.
std::string window_text_as_utf8(std::string_view screen_codes);
// The same in ASCII, every calculator character as its escape: for a
// terminal whose locale is not UTF-8.
std::string window_text_as_ascii(std::string_view screen_codes);
