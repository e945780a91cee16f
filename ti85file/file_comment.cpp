/*
 * Builds the descriptive text stored with a saved variable from its type index and a date supplied
 * by a clock function. The clock is a parameter, so the text can be made from a fixed date.
 */
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ti85file/program_file.h"

namespace {

// Variable type names by type index; indices 11 to 15 are all range variables.
constexpr const char* TYPE_NAMES[] = {
    "Backup",   "Program", "Matrix", "GDatabase", "List",  "Vector", "Real",  "Complex", "Equation",
    "Constant", "Picture", "Range",  "Range",     "Range", "Range",  "Range", "String",  "Grouped",
};
constexpr int TYPE_NAME_COUNT = sizeof(TYPE_NAMES) / sizeof(TYPE_NAMES[0]);

}  // namespace

FileDate local_file_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Needs COMMENT_LENGTH writable bytes at out; longer text is cut to leave a terminating zero, and
// unused bytes are zero. Index 1 on 9 March 2024 at 14:05:33 formats as "Program file dated
// 03/09/24, 14:05". An index outside the table gives an empty type name.
void make_file_comment(char* out, int type_index, FileClock clock) {
  const FileDate when = clock();
  const char* type_name =
      type_index >= 0 && type_index < TYPE_NAME_COUNT ? TYPE_NAMES[type_index] : "";
  char time_text[16];
  std::snprintf(time_text, sizeof time_text, "%02d:%02d:%02d", when.hour % 100, when.minute % 100,
                when.second % 100);
  time_text[5] = '\0';  // hours and minutes only
  std::memset(out, 0, COMMENT_LENGTH);
  std::snprintf(out, COMMENT_LENGTH, "%s file dated %02d/%02d/%02d, %s", type_name,
                when.month % 100, when.day % 100, when.year % 100, time_text);
}
