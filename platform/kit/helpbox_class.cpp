// HELPBOX: the help window's dialog. Its text box shows the topic with the
// cross-references in the highlight colour; Tab and Shift+Tab move between
// them, Enter or a click follows one: a jump shows its topic in the help
// window, a definition pops up beside it until the next key or click.
#include <algorithm>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/help_window.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

namespace {

// Searches the session's reference list in order; the first one covering the position wins. The
// range is half open: with start 4 and length 3, indexes 4 to 6 match and 7 does not. The number
// is written only on a hit, so callers preset it to -1.
const HelpReference* reference_at(int line, int index, int* number) {
  const HelpSession& s = help_session();
  for (std::size_t i = 0; i < s.shown.references.size(); ++i) {
    const HelpReference& r = s.shown.references[i];
    if (r.line == line && index >= r.start && index < r.start + r.length) {
      if (number) *number = static_cast<int>(i);
      return &r;
    }
  }
  return nullptr;
}

// Runs as the colour callback of textbox_paint. Plain text keeps the attribute it came with; a
// reference takes its colour from the help box, the text control's parent, and the one whose
// number equals the session's selection stands out.
std::uint8_t reference_color(Window text, int line, int index, std::uint8_t attr) {
  int number = -1;
  if (!reference_at(line, index, &number)) return attr;
  Window box = window_parent(text);
  return window_color(box, number == help_session().selected ? SELECT_COLOR : HILITE_COLOR);
}

// Ends each line with LINE_END, the last one included; no lines give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += LINE_END;
  }
  return text;
}

// Closing runs through the focus: a key or click gives it to the help text, and the loss of focus
// then posts MSG_CLOSE. Returning 1 uses the key up, so the Enter that dismisses a definition does
// not also follow a reference.
int popup_proc(Window popup, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_KEYBOARD:
    case MSG_LEFT_BUTTON:
    case MSG_RIGHT_BUTTON: {
      // Handing the focus back closes the pop-up (below).
      Window box = window_parent(popup);
      Window text = control_window(box, ID_HELPTEXT);
      send_message(text ? text : box, MSG_SETFOCUS, 1);
      return 1;
    }
    case MSG_SETFOCUS:
      // Posted, not sent, so that the pop-up still exists while default_window_proc finishes this
      // focus change.
      if (!p1) post_message(popup, MSG_CLOSE);
      break;
    default:
      break;
  }
  return default_window_proc(popup, message, p1, p2);
}

void show_definition(Window box, const HelpReference& ref) {
  HelpTopic topic;
  if (!fetch_help_topic(ref.topic, &topic)) {
    kit_beep();
    return;
  }
  ShownHelpText shown = strip_help_markup(topic.lines);
  int widest = static_cast<int>(topic.title.size());
  for (const std::string& line : shown.lines)
    widest = std::max(widest, display_width(line, kit_hooks().tab_width));
  int rows = screen_rows(), cols = screen_cols();
  int height = std::min(static_cast<int>(shown.lines.size()) + 2, rows);
  int width = std::min(widest + 2, cols);
  Rect b = window_rect(box);
  int left = b.right + 1;
  int top = std::clamp(b.top, 0, std::max(0, rows - height));
  if (left + width > cols) {
    if (b.left - width >= 0) {
      left = b.left - width;
    } else {
      // No room beside the help window: over its text, under the reference
      // line (or above it), so that the reference stays in sight.
      left = std::clamp(b.left + 2, 0, std::max(0, cols - width));
      Window text = control_window(box, ID_HELPTEXT);
      if (text) {
        int row = client_rect(text).top + (ref.line - text->top_line);
        if (row + 1 + height <= rows)
          top = row + 1;
        else if (row - height >= 0)
          top = row - height;
      }
    }
  }
  Window popup = create_window(TEXTBOX, topic.title.c_str(), Point{left, top}, Size{width, height},
                               nullptr, box, popup_proc, HASBORDER | SHADOW | NOCLIP);
  if (!popup) return;
  std::string text = joined(shown.lines);
  send_message(popup, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
  send_message(popup, MSG_SETFOCUS, 1);
}

// An out-of-range number does nothing. A jump fetches its target once just to learn that it
// exists: an absent topic beeps and leaves this box open, whereas a failed fetch in show_help
// would end the help altogether.
void follow_reference(Window box, int number) {
  HelpSession& s = help_session();
  if (number < 0 || number >= static_cast<int>(s.shown.references.size())) return;
  HelpReference ref = s.shown.references[static_cast<std::size_t>(number)];
  if (ref.definition) {
    show_definition(box, ref);
    return;
  }
  HelpTopic probe;
  if (!fetch_help_topic(ref.topic, &probe)) {
    kit_beep();
    return;
  }
  // Both fields must be set before the dialog ends, because show_help reads them as soon as the
  // box returns, and it presets the action to Close.
  s.action = HelpAction::Show;
  s.next_name = ref.topic;
  end_dialog(box, true);
}

// The number must be below the reference count; a negative one only clears the selection.
// Repainting is what moves the highlight, as reference_color reads the selection while drawing.
void select_reference(Window box, int number) {
  HelpSession& s = help_session();
  s.selected = number;
  Window text = control_window(box, ID_HELPTEXT);
  if (!text || number < 0) return;
  textbox_show_line(text, s.shown.references[static_cast<std::size_t>(number)].line);
  invalidate_window(text);
}

int help_text_proc(Window text, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_PAINT:
      textbox_paint(text, -1, reference_color);
      return 1;
    case MSG_LEFT_BUTTON: {
      Rect area = client_rect(text);
      int col = static_cast<int>(p1), row = static_cast<int>(p2);
      if (!rect_contains(area, {col, row})) break;
      int line = text->top_line + (row - area.top);
      int index = index_at_column(text_line(text->text, line), text->left_col + (col - area.left),
                                  kit_hooks().tab_width);
      int number = -1;
      if (!reference_at(line, index, &number)) break;
      Window box = window_parent(text);
      dialog_control_proc(text, MSG_SETFOCUS, 1, 0);
      select_reference(box, number);
      follow_reference(box, number);
      return 1;
    }
    default:
      break;
  }
  return dialog_control_proc(text, message, p1, p2);
}

