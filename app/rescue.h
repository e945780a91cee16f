// When the terminal closes under a running editor (SIGHUP, SIGTERM), the texts
// of changed windows are written beside their files under new names.
#pragma once

#include <string>
#include <vector>

// Writes every changed program window's text and returns the paths written.
// A rescue file never replaces an existing file.
std::vector<std::string> rescue_unsaved_texts();
