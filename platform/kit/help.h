// The help window; the kit asks the program's topic source.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/basic_types.h"

// Help window (platform/kit: help window). The kit asks the program's topic
// source (KitHooks::help_topic).

struct HelpTopic {
  std::string title;
  std::vector<std::string> lines;  // with the cross-reference markup
  std::string previous, next;      // topic names, or empty
};

// Shows the topic beside the asking window; nothing when absent or a help window is open.
void show_help(Window asking, const char* topic);
// The help topic a window names itself (a dialog control's), or nullptr.
const char* window_help_name(Window window);
