// Names (file names, paths) made safe to write to a terminal: a name that
// holds ESC ] ... BEL or ESC [ 2J must show those bytes, not retitle or clear
// the user's terminal.
#pragma once

#include <string>
#include <string_view>

// The name with every control character (C0, DEL, and C1 as UTF-8), every
// byte that is not part of valid UTF-8 and the backslash written as escapes:
// \x1B, \xC2\x9B, \\. Other text is kept as it is.
std::string printable_name(std::string_view name);
