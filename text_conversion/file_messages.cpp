#include "text_conversion/file_messages.h"

#include <cstddef>

#include "platform/file_error_text.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_file.h"

namespace {

struct CodeText {
  int code;
  const char* text;
};

// Keyed by the reader's and the writer's result codes, in any order.
constexpr CodeText kReadTexts[] = {
    {READ_OK, ""},
    {READ_CANNOT_OPEN, "Cannot Open File"},
    {READ_CANNOT_CLOSE, "Cannot Close File"},
    {READ_TOO_BIG, "Program Too Big"},
    {READ_BAD_HEADER, "Bad Header Section"},
    {READ_BAD_CHECKSUM, "Checksum Error Detected"},
    {READ_BAD_FORMAT, "Bad File Format"},
};
constexpr const char* kUnknownReadText = "Bad File Format";

// The writer's code 1 has no constant of its own: a reserved (device) name.
constexpr int WRITE_RESERVED_NAME = 1;

constexpr CodeText kWriteTexts[] = {
    {WRITE_OK, ""},
    {WRITE_RESERVED_NAME, "Reserved File Name"},
    {WRITE_NO_SUCH_FILE, "No such file or directory"},
    {WRITE_PATH_NOT_FOUND, "Path not found"},
    {WRITE_TOO_MANY_OPEN_FILES, "Too many open files"},
    {WRITE_PERMISSION_DENIED, "Permission denied"},
    {WRITE_BAD_FILE_NUMBER, "Bad file number"},
    {WRITE_DISK_FULL, "Disk Drive Full"},
    {WRITE_CHANGED_ON_DISK, "Changed on disk while it was being saved"},
};
constexpr const char* kUnknownWriteText = "Unknown System Error";

template <std::size_t N>
constexpr bool keys_unique(const CodeText (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (table[i].code == table[j].code) return false;
    }
  }
  return true;
}
static_assert(keys_unique(kReadTexts) && keys_unique(kWriteTexts), "one text per code");

template <std::size_t N>
const char* text_of(const CodeText (&table)[N], int code, const char* unknown) {
  for (const CodeText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return unknown;
}

}  // namespace

const char* read_error_text(int code) { return text_of(kReadTexts, code, kUnknownReadText); }

const char* write_error_text(int code) { return text_of(kWriteTexts, code, kUnknownWriteText); }

std::string open_fault_text(const std::string& name, OpenFault fault, int reader_code) {
  switch (fault) {
    case OpenFault::MISSING:
      return "No such file as\n" + name;
    case OpenFault::NOT_REGULAR:
      return file_error_text(name, "Not a regular file (a directory, pipe or device)");
    case OpenFault::DENIED:
      return file_error_text(name, "Permission denied");
    case OpenFault::OTHER:
      return file_error_text(name, read_error_text(READ_CANNOT_OPEN));
    case OpenFault::NONE:
      break;
  }
  return file_error_text(name, read_error_text(reader_code));
}

std::string write_fault_text(const std::string& path, int writer_code) {
  // Where a directory on the way is missing, its name alone would not say
  // which directory.
  const bool directory_trouble =
      writer_code == WRITE_NO_SUCH_FILE || writer_code == WRITE_PATH_NOT_FOUND;
  return file_error_text(directory_trouble ? path : file_name_of(path), write_error_text(writer_code));
}

std::string one_line(std::string message) {
  for (char& c : message) {
    if (c == '\n') c = ' ';
  }
  return message;
}
