// The I/O error box: an error while listing or opening files asks whether
// to retry.
#include <string>

#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/window_classes.h"

bool io_error_box(const char* what) {
  static const std::string kText = "Error accessing drive";
  std::string text = kText;
  // The path or pattern that failed, when the caller names one.
  if (what && *what && kText != what) text += std::string("\n") + what;
  return run_message_box(nullptr, "Error", text.c_str(), "  Retry ", " Cancel ", ERRORBOX);
}
