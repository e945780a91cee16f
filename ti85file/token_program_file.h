// Program files in the calculator's token form: the .85P envelope of
// program_file.h (signature, comment, type 12h, checksum) around a program
// whose L bytes are tokens, with no form byte. The variable data length is
// L + 2, the program length L.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <vector>

#include "ti85file/program_file.h"
#include "ti85file/tokenizer.h"

// The most token bytes a program file named name can hold and still be read
// back (the file stays under PROGRAM_BUFFER_SIZE bytes).
size_t max_token_program_length(std::string_view name);

// Builds the image of a token-form program under the program name of path
// in out and returns its length; 0, writing nothing, when the tokens do not
// fit capacity or max_token_program_length, or do not start with a token
// (a first byte 00 would read as text form).
size_t build_token_program_image(std::span<const uint8_t> tokens, std::string_view path,
                                 uint8_t* out, size_t capacity, FileClock clock = local_file_date);
// The same under a program name of the caller's (at most MAX_PROGRAM_NAME
// characters are kept), such as the one a file held when it was read.
size_t build_named_token_program_image(std::span<const uint8_t> tokens, std::string_view name,
                                       uint8_t* out, size_t capacity,
                                       FileClock clock = local_file_date);

// Writes the token-form program file as write_program_file writes a text-form
// one: the old file is replaced only once the new one is complete. A program
// build_token_program_image refuses gives WRITE_DISK_FULL, with nothing
// written.
uint16_t write_token_program_file(std::span<const uint8_t> tokens, const std::string& path,
                                  FileClock clock = local_file_date);
// The same under a program name of the caller's, held to what the name held
// when the file was read (ReplaceCheck).
uint16_t write_named_token_program_file(std::span<const uint8_t> tokens, const std::string& path,
                                        std::string_view name, const ReplaceCheck& check,
                                        FileClock clock = local_file_date);

// The token form of a program's text (TI-85 codes) as a program file or
// variable of that program name can hold it: the tokens, or in form.fault
// why the text has none (then tokens is empty).
struct ProgramTokens {
  std::vector<uint8_t> tokens;
  Tokenized form;
};
ProgramTokens program_tokens(std::span<const uint8_t> text, std::string_view name);
