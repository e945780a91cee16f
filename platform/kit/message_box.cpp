// Message boxes (error box, question box, message box), notice windows, the
// busy indicator and the out-of-memory box. Each box is the MsgBox template
// sized to its text and buttons when it is shown.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/kit_dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/text_lines.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// The labels are padded to exactly kButtonWidth characters. The layout uses that constant and not
// the text's length, so a new label has to be padded the same way.
constexpr const char* kOkButton = "   OK   ";
constexpr const char* kYesButton = "  Yes   ";
constexpr const char* kNoButton = "   No   ";
constexpr const char* kBusyText = "Working...";
constexpr int kButtonWidth = 8;
constexpr int kButtonGap = 3;

struct TextSize {
  int lines = 0;
  int width = 0;
};

TextSize measure(const char* text) {
  TextSize size;
  const std::string_view t = text ? text : "";
  size.lines = std::max(1, text_line_count(t));
  size.width = widest_line(t, kit_hooks().tab_width);
  return size;
}

// A line wider than the screen is broken into lines that fit, at a space or
// after a '/' where one is near enough, so that the end of a long path (the
// file's name) shows rather than goes past the box's edge. Lines holding
// tabs are left alone.
std::string broken_to_width(std::string_view text, int width) {
  std::string out;
  for (int n = 0, count = text_line_count(text); n < count; ++n) {
    std::string_view line = text_line(text, n);
    if (n > 0) out += LINE_END;
    while (static_cast<int>(line.size()) > width && line.find(TAB_CHAR) == std::string_view::npos) {
      const std::string_view head = line.substr(0, static_cast<std::size_t>(width));
      const std::size_t space = head.rfind(' ');
      const std::size_t slash = head.rfind('/');
      std::size_t cut = static_cast<std::size_t>(width);
      std::size_t skip = 0;
      if (space != std::string_view::npos && space > 0 &&
          (slash == std::string_view::npos || space > slash)) {
        cut = space;
        skip = 1;
      } else if (slash != std::string_view::npos && slash > 0) {
        cut = slash + 1;
      }
      out.append(line.substr(0, cut));
      out += LINE_END;
      line.remove_prefix(cut + skip);
    }
    out.append(line);
  }
  if (!text.empty() && text.back() == LINE_END) out += LINE_END;
  return out;
}

// The box's template with its own copy of the text.
struct BoxTemplate : DialogTemplate {
  std::string text;
};

// A button of a box: its text and the command it sends.
struct BoxButton {
  const char* text;
  int command;
};

int button_width(const char* text) {
  return std::max(kButtonWidth, static_cast<int>(std::string_view(text).size()));
}

// The MsgBox template laid out for a text and its buttons (none: a notice).
std::shared_ptr<DialogTemplate> layout_box(const char* name, const char* title, const char* text,
                                           const std::vector<BoxButton>& buttons) {
  auto box = std::make_shared<BoxTemplate>();
  static_cast<DialogTemplate&>(*box) = kit_templates::MsgBox;
  if (name) box->name = name;
  box->title = title;
  // Two columns of frame and one of margin on each side.
  box->text = broken_to_width(text ? text : "", std::max(1, screen_cols() - 4));
  text = box->text.c_str();
  const TextSize size = measure(text);
  int buttons_width = 0;
  for (const BoxButton& button : buttons) {
    buttons_width += (buttons_width ? kButtonGap : 0) + button_width(button.text);
  }
  const int title_width = title ? static_cast<int>(std::string_view(title).size()) + 2 : 0;
  int client_width = std::max({size.width + 2, buttons_width + 2, title_width});
  client_width = std::min(client_width, std::max(4, screen_cols() - 2));
  const int text_lines = std::min(size.lines, std::max(1, screen_rows() - 8));
  const int client_height = buttons.empty() ? text_lines + 2 : text_lines + 4;
  box->size = Size{client_width + 2, client_height + 2};

  ControlTemplate& label = box->controls[0];
  label.text = text;
  label.at = Point{std::max(1, (client_width - size.width) / 2), 1};
  label.size = Size{std::min(size.width, client_width - label.at.col), text_lines};

  // The button slots of the template, as many as there are buttons.
  box->controls.resize(1);
  int col = (client_width - buttons_width) / 2;
  for (const BoxButton& button : buttons) {
    const int width = button_width(button.text);
    box->controls.push_back(
        control_slot(BUTTON, button.text, button.command, {col, text_lines + 2}, {width, 1}));
    col += width + kButtonGap;
  }
  return box;
}

