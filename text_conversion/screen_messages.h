// The program checker and the tokenizer for the editor's windows, which hold
// and show screen codes: a window's text checked or tokenized, and what they
// say with its subject in screen codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ti85file/program_checker.h"
#include "ti85file/tokenizer.h"

// A window's text (screen codes, lines ending in 0x0A) in TI-85 codes.
std::vector<uint8_t> ti85_codes_of(std::string_view screen_text);
// TI-85 codes as screen codes.
std::string screen_codes_of(std::span<const uint8_t> ti85_codes);

// check_program over a window's text.
ProgramCheck check_screen_text(std::string_view screen_text);

// "there is no Lbl TOPP in the program"
std::string finding_screen_text(const CheckFinding& finding);
// "warning: nothing goes to Lbl TOP"
std::string severity_finding_screen_text(const CheckFinding& finding);

// Why a text (TI-85 codes) has no token form: "line 2, column 6: the token
// form keeps no space here".
std::string token_fault_screen_text(const Tokenized& form, std::span<const uint8_t> text);
