// The input box (InputBoxDB): a prompt, a one-line field and OK / Cancel.
#include <algorithm>
#include <memory>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/kit_dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/textbox.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kButtonWidth = 8;
constexpr int kButtonGap = 3;

// One call's data, kept on the stack of input_box for as long as its dialog runs.
struct InputRun {
  std::string initial;
  std::string* result = nullptr;
  int length = 0;
};

// How the dialog procedure finds its call's data, as its parameters carry none; null when no input
// box is running.
InputRun* g_input = nullptr;

int input_box_proc(Window dialog, int message, Param p1, Param p2) {
  InputRun* run = g_input;
  if (run) {
    if (message == MSG_INIT_DIALOG) {
      if (Window field = control_window(dialog, ID_INPUTTEXT)) field->text_limit = run->length;
      set_control_text(dialog, ID_INPUTTEXT, run->initial.c_str());
    } else if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0 && run->result) {
      std::string text = control_text(dialog, ID_INPUTTEXT);
      // Cuts the text to the limit even if the field holds more.
      if (static_cast<int>(text.size()) > run->length) text.resize(static_cast<std::size_t>(run->length));
      *run->result = text;
    }
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

bool input_box(Window parent, const char* title, const char* prompt, std::string* text, int length) {
  if (length <= 0) length = 1;
  DialogTemplate t = kit_templates::InputBoxDB;
  t.title = title;
  const std::string_view shown = prompt ? prompt : "";
  const int prompt_width = widest_line(shown, kit_hooks().tab_width);
  const int field_width = std::min(length + 1, std::max(8, screen_cols() - 8));
  const int buttons = 2 * kButtonWidth + kButtonGap;
  const int title_width = title ? static_cast<int>(std::string_view(title).size()) + 2 : 0;
  int client = std::max({prompt_width + 2, field_width + 2, buttons + 2, title_width});
  client = std::min(client, std::max(4, screen_cols() - 2));
  t.size.cols = client + 2;
  t.controls[0].text = prompt;
  t.controls[0].size.cols = std::min(prompt_width, client - 2);
  t.controls[1].size.cols = std::min(field_width, client - 2);
  t.controls[2].at.col = (client - buttons) / 2;
  t.controls[3].at.col = t.controls[2].at.col + kButtonWidth + kButtonGap;

  InputRun run;
  run.initial = text ? *text : "";
  run.length = length;
  std::string result;
  run.result = &result;
  InputRun* outer = g_input;
  g_input = &run;
  const bool ok = dialog_box(parent, &t, true, input_box_proc);
  g_input = outer;
  if (ok && text) *text = result;
  return ok;
}