std::vector<BoxButton> ok_cancel_buttons(const char* first, const char* second) {
  std::vector<BoxButton> buttons;
  if (first) buttons.push_back({first, ID_OK});
  if (first && second) buttons.push_back({second, ID_CANCEL});
  return buttons;
}

// Follows the base classes upwards, so DIALOG itself and classes derived from it pass. A number
// outside the class table ends the walk with false.
bool is_dialog_class(int window_class) {
  for (int c = window_class; c >= 0 && c < CLASS_TABLE_SIZE; c = kit_base_class(c)) {
    if (c == DIALOG) return true;
  }
  return false;
}

bool g_notices_held = false;

// A bordered box of text without buttons that never takes the focus.
Window show_notice(const char* text) {
  std::shared_ptr<DialogTemplate> box = layout_box(nullptr, nullptr, text, {});
  DialogTemplate* t = box.get();
  Window w = run_dialog(nullptr, t, false, nullptr, MESSAGEBOX, std::move(box), false).dialog;
  // The caller goes on with a long operation before the loop runs again.
  if (!g_notices_held) update_screen();
  return w;
}

// Counts the show_busy calls not yet matched by hide_busy; one window serves them all.
int g_busy_depth = 0;
Window g_busy_window = nullptr;

}  // namespace

bool run_message_box(Window parent, const char* title, const char* text, const char* first,
                     const char* second, int window_class) {
  std::shared_ptr<DialogTemplate> box = layout_box(nullptr, title, text, ok_cancel_buttons(first, second));
  DialogTemplate* t = box.get();
  return run_dialog(parent, t, true, nullptr, window_class, std::move(box), true).ok;
}


void error_message(const char* text) {
  run_message_box(nullptr, "Error", text, kOkButton, nullptr, ERRORBOX);
}

bool yes_no_box(const char* text) {
  return run_message_box(nullptr, nullptr, text, kYesButton, kNoButton, MESSAGEBOX);
}

