// Message boxes (error box, question box, message box), notice windows, the
// busy indicator and the out-of-memory box. Each box is the MsgBox template
// sized to its text and buttons when it is shown.
#include <algorithm>
#include <memory>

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
  size.width = widest_line(t, kit_tab_width());
  return size;
}

// The MsgBox template laid out for a text and one or two buttons.
std::shared_ptr<DialogTemplate> layout_box(const char* title, const char* text, const char* first,
                                           const char* second) {
  auto box = std::make_shared<DialogTemplate>(kit_templates::MsgBox);
  box->title = title;
  const TextSize size = measure(text);
  const int buttons = first ? (second ? 2 * kButtonWidth + kButtonGap : kButtonWidth) : 0;
  const int title_width = title ? static_cast<int>(std::string_view(title).size()) + 2 : 0;
  int client_width = std::max({size.width + 2, buttons + 2, title_width});
  client_width = std::min(client_width, std::max(4, screen_cols() - 2));
  const int text_lines = std::min(size.lines, std::max(1, screen_rows() - 8));
  const int client_height = first ? text_lines + 4 : text_lines + 2;
  box->width = client_width + 2;
  box->height = client_height + 2;

  ControlTemplate& label = box->controls[0];
  label.text = text;
  label.col = std::max(1, (client_width - size.width) / 2);
  label.row = 1;
  label.height = text_lines;
  label.width = std::min(size.width, client_width - label.col);

  ControlTemplate& ok = box->controls[1];
  ControlTemplate& cancel = box->controls[2];
  const int row = text_lines + 2;
  const int left = (client_width - buttons) / 2;
  if (first) {
    ok.text = first;
    ok.row = row;
    ok.col = left;
  } else {
    ok.window_class = NORMAL;  // an unused slot
  }
  if (first && second) {
    cancel.window_class = BUTTON;
    cancel.text = second;
    cancel.row = row;
    cancel.col = left + kButtonWidth + kButtonGap;
    cancel.initially_on = true;
  }
  return box;
}

bool is_dialog_class(int window_class) {
  for (int c = window_class; c >= 0 && c < CLASS_TABLE_SIZE; c = kit_base_class(c)) {
    if (c == DIALOG) return true;
  }
  return false;
}

bool g_notices_held = false;

// A bordered box of text without buttons that never takes the focus.
Window show_notice(const char* text) {
  std::shared_ptr<DialogTemplate> box = layout_box(nullptr, text, nullptr, nullptr);
  DialogTemplate* t = box.get();
  Window w = run_dialog(nullptr, t, false, nullptr, MESSAGEBOX, std::move(box), false).dialog;
  // The caller goes on with a long operation before the loop runs again.
  if (!g_notices_held) update_screen();
  return w;
}

int g_busy_depth = 0;
Window g_busy_window = nullptr;

}  // namespace