// Relies on show_help having filled the session's topic and stripped text before the box was
// created.
void set_up_controls(Window box) {
  HelpSession& s = help_session();
  if (Window text = control_window(box, ID_HELPTEXT)) {
    text->proc = help_text_proc;
    text->attributes |= HASBORDER;
    std::string content = joined(s.shown.lines);
    send_message(text, MSG_SETTEXT, reinterpret_cast<Param>(content.c_str()));
    // A topic longer than the screen allows scrolls; the bar shows there is more.
    if (text_line_count(content) > textbox_visible_lines(text)) text->attributes |= VSCROLLBAR;
  }
  auto enable = [box](int command, bool on) {
    if (Window button = control_window(box, command)) button->enabled = on;
  };
  enable(ID_BACK, !s.history.empty());
  enable(ID_PREV, !s.topic.previous.empty());
  enable(ID_NEXT, !s.topic.next.empty());
}

// Serves Prev and Next. They end the box with Show, as a jump does, so show_help puts the topic
// being left on the history and Back returns to it.
void show_linked(Window box, const std::string& name) {
  HelpTopic probe;
  if (name.empty() || !fetch_help_topic(name, &probe)) {
    kit_beep();
    return;
  }
  HelpSession& s = help_session();
  s.action = HelpAction::Show;
  s.next_name = name;
  end_dialog(box, true);
}

// Lets Enter act on a focused button even while a reference is selected.
bool focus_on_button(Window box) {
  Window focus = in_focus();
  return focus && window_parent(focus) == box && is_derived_from(focus, BUTTON);
}

}  // namespace

int helpbox_proc(Window window, int message, Param p1, Param p2) {
  HelpSession& s = help_session();
  switch (message) {
    case MSG_CREATE: {
      // The base class handles creation first, so that the controls can be looked up afterwards;
      // the window is checked again in case it did not survive.
      int result = base_window_proc(HELPBOX, window, message, p1, p2);
      if (window_exists(window)) set_up_controls(window);
      return result;
    }
    case MSG_KEYBOARD: {
      int key = static_cast<int>(p1), modifiers = static_cast<int>(p2);
      int count = static_cast<int>(s.shown.references.size());
      if (key == VK_TAB && (modifiers & ~MOD_SHIFT) == 0 && count > 0) {
        int step = (modifiers & MOD_SHIFT) ? -1 : 1;
        // Wraps at both ends. With 3 references, Tab from 2 gives (2 + 1 + 3) % 3 = 0 and
        // Shift+Tab from 0 gives (0 - 1 + 3) % 3 = 2; without the added count the remainder would
        // be -1. With none selected, Tab starts at the first and Shift+Tab at the last.
        int next =
            s.selected < 0 ? (step > 0 ? 0 : count - 1) : (s.selected + step + count) % count;
        if (Window text = control_window(window, ID_HELPTEXT)) send_message(text, MSG_SETFOCUS, 1);
        select_reference(window, next);
        return 1;
      }
      if (key == VK_ENTER && modifiers == 0 && s.selected >= 0 && !focus_on_button(window)) {
        follow_reference(window, s.selected);
        return 1;
      }
      break;
    }
    case MSG_COMMAND:
      if (p2 != 0) break;
      switch (p1) {
        case ID_BACK:
          // show_help takes the last history entry unchecked, so Back must not get through when
          // there is none.
          if (s.history.empty()) return 1;
          s.action = HelpAction::Back;
          end_dialog(window, true);
          return 1;
        case ID_PREV:
          show_linked(window, s.topic.previous);
          return 1;
        case ID_NEXT:
          show_linked(window, s.topic.next);
          return 1;
        case ID_OK:  // Enter with no reference chosen
          return 1;
        case ID_CANCEL:
          s.action = HelpAction::Close;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return base_window_proc(HELPBOX, window, message, p1, p2);
}
