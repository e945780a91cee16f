#include <cstdio>
#include <string>

#include "app/rescue.h"
#include "app/startup.h"
#include "app/text_conversion.h"
#include "charset/display_map.h"
#include "link/link_driver.h"
#include "platform/term/terminal_backend.h"

namespace {

Backend g_backend;

// During a transfer the link driver reads the terminal itself: Esc aborts.
bool poll_terminal_key(void*, int* key) {
  InputEvent event;
  while (g_backend.poll_event && g_backend.poll_event(g_backend.context, &event, 0)) {
    if (event.type == InputType::Key) {
      *key = event.key;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (wants_text_conversion(argc, argv)) return run_text_conversion(argc, argv);

  TerminalOptions options;
  options.display_map = DISPLAY_MAP.data();
  options.screen_code_for = screen_code_for;
  std::string error;
  g_backend = terminal_backend(options, &error);
  if (!g_backend.context) {
    std::fprintf(stderr, "vornak: %s\n", error.c_str());
    return 1;
  }
  terminal_set_hangup_handler(rescue_and_report);
  link_set_key_poller(LinkKeyPoller{nullptr, poll_terminal_key});
  int status = run_editor(argc, argv, g_backend);
  terminal_close();
  return status;
}
