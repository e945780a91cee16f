#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/regular_file.h"
#include "ti85file/file_replace.h"

// The .85P program file: one variable of the program type, signature
// "**TI85**". Texts are bytes in TI-85 character codes; lines are separated by
// the calculator's newline 0xD6. Programs are written in text form; reading
// accepts text form and token form.
//
// Image layout (16-bit values little-endian), n = name length, T = text length,
// D = n + 11 + T:
//   0   signature "**TI85**" 1A 0C 00         11 bytes
//   11  comment, ended by 00, zero filler      42 bytes
//   53  data-section length D
//   55  data section: entry header length n+4, variable data length T+3,
//       type 12h, name length n, name, variable data length again T+3,
//       program length T+1, form byte 00, text
//   55+D checksum: sum of the D data-section bytes modulo 65536

constexpr size_t PROGRAM_BUFFER_SIZE = 32768;  // file buffer and text buffer
constexpr size_t MAX_PROGRAM_TEXT = PROGRAM_BUFFER_SIZE - 1;
constexpr size_t SIGNATURE_LENGTH = 11;
constexpr size_t COMMENT_LENGTH = 42;
constexpr size_t DATA_LENGTH_OFFSET = 53;
constexpr size_t DATA_SECTION_OFFSET = 55;
constexpr size_t IMAGE_OVERHEAD = 57;         // image length is IMAGE_OVERHEAD + D
constexpr size_t ENTRY_HEADER_OVERHEAD = 11;  // entry bytes before the text, less the name
constexpr size_t MAX_PROGRAM_NAME = 8;
constexpr uint8_t PROGRAM_TYPE = 0x12;
constexpr uint8_t TEXT_FORM = 0x00;
constexpr int PROGRAM_TYPE_INDEX = 1;  // "Program" in the comment's type names
constexpr size_t MAX_IMAGE_LENGTH =
    IMAGE_OVERHEAD + ENTRY_HEADER_OVERHEAD + MAX_PROGRAM_NAME + MAX_PROGRAM_TEXT;

extern const char SIGNATURE[SIGNATURE_LENGTH];

// Reader results.
constexpr uint16_t READ_OK = 0;
constexpr uint16_t READ_CANNOT_OPEN = 1;
constexpr uint16_t READ_CANNOT_CLOSE = 2;
constexpr uint16_t READ_TOO_BIG = 3;
constexpr uint16_t READ_BAD_HEADER = 4;
constexpr uint16_t READ_BAD_CHECKSUM = 5;
constexpr uint16_t READ_BAD_FORMAT = 6;

// Writer results; any other value is an operating-system error number above 7.
constexpr uint16_t WRITE_OK = 0;
constexpr uint16_t WRITE_NO_SUCH_FILE = 2;
constexpr uint16_t WRITE_PATH_NOT_FOUND = 3;
constexpr uint16_t WRITE_TOO_MANY_OPEN_FILES = 4;
constexpr uint16_t WRITE_PERMISSION_DENIED = 5;  // also: the path names a character device
constexpr uint16_t WRITE_BAD_FILE_NUMBER = 6;
constexpr uint16_t WRITE_DISK_FULL = 7;
// Above every error number: the name no longer holds the file that was read
// (a save that checks, see ReplaceCheck); nothing was written.
constexpr uint16_t WRITE_CHANGED_ON_DISK = 1000;

// Local date and time, as the comment shows them.
struct FileDate {
  int year;    // e.g. 1995
  int month;   // 1-12
  int day;     // 1-31
  int hour;    // 0-23
  int minute;  // 0-59
  int second;  // 0-59
};

using FileClock = FileDate (*)();

// The operating system's local time.
FileDate local_file_date();

// Sum of count bytes modulo 65536.
uint16_t checksum16(const uint8_t* bytes, size_t count);

// Fills COMMENT_LENGTH bytes: type name, " file dated ", mm/dd/yy, ", ", hh:mm,
// a 00 and zero filler. e.g. "Program file dated 03/07/95, 14:05".
void make_file_comment(char* out, int type_index, FileClock clock = local_file_date);

// The name part of a path, without directory and extension, cut to
// MAX_PROGRAM_NAME characters, in its own case (the image stores it in upper
// case).
std::string_view program_name_of(std::string_view path);

// Writes the head of a variable's entry at entry: header length, data length,
// type, name length, name and the data length again. The data goes at the
// offset returned.
size_t write_entry_head(uint8_t* entry, uint8_t type, std::string_view name, size_t data_length);