namespace {

// The three-way question: Esc, or closing the box, is neither answer.
bool g_question_cancelled = false;

// Notes how the question ended, then lets the default procedure act as usual. A close arriving
// when dialog_ended is already set belongs to an answer given before it and does not count as
// cancelling.
int question_proc(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_KEYBOARD && p1 == VK_ESC && p2 == 0) g_question_cancelled = true;
  if (message == MSG_CLOSE && !dialog->dialog_ended) g_question_cancelled = true;
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

int yes_no_cancel_box(const char* text) {
  const bool outer = g_question_cancelled;  // a question asked while another runs
  g_question_cancelled = false;
  std::shared_ptr<DialogTemplate> box =
      layout_box(nullptr, nullptr, text, ok_cancel_buttons(kYesButton, kNoButton));
  DialogTemplate* t = box.get();
  const bool yes = run_dialog(nullptr, t, true, question_proc, MESSAGEBOX, std::move(box), true).ok;
  const bool cancelled = g_question_cancelled;
  g_question_cancelled = outer;
  if (yes) return ANSWER_YES;
  return cancelled ? ANSWER_CANCEL : ANSWER_NO;
}

void message_box(const char* title, const char* text) {
  run_message_box(nullptr, title, text, kOkButton, nullptr, MESSAGEBOX);
}

namespace {

// The choice box running now: its buttons' commands and the one chosen.
struct RunningChoice {
  std::vector<int> commands;
  int first_focus = 0;  // 0: the first button's
  int chosen = CHOICE_CANCELLED;
};
RunningChoice* g_choice = nullptr;

int choice_proc(Window dialog, int message, Param p1, Param p2) {
  RunningChoice* choice = g_choice;
  if (choice && message == MSG_INIT_DIALOG && choice->first_focus) {
    const int result = default_dialog_proc(dialog, message, p1, p2);
    set_focus_control(dialog, choice->first_focus);
    return result;
  }
  if (choice && message == MSG_KEYBOARD && p1 == VK_ESC && p2 == 0) {
    end_dialog(dialog, false);
    return true;
  }
  if (choice && message == MSG_COMMAND && p2 == 0 && !dialog->dialog_ended) {
    const int command = static_cast<int>(p1);
    if (std::find(choice->commands.begin(), choice->commands.end(), command) !=
        choice->commands.end()) {
      choice->chosen = command;
      end_dialog(dialog, true);
      return true;
    }
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

int choice_box(const char* name, const char* text, std::initializer_list<BoxChoice> choices,
               int first_focus) {
  std::vector<BoxButton> buttons;
  RunningChoice choice;
  choice.first_focus = first_focus;
  for (const BoxChoice& c : choices) {
    buttons.push_back({c.text, c.command});
    choice.commands.push_back(c.command);
  }
  std::shared_ptr<DialogTemplate> box = layout_box(name, nullptr, text, buttons);
  DialogTemplate* t = box.get();
  RunningChoice* outer = g_choice;  // a question asked while another runs
  g_choice = &choice;
  run_dialog(nullptr, t, true, choice_proc, MESSAGEBOX, std::move(box), true);
  g_choice = outer;
  return choice.chosen;
}

bool yes_no_box_default_no(const char* text) {
  return choice_box(nullptr, text, {{kYesButton, ID_OK}, {kNoButton, ID_CANCEL}}, ID_CANCEL) ==
         ID_OK;
}

int generic_message(Window parent, const char* title, const char* text, int buttons,
                    int window_class) {
  // A class not derived from DIALOG is replaced by MESSAGEBOX.
  if (!is_dialog_class(window_class)) window_class = MESSAGEBOX;
  // Two or more buttons give Yes and No; any smaller number, zero included, gives a single OK.
  const bool ok = buttons >= 2
                      ? run_message_box(parent, title, text, kYesButton, kNoButton, window_class)
                      : run_message_box(parent, title, text, kOkButton, nullptr, window_class);
  return ok ? ID_OK : ID_CANCEL;
}

Window momentary_message(const char* text) { return show_notice(text); }

void hold_notices(bool hold) { g_notices_held = hold; }

void show_busy() {
  // The increment is part of the test, so a nested call is counted even though it returns early.
  // If the window was closed in the meantime, a nested call opens a new one.
  if (g_busy_depth++ > 0 && window_exists(g_busy_window)) return;
  g_busy_window = show_notice(kBusyText);
}

void hide_busy() {
  // A surplus call is ignored; a negative depth would throw off the pairing of later calls.
  if (g_busy_depth == 0) return;
  // For show, show, hide, hide the depth runs 1, 2, 1, 0, and the window closes at the last call.
  if (--g_busy_depth > 0) return;
  if (window_exists(g_busy_window)) send_message(g_busy_window, MSG_CLOSE, 0, 0);
  g_busy_window = nullptr;
}

namespace {

// The out-of-memory box goes with any key, not only its button's.
int any_key_proc(Window box, int message, Param p1, Param p2) {
  // The key is used up here whichever it is, and the box ends as accepted; other messages, the
  // mouse among them, take the default way.
  if (message == MSG_KEYBOARD) {
    end_dialog(box, true);
    return true;
  }
  return default_dialog_proc(box, message, p1, p2);
}

}  // namespace

void out_of_memory() {
  static bool showing = false;  // the box itself may run out
  if (showing) return;
  showing = true;
  std::shared_ptr<DialogTemplate> box =
      layout_box(nullptr, "Error", "Out of Memory!", ok_cancel_buttons(kOkButton, nullptr));
  DialogTemplate* t = box.get();
  run_dialog(nullptr, t, true, any_key_proc, ERRORBOX, std::move(box), true);
  showing = false;
}
