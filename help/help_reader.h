// Internal to the help file: choosing the file that open_help_file reads.
#pragma once

#include <string>

// The file every later open_help_file opens, and its variant. Forgets the
// decoding tree of the previous file.
void set_help_file(const std::string& path, bool compressed);
// No help file: open_help_file fails from now on; the tree is released.
void forget_help_file();
