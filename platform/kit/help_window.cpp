// show_help: the help window for a topic, beside the window that asked.
//
// A jump, Back, Prev and Next end the box and show the next topic in a box
// laid out afresh for it at the same place, so each topic gets the size its
// text needs.
#include "platform/kit/help_window.h"

#include <algorithm>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_dialogs.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

namespace {

std::string without_line_end(const std::string& line) {
  std::string s = line;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Place a box of that size beside the asking window: to its right, else to
// its left, else centred; at the asking window's top, kept on the screen.
Point help_box_place(Window asking, Size size) {
  int rows = screen_rows(), cols = screen_cols();
  const int width = std::min(size.cols, cols);
  const int height = std::min(size.rows, rows);
  int left = (cols - width) / 2, top = (rows - height) / 2;
  // A control asks on behalf of its dialog: the help goes beside the dialog.
  if (asking && window_exists(asking) && asking->control && window_parent(asking) &&
      is_derived_from(window_parent(asking), DIALOG))
    asking = window_parent(asking);
  if (asking && window_exists(asking)) {
    Rect a = window_rect(asking);
    if (a.right + 1 + width <= cols)
      left = a.right + 1;
    else if (a.left - width >= 0)
      left = a.left - width;
    top = std::clamp(a.top, 0, std::max(0, rows - height));
  }
  return Point{left, top};
}

// Runs the box for the session's topic; returns when it has ended.
void run_help_box(Window asking) {
  HelpSession& s = help_session();
  int widest = 0;
  for (const std::string& line : s.shown.lines)
    widest = std::max(widest, display_width(line, kit_hooks().tab_width));
  int line_count = std::max(1, static_cast<int>(s.shown.lines.size()));
  int text_rows = std::clamp(line_count, 1, std::max(1, screen_rows() - 10));
  int text_width = std::max(widest + 2, 40);
  int box_width = std::max(widest + 6, 45);
  box_width = std::min(box_width, screen_cols());
  text_width = std::min(text_width, box_width - 4);

  DialogTemplate box = kit_templates::HelpBox;
  DialogTemplate* t = &box;
  t->title = s.topic.title.c_str();
  // The text box has a frame round its text area; the buttons go under it.
  int button_row = 1 + text_rows + 2 + 1;
  t->size = Size{box_width, button_row + 1 + 2 + 1};
  t->at = help_box_place(asking, t->size);
  for (ControlTemplate& c : t->controls) {
    if (c.command == ID_HELPTEXT) {
      c.size = Size{text_width, text_rows + 2};
    } else if (c.window_class == BUTTON) {
      c.at.row = button_row;
    }
  }
  // No parent: a top-level window stacks above every window that can ask for
  // help, pull-down menus and dialogs without a parent included.
  dialog_box(nullptr, t, true, nullptr, HELPBOX);
}

}  // namespace

HelpSession& help_session() {
  static HelpSession session;
  return session;
}

ShownHelpText strip_help_markup(const std::vector<std::string>& lines) {
  ShownHelpText shown;
  for (const std::string& raw : lines) {
    std::string line = without_line_end(raw);
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '[' && i + 2 < line.size() && (line[i + 1] == '.' || line[i + 1] == '*')) {
        std::size_t close = line.find(']', i + 3);
        if (close != std::string::npos) {
          HelpReference ref;
          ref.line = static_cast<int>(shown.lines.size());
          ref.start = static_cast<int>(out.size());
          ref.definition = line[i + 1] == '*';
          std::string text = line.substr(i + 3, close - (i + 3));
          ref.length = static_cast<int>(text.size());
          ref.topic = text;
          out += text;
          i = close + 1;
          if (i < line.size() && line[i] == '<') {
            std::size_t end = line.find('>', i + 1);
            if (end != std::string::npos) {
              ref.topic = line.substr(i + 1, end - i - 1);
              i = end + 1;
            }
          }
          if (ref.length > 0) shown.references.push_back(ref);
          continue;
        }
      }
      out += line[i++];
    }
    shown.lines.push_back(out);
  }
  return shown;
}

bool fetch_help_topic(const std::string& name, HelpTopic* topic) {
  const auto source = kit_hooks().help_topic;
  if (!source || name.empty()) return false;
  *topic = HelpTopic{};
  return source(name.c_str(), topic);
}

void show_help(Window asking, const char* topic) {
  HelpSession& s = help_session();
  if (s.open || !topic) return;
  HelpTopic first;
  if (!fetch_help_topic(topic, &first)) return;
  s = HelpSession{};
  s.open = true;
  s.name = topic;
  s.topic = std::move(first);
  while (true) {
    s.shown = strip_help_markup(s.topic.lines);
    s.selected = -1;
    s.action = HelpAction::Close;
    run_help_box(asking);
    if (s.action == HelpAction::Close) break;
    std::string name = s.action == HelpAction::Back ? s.history.back() : s.next_name;
    HelpTopic next;
    if (!fetch_help_topic(name, &next)) break;  // the box only asks for topics it found
    if (s.action == HelpAction::Back)
      s.history.pop_back();
    else
      s.history.push_back(s.name);
    s.name = name;
    s.topic = std::move(next);
  }
  s = HelpSession{};
}
