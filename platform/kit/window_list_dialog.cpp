// The Windows dialog: every document window by title; the chosen one comes to
// the front with the focus.
#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/kit_dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"

namespace {

// Carries data between more_windows_dialog and the dialog's procedure. Rows of the list box and
// indexes into windows must match, since both initial and chosen are used as either; chosen stays
// -1 until OK is given.
struct WindowList {
  std::vector<Window> windows;
  int initial = 0;
  int chosen = -1;
};

int window_list_proc(Window dialog, int message, Param p1, Param p2) {
  if (WindowList* list = window_state<WindowList>(dialog)) {
    if (message == MSG_INIT_DIALOG) {
      for (Window w : list->windows) add_list_item(dialog, ID_WINDOWLIST, window_title(w));
      select_list_item(dialog, ID_WINDOWLIST, list->initial);
    } else if (message == MSG_COMMAND && p1 == ID_WINDOWLIST && p2 == MSG_LIST_CHOOSE) {
      send_message(dialog, MSG_COMMAND, ID_OK, 0);
      return true;
    } else if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0) {
      list->chosen = selected_list_item(dialog, ID_WINDOWLIST);
    }
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

Window more_windows_dialog() {
  WindowList list;
  list.windows = document_windows();
  Window front = front_document_window();
  for (std::size_t i = 0; i < list.windows.size(); ++i) {
    if (list.windows[i] == front) list.initial = static_cast<int>(i);
  }
  DialogTemplate t = kit_templates::Windows;
  const bool ok = dialog_box(nullptr, &t, true, window_list_proc, lent_state(&list));
  if (!ok || list.chosen < 0 || list.chosen >= static_cast<int>(list.windows.size())) return nullptr;
  Window chosen = list.windows[static_cast<std::size_t>(list.chosen)];
  if (!window_exists(chosen)) return nullptr;
  if (chosen->condition == WindowCondition::Minimized) send_message(chosen, MSG_RESTORE_SIZE, 0, 0);
  send_message(chosen, MSG_SETFOCUS, 1, 0);
  return chosen;
}
