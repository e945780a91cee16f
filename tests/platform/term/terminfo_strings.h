// A capability's string as the machine's terminfo gives it, read with tput,
// apart from the backend's own reading of the entry.
#pragma once

#include <cstdio>
#include <string>

// "" when the entry has no such string.
inline std::string terminfo_string(const std::string& term, const std::string& capability) {
  const std::string command = "tput -T '" + term + "' " + capability + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string bytes;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
  pclose(pipe);
  return bytes;
}
