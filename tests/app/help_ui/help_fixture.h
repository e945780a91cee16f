// The editor with its help file, for tests of what F1, the Help menu and the
// Help buttons show. Every help window that opens is recorded each time its
// modal loop waits for input; then the next help action runs, or Esc closes
// the window. Modal dialogs other than the help window follow script() as in
// the editor fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/help.h"
#include "platform/kit/help_window.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

// What one help window showed at one moment.
struct HelpShown {
  std::string topic;              // the topic name shown
  std::string title;              // the box's title
  std::string frame_row;          // the screen row of the box's top frame line
  std::vector<std::string> rows;  // the box's rows on the screen
  Rect box;
  int text_rows = 0;                              // rows of text the text box shows
  int text_box_width = 0;                         // the text box, its frame included
  bool back = false, prev = false, next = false;  // buttons enabled
  int selected = -1;                              // highlighted cross-reference
  bool asked_known = false;                       // the asking window was noted and still exists
  Rect asked_rect;                                // it, or for a dialog's control the dialog
  bool closed = false;                            // Esc closed the box after this record
};

inline std::vector<HelpShown>& help_records() {
  static std::vector<HelpShown> records;
  return records;
}
inline std::vector<ModalAction>& help_actions() {
  static std::vector<ModalAction> actions;
  return actions;
}
inline std::size_t& help_action_index() {
  static std::size_t index = 0;
  return index;
}
inline Window& help_asked_from() {
  static Window window = nullptr;
  return window;
}


inline HelpShown record_help_box(Window box) {
  HelpShown shown;
  shown.topic = help_session().name;
  shown.title = window_title(box) ? window_title(box) : "";
  shown.box = window_rect(box);
  shown.frame_row = screen_row_text(shown.box.top);
  for (int row = shown.box.top; row <= shown.box.bottom; ++row)
    shown.rows.push_back(screen_row_text(row));
  if (Window text = control_window(box, ID_HELPTEXT)) {
    const Rect area = client_rect(text);
    shown.text_rows = area.bottom - area.top + 1;
    shown.text_box_width = rect_width(window_rect(text));
  }
  shown.back = button_enabled(box, ID_BACK);
  shown.prev = button_enabled(box, ID_PREV);
  shown.next = button_enabled(box, ID_NEXT);
  shown.selected = help_session().selected;
  Window asked = help_asked_from();
  if (asked && window_exists(asked)) {
    if (is_dialog_control(asked) && window_parent(asked)) asked = window_parent(asked);
    shown.asked_known = true;
    shown.asked_rect = window_rect(asked);
  }
  return shown;
}

inline void run_help_test_modal_action(Window dialog) {
  if (window_class(dialog) != HELPBOX) {
    run_editor_modal_action(dialog);
    return;
  }
  help_records().push_back(record_help_box(dialog));
  if (help_action_index() < help_actions().size()) {
    ModalAction action = help_actions()[help_action_index()++];
    action(dialog);
  } else {
    help_records().back().closed = true;
    headless_post_key(VK_ESC);
  }
}

class HelpTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    help_records().clear();
    help_actions().clear();
    help_action_index() = 0;
    help_asked_from() = nullptr;
    kit_set_modal_idle_hook(run_help_test_modal_action);
  }

 public:
  // Helpers of the tests drive the editor too.
  using EditorTest::command;
  using EditorTest::key;
  using EditorTest::type;

  // Starts the editor and reads the help file copied into the scratch
  // directory: the editor looks beside its executable, which for a test
  // binary holds no help file.
  void start_with_help(std::vector<std::string> arguments = {}, Size size = {80, 25}) {
    start(std::move(arguments), size);
    ASSERT_TRUE(load_help_index({dir.string()}));
    ASSERT_TRUE(help_file_compressed()) << help_file_path();
  }

  // Actions for the help windows that open next (each runs when the box waits
  // for input); after them, Esc closes every help window.
  void help_script(std::vector<ModalAction> actions) {
    help_actions() = std::move(actions);
    help_action_index() = 0;
  }

  // A key to the window that has the focus, noting it as the one that asks.
  void press(int k, int modifiers = 0) {
    help_asked_from() = in_focus();
    key(k, modifiers);
  }

  // The topics shown, one per showing (a box that waited for input more than
  // once counts once).
  static std::vector<std::string> shown_topics() {
    std::vector<std::string> topics;
    const HelpShown* previous = nullptr;
    for (const HelpShown& shown : help_records()) {
      if (!previous || previous->closed || previous->topic != shown.topic)
        topics.push_back(shown.topic);
      previous = &shown;
    }
    return topics;
  }

  // The title the help file gives a topic.
  static std::string topic_title(const std::string& name) {
    HelpTopic topic;
    if (!help_topic_source(name.c_str(), &topic)) return "(no topic " + name + ")";
    return topic.title;
  }
};

// A modal action that posts one key.
inline ModalAction post_key(int k, int modifiers = 0) {
  return [k, modifiers](Window) { headless_post_key(k, modifiers); };
}
