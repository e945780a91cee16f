#include "app/file_messages.h"


const char* read_error_text(int code) {
  static const char* const kTexts[] = {"",
                                       "Cannot Open File",
                                       "Cannot Close File",
                                       "Program Too Big",
                                       "Bad Header Section",
                                       "Checksum Error Detected",
                                       "Bad File Format"};
  return code >= 0 && code <= 6 ? kTexts[code] : "Bad File Format";
}

const char* write_error_text(int code) {
  static const char* const kTexts[] = {"",
                                       "Reserved File Name",
                                       "No such file or directory",
                                       "Path not found",
                                       "Too many open files",
                                       "Permission denied",
                                       "Bad file number",
                                       "Disk Drive Full",
                                       "Unknown System Error"};
  return code >= 0 && code <= 7 ? kTexts[code] : kTexts[8];
}

std::string open_fault_text(const std::string& name, OpenFault fault, int reader_code) {
  switch (fault) {
    case OpenFault::MISSING:
      return "No such file as\n" + name;
    case OpenFault::NOT_REGULAR:
      return name + ":\nNot a regular file (a directory, pipe or device)";
    case OpenFault::DENIED:
      return name + ":\nPermission denied";
    case OpenFault::OTHER:
      // reader_code plays no part here: the text is the one listed for code 1.
      return name + ":\n" + read_error_text(1);
    // Leaves the switch so that the reader's own result picks the text; with READ_OK nothing
    // follows the line break.
    case OpenFault::NONE:
      break;
  }
  return name + ":\n" + read_error_text(reader_code);
}

// Changes its own copy in place, so the length stays the same: "No such file as\nA" becomes "No
// such file as A".
std::string one_line(std::string message) {
  for (char& c : message) {
    if (c == '\n') c = ' ';
  }
  return message;
}