bool run_message_box(Window parent, const char* title, const char* text, const char* first,
                     const char* second, int window_class) {
  std::shared_ptr<DialogTemplate> box = layout_box(title, text, first, second);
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

int question_proc(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_KEYBOARD && p1 == VK_ESC && p2 == 0) g_question_cancelled = true;
  if (message == MSG_CLOSE && !dialog->dialog_ended) g_question_cancelled = true;
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

int yes_no_cancel_box(const char* text) {
  const bool outer = g_question_cancelled;  // a question asked while another runs
  g_question_cancelled = false;
  std::shared_ptr<DialogTemplate> box = layout_box(nullptr, text, kYesButton, kNoButton);
  DialogTemplate* t = box.get();
  const bool yes = run_dialog(nullptr, t, true, question_proc, MESSAGEBOX, std::move(box), true).ok;
  const bool cancelled = g_question_cancelled;
  g_question_cancelled = outer;
  if (yes) return ANSWER_YES;
  return cancelled ? ANSWER_CANCEL : ANSWER_NO;
}

namespace {

// The buttons of the choice box being asked, and the command chosen.
const std::vector<ChoiceButton>* g_choices = nullptr;
int g_choice = ID_CANCEL;
int g_first_focus = ID_CANCEL;

int choice_proc(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_INIT_DIALOG) set_focus_control(dialog, g_first_focus);
  if (message == MSG_COMMAND && p2 == 0 && g_choices) {
    for (const ChoiceButton& button : *g_choices) {
      if (button.command != p1 || button.command == ID_CANCEL) continue;
      g_choice = button.command;
      end_dialog(dialog, true);
      return true;
    }
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

// The width a button's text takes on the screen, its ~ left out.
int shown_width(const char* text) {
  const std::string_view t = text ? text : "";
  return static_cast<int>(t.size()) - (t.find('~') != std::string_view::npos ? 1 : 0);
}

}  // namespace

int choice_box(const char* topic, const char* text, const std::vector<ChoiceButton>& buttons,
               int first_focus) {
  auto box = std::make_shared<DialogTemplate>(kit_templates::MsgBox);
  box->name = topic;
  box->title = nullptr;
  const TextSize size = measure(text);
  int row_width = 0;
  for (const ChoiceButton& button : buttons) {
    row_width += (row_width ? kButtonGap : 0) + std::max(kButtonWidth, shown_width(button.text));
  }
  int client_width = std::max(size.width + 2, row_width + 2);
  client_width = std::min(client_width, std::max(4, screen_cols() - 2));
  const int text_lines = std::min(size.lines, std::max(1, screen_rows() - 8));
  box->width = client_width + 2;
  box->height = text_lines + 4 + 2;
  box->controls.clear();
  ControlTemplate label =
      control_slot(TEXT, text, 0, std::max(1, (client_width - size.width) / 2), 1, text_lines, 0);
  label.width = std::min(size.width, client_width - label.col);
  label.help = topic;
  box->controls.push_back(label);
  int col = std::max(0, (client_width - row_width) / 2);
  for (const ChoiceButton& button : buttons) {
    const int width = std::max(kButtonWidth, shown_width(button.text));
    ControlTemplate slot =
        control_slot(BUTTON, button.text, button.command, col, text_lines + 2, 1, width);
    slot.help = topic;
    box->controls.push_back(slot);
    col += width + kButtonGap;
  }
  const std::vector<ChoiceButton>* outer = g_choices;  // a question asked while another runs
  const int outer_choice = g_choice, outer_focus = g_first_focus;
  g_choices = &buttons;
  g_choice = ID_CANCEL;
  g_first_focus = first_focus;
  DialogTemplate* t = box.get();
  const bool chosen =
      run_dialog(nullptr, t, true, choice_proc, MESSAGEBOX, std::move(box), true).ok;
  const int choice = chosen ? g_choice : ID_CANCEL;
  g_choices = outer;
  g_choice = outer_choice;
  g_first_focus = outer_focus;
  return choice;
}

void message_box(const char* title, const char* text) {
  run_message_box(nullptr, title, text, kOkButton, nullptr, MESSAGEBOX);
}

int generic_message(Window parent, const char* title, const char* text, int buttons,
                    int window_class) {
  if (!is_dialog_class(window_class)) window_class = MESSAGEBOX;
  const bool ok = buttons >= 2
                      ? run_message_box(parent, title, text, kYesButton, kNoButton, window_class)
                      : run_message_box(parent, title, text, kOkButton, nullptr, window_class);
  return ok ? ID_OK : ID_CANCEL;
}

Window momentary_message(const char* text) { return show_notice(text); }

void hold_notices(bool hold) { g_notices_held = hold; }

void show_busy() {
  if (g_busy_depth++ > 0 && window_exists(g_busy_window)) return;
  g_busy_window = show_notice(kBusyText);
}

void hide_busy() {
  if (g_busy_depth == 0) return;
  if (--g_busy_depth > 0) return;
  if (window_exists(g_busy_window)) send_message(g_busy_window, MSG_CLOSE, 0, 0);
  g_busy_window = nullptr;
}

namespace {

// The out-of-memory box goes with any key, not only its button's.
int any_key_proc(Window box, int message, Param p1, Param p2) {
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
  std::shared_ptr<DialogTemplate> box = layout_box("Error", "Out of Memory!", kOkButton, nullptr);
  DialogTemplate* t = box.get();
  run_dialog(nullptr, t, true, any_key_proc, ERRORBOX, std::move(box), true);
  showing = false;
}
