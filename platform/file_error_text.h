// How every file error is shown, in boxes and (made one line) on standard
// error: the file on a line of its own, then why.
#pragma once

#include <string>
#include <string_view>

// "LOOP.85P:\nPermission denied". name: the file as the message should name
// it (its name alone, or the path where a directory on the way is missing).
inline std::string file_error_text(std::string_view name, std::string_view reason) {
  std::string text(name);
  text += ":\n";
  text += reason;
  return text;
}
