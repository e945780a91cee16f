// The ERRORBOX and MESSAGEBOX classes: dialogs whose buttons carry no "~"
// letter, so the first letter of a button's text presses it (Y, N, O).
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

// Leading blanks and "~" are skipped, so " ~Yes" and "Yes" both give the letter for Y; a text with
// nothing else gives 0. The cast keeps codes above 0x7F from turning negative.
int first_letter(const std::string& text) {
  for (char c : text) {
    if (c != ' ' && c != '~') return key_letter(static_cast<unsigned char>(c));
  }
  return 0;
}

bool press_by_letter(Window box, int key, int modifiers) {
  if (!is_plain_letter_key(key, modifiers)) return false;
  const int letter = key_letter(key);
  for (Window child : box->children) {
    // The first enabled button in child order wins when two share a letter; a disabled one is
    // passed over and the search goes on.
    if (is_derived_from(child, BUTTON) && child->enabled && first_letter(child->text) == letter) {
      focus_control(child);
      press_button(child);
      return true;
    }
  }
  return false;
}

int box_proc_of(int window_class, Window window, int message, Param p1, Param p2) {
  // A key that pressed a button stops here. Other keys and messages go on to the base of
  // window_class, which is why each box passes its own class.
  if (message == MSG_KEYBOARD &&
      press_by_letter(window, static_cast<int>(p1), static_cast<int>(p2))) {
    return true;
  }
  return base_window_proc(window_class, window, message, p1, p2);
}

}  // namespace

int errorbox_proc(Window window, int message, Param p1, Param p2) {
  return box_proc_of(ERRORBOX, window, message, p1, p2);
}

int messagebox_proc(Window window, int message, Param p1, Param p2) {
  return box_proc_of(MESSAGEBOX, window, message, p1, p2);
}
