// `vornak --check FILE...`: checks programs before they go to the calculator
// and prints what it finds in the form compilers use,
//   FILE:LINE:COLUMN: error: MESSAGE   (or warning:)
// then one line per program with its size on the calculator in token form
// and in text form.
#pragma once

#include <string>
#include <vector>

// Reads each file (a .85P in either form, a group file, or a text file in
// the text form of --pack) and checks every program in it. Returns 0 when no
// error was found (warnings allowed), 1 when one was or a file could not be
// read.
int run_check(const std::vector<std::string>& files);
