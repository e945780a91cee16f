#include "app/window_commands.h"

#include "app/configuration.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

// Arranged windows have places of their own: new ones no longer open maximised.
void forget_maximised() { set_editor_flag(EDITOR_FLAG_MAXIMISED, false); }

}  // namespace

void tile_windows() {
  tile_document_windows();
  forget_maximised();
}

void cascade_windows() {
  cascade_document_windows();
  forget_maximised();
}

void zoom_front_window() {
  Window front = front_document_window();
  if (!front || front == application_window() || (window_attributes(front) & MINMAXBOX) == 0) {
    kit_beep();
    return;
  }
  send_message(front, window_maximized(front) ? MSG_RESTORE_SIZE : MSG_MAXIMIZE);
}

void remember_maximised(bool maximised) { set_editor_flag(EDITOR_FLAG_MAXIMISED, maximised); }

bool new_windows_open_maximised() {
  Window front = front_document_window();
  return editor_flag(EDITOR_FLAG_MAXIMISED) || (front && window_maximized(front));
}

void maximise_quietly(Window window) {
  const bool remembered = editor_flag(EDITOR_FLAG_MAXIMISED);
  if (window_exists(window)) send_message(window, MSG_MAXIMIZE);
  set_editor_flag(EDITOR_FLAG_MAXIMISED, remembered);
}

bool screen_larger_than_classic() { return screen_cols() > 80 || screen_rows() > 25; }