// Completes an image around the data section of section_length bytes already
// at out + DATA_SECTION_OFFSET: the signature, the section's length and its
// checksum; the comment is left as it is. Returns the image length.
size_t finish_image(uint8_t* out, size_t section_length);

// Builds in out the bytes write_program_file writes for the same arguments and
// returns their number, 57 + D. Returns 0, writing nothing, when the image
// would not fit in capacity bytes or length exceeds MAX_PROGRAM_TEXT.
size_t build_program_image(const uint8_t* text, std::string_view path, size_t length, uint8_t* out,
                           size_t capacity, FileClock clock = local_file_date);
// The same under a program name of the caller's (at most MAX_PROGRAM_NAME
// characters are kept), such as the one a file held when it was read.
size_t build_named_program_image(const uint8_t* text, std::string_view name, size_t length,
                                 uint8_t* out, size_t capacity, FileClock clock = local_file_date);

// Writes the program file for text. The image goes to a new file beside path
// and replaces path only when it is complete and closed, so on any failure an
// existing file stays as it was. Returns WRITE_OK or a writer result; a length
// above MAX_PROGRAM_TEXT gives WRITE_DISK_FULL with nothing written. A text
// longer than PROGRAM_BUFFER_SIZE - 1 - 68 - n makes a file of 32,768 bytes or
// more, which read_program_file refuses as too big.
uint16_t write_program_file(const uint8_t* text, const std::string& path, size_t length,
                            FileClock clock = local_file_date);
// The same, held to what the name held when the file was read (ReplaceCheck).
uint16_t write_program_file(const uint8_t* text, const std::string& path, size_t length,
                            const ReplaceCheck& check, FileClock clock = local_file_date);
// The same under a program name of the caller's (build_named_program_image).
uint16_t write_named_program_file(const uint8_t* text, const std::string& path,
                                  std::string_view name, size_t length, const ReplaceCheck& check,
                                  FileClock clock = local_file_date);

// The bytes of the file at path, read as read_program_file reads them: only
// from a regular file, opened without waiting, and fewer than
// PROGRAM_BUFFER_SIZE (else READ_TOO_BIG). READ_OK, READ_CANNOT_OPEN (with
// *fault, when given, saying why) or READ_CANNOT_CLOSE; *identity, when
// given, is the file's as it was opened.
uint16_t read_program_bytes(const std::string& path, std::string* bytes, OpenFault* fault = nullptr,
                            FileIdentity* identity = nullptr);

// Checks the program file at path and delivers its text into text_buffer
// (PROGRAM_BUFFER_SIZE bytes; no terminating zero is added). file_buffer is
// PROGRAM_BUFFER_SIZE bytes of work space. *out_length is written only on
// READ_OK. Only a regular file is read (opened without waiting, so a named
// pipe or a device never blocks); anything else gives READ_CANNOT_OPEN, and
// *fault, when given, says why a file could not be opened. *identity, when
// given, is the file's as it was opened.
uint16_t read_program_file(const std::string& path, uint8_t* file_buffer, uint8_t* text_buffer,
                           size_t* out_length, OpenFault* fault = nullptr,
                           FileIdentity* identity = nullptr);

// The checks of read_program_file that every variable file passes, in its
// order: the size (READ_TOO_BIG), the signature (READ_BAD_HEADER), the data
// section's checksum (READ_BAD_CHECKSUM) and the file's length (57 + D, else
// READ_BAD_FORMAT). On READ_OK *section is the data section within image.
uint16_t check_image_section(std::span<const uint8_t> image, std::span<const uint8_t>* section);

// The text of a program variable's data (its program length word, then the
// program in text or token form), as read_program_file delivers it.
// READ_BAD_FORMAT when the program length reaches past data, READ_TOO_BIG
// when its text would not fit the text buffer.
uint16_t read_program_data(std::span<const uint8_t> data, uint8_t* text_buffer, size_t* out_length);

// The checks of read_program_file over an image already in memory. Never uses
// a byte outside image.
uint16_t read_program_image(std::span<const uint8_t> image, uint8_t* text_buffer,
                            size_t* out_length);

// The text of a program's L bytes (after the program-length word): a text-form
// program's text, or a token-form program detokenized, into text_buffer
// (PROGRAM_BUFFER_SIZE bytes). READ_OK, or READ_TOO_BIG when the text and a
// terminating zero would not fit.
uint16_t read_program_text(std::span<const uint8_t> program, uint8_t* text_buffer,
                           size_t* out_length);
