// When the terminal closes under a running editor (SIGHUP, SIGTERM), the texts
// of changed windows are written under new names: beside their files (the
// current directory for "Un-Named"), else in the state directory
// ($XDG_STATE_HOME/vornak, default ~/.local/state/vornak), else in /tmp.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "environment/xdg_directories.h"

struct RescuedText {
  std::string window;  // the window's file name, or "Un-Named"
  std::string path;    // where its text went; empty when nowhere could take it
};

// Writes and syncs every changed program window's text. A rescue file never
// replaces an existing file.
std::vector<RescuedText> rescue_unsaved_texts();

// The places tried for a window's rescue file, in order; only the state
// directory is made when it is missing.
struct RescuePlace {
  std::string directory;
  bool make = false;
};
std::vector<RescuePlace> rescue_places(const std::string& file_name, const XdgVariables& variables);

// One line per text on the stream: where it went, or that it is lost; names
// with control characters escaped.
void print_rescue_notice(const std::vector<RescuedText>& texts, std::FILE* stream);
