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
