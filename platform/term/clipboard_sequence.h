// The control sequence (OSC 52) that asks a terminal to put text on the
// system clipboard. xterm, kitty, iTerm2, WezTerm and tmux (with
// set-clipboard on) take it; other terminals skip it as an unknown string.
#pragma once

#include <string>
#include <string_view>

std::string base64(std::string_view bytes);
std::string clipboard_sequence(std::string_view utf8);
