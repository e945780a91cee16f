// The progress box (SliderBoxDB): a title, a text, a bar of a given number of
// cells and a Cancel button. It stays up while the caller works; each update
// redraws the bar and lets pending input through, so Cancel can be chosen.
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
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kButtonWidth = 8;
constexpr int kMaxBar = 70;

std::string bar_text(int length, int percent) {
  const int filled = length * std::clamp(percent, 0, 100) / 100;
  std::string bar(static_cast<std::size_t>(length), static_cast<char>(GLYPH_LIGHT_SHADE));
  std::fill_n(bar.begin(), filled, static_cast<char>(GLYPH_FULL_BLOCK));
  return bar;
}

// The bar is the second label of the template.
Window bar_label(Window box) {
  int seen = 0;
  for (Window child : box->children) {
    if (is_derived_from(child, TEXT) && ++seen == 2) return child;
  }
  return nullptr;
}

int slider_proc(Window box, int message, Param p1, Param p2) {
  if (message == MSG_COMMAND && p1 == ID_CANCEL && p2 == 0) {
    box->slider_cancelled = true;
    send_message(box, MSG_CLOSE, 0, 0);
    return true;
  }
  return default_dialog_proc(box, message, p1, p2);
}

}  // namespace

Window slider_box(int length, const char* title, const char* text) {
  length = std::clamp(length, 1, std::min(kMaxBar, std::max(1, screen_cols() - 8)));
  auto t = std::make_shared<DialogTemplate>(kit_templates::SliderBoxDB);
  t->title = title;
  const int text_width = widest_line(text ? text : "", kit_hooks().tab_width);
  const int title_width = title ? static_cast<int>(std::string_view(title).size()) + 2 : 0;
  int client = std::max({length, text_width, title_width, kButtonWidth}) + 4;
  client = std::min(client, std::max(4, screen_cols() - 2));
  t->size.cols = client + 2;
  ControlTemplate& label = t->controls[0];
  label.text = text;
  label.size.cols = std::min(text_width, client);
  label.at.col = std::max(0, (client - label.size.cols) / 2);
  ControlTemplate& bar = t->controls[1];
  bar.size.cols = length;
  bar.at.col = std::max(0, (client - length) / 2);
  t->controls[2].at.col = (client - kButtonWidth) / 2;
  DialogTemplate* shown = t.get();
  Window box = run_dialog(nullptr, shown, false, slider_proc, DIALOG, std::move(t), true).dialog;
  if (!box) return nullptr;
  // Input goes only to the box while it is up: the caller's work is not to be
  // interrupted by other commands.
  box->modal = true;
  if (Window b = bar_label(box)) {
    const std::string cells = bar_text(length, 0);
    send_message(b, MSG_SETTEXT, reinterpret_cast<Param>(cells.c_str()), 0);
  }
  update_screen();
  return box;
}

bool slider_update(Window box, int percent) {
  if (!window_exists(box)) return false;
  if (Window b = bar_label(box)) {
    const std::string cells = bar_text(static_cast<int>(b->text.size()), percent);
    send_message(b, MSG_SETTEXT, reinterpret_cast<Param>(cells.c_str()), 0);
  }
  if (!dispatch_messages_without_waiting()) return false;
  // Cancel closes the box.
  return window_exists(box) && !box->slider_cancelled;
}

void slider_close(Window box) {
  if (window_exists(box)) send_message(box, MSG_CLOSE, 0, 0);
}
