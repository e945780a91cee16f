// What can still be read of a program file that the reader refuses as
// damaged (a byte changed, the file cut short, bytes after its end), and
// what is wrong with it, so that the program need not be lost with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct DamagedProgram {
  // What is wrong, as the file shows it ("it is shorter than its header
  // says: 120 bytes, not 133"); empty when the file is no program file
  // (its signature is not there) or nothing of this kind is wrong.
  std::string damage;
  bool readable = false;      // a program was read out of it
  std::string name;           // the program's name as stored (TI-85 codes)
  std::size_t length = 0;     // of the text delivered into the text buffer
  std::size_t declared = 0;   // the program's bytes, as its length word says
  std::size_t there = 0;      // of those, the ones the file holds
};

// Reads a damaged program file in memory past what the reader checks: the
// data section as far as the file holds it, its first entry when that is a
// program, and that program as far as its bytes are there (a token form
// detokenized) into text_buffer (PROGRAM_BUFFER_SIZE bytes, no terminating
// zero added). Never uses a byte outside image.
DamagedProgram read_damaged_program(std::span<const std::uint8_t> image, std::uint8_t* text_buffer);
