// The help window's state, shared by show_help and the HELPBOX class. Only
// one help window is open at a time, so one session serves it.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/help.h"

// A cross-reference in the shown text: '[' marker, one more character, the
// text, ']' and an optional "<topic>". Without a topic name the reference text
// names the topic.
struct HelpReference {
  int line = 0;
  int start = 0;  // index in the shown line
  int length = 0;
  bool definition = false;  // '*': shown in a pop-up; '.': a jump
  std::string topic;
};

// A topic's lines with the markup taken out, and where its references are.
struct ShownHelpText {
  std::vector<std::string> lines;
  std::vector<HelpReference> references;
};
ShownHelpText strip_help_markup(const std::vector<std::string>& lines);

enum class HelpAction { Close, Show, Back };

struct HelpSession {
  bool open = false;
  std::string name;  // the topic shown
  HelpTopic topic;
  ShownHelpText shown;
  int selected = -1;                      // highlighted reference, -1 none
  std::vector<std::string> history;       // topics shown before (Back)
  HelpAction action = HelpAction::Close;  // what follows when the box ends
  std::string next_name;                  // HelpAction::Show: the topic to show
};
HelpSession& help_session();

// Reads a topic from the source; false when there is none or it is absent.
bool fetch_help_topic(const std::string& name, HelpTopic* topic);
