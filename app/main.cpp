#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/rescue.h"
#include "app/startup.h"
#include "charset/display_map.h"
#include "link/link_driver.h"
#include "platform/io/printer_port.h"
#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "platform/term/locale_bytes.h"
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

// While a printer port waits for its device, pipe or command, Esc stops the
// wait, and a wait that lasts says so; the terminal is read, so a hang-up is
// seen there too.
constexpr int PRINTER_WAIT_NOTICE_MS = 300;
Window g_printer_wait_notice = nullptr;

bool printer_wait_check(int waited_ms) {
  if (waited_ms < 0) {
    if (window_exists(g_printer_wait_notice)) send_message(g_printer_wait_notice, MSG_CLOSE, 0, 0);
    g_printer_wait_notice = nullptr;
    return false;
  }
  if (waited_ms >= PRINTER_WAIT_NOTICE_MS && !g_printer_wait_notice) {
    g_printer_wait_notice = momentary_message("Waiting for the printer\nEsc stops waiting");
  }
  int key = 0;
  bool cancelled = false;
  while (poll_terminal_key(nullptr, &key)) cancelled = cancelled || key == VK_ESC;
  return cancelled;
}

// SIGTERM, SIGHUP or a terminal gone: the texts are rescued, the terminal and
// the port put back, and only then is it said where the texts went (on the
// normal screen, not the editor's), before the process ends by the signal
// (which skips atexit).
void on_hangup() {
  const std::vector<RescuedText> rescued = rescue_unsaved_texts();
  terminal_restore();
  link_remove();
  print_rescue_notice(rescued, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit makes writes fail with EFBIG, which the writer reports.
  std::signal(SIGXFSZ, SIG_IGN);
  const CommandLine line = parse_command_line(argc, argv);
  if (line.mode != RunMode::EDITOR) return run_command_line(line);
  // The editor sees its own path and the files, without the options.
  std::vector<char*> editor_argv{argv[0]};
  for (const std::string& file : line.files) editor_argv.push_back(const_cast<char*>(file.c_str()));
  editor_argv.push_back(nullptr);

  // The link's hooks come before the terminal's and go after them: the
  // terminal saves and gives back the settings link_install made (Ctrl-C stays
  // ignored around a shell), link_remove the ones the program found.
  link_install();
  TerminalOptions options;
  options.display_map = DISPLAY_MAP.data();
  options.screen_code_for = screen_code_for;
  options.stand_in_map = STAND_IN_MAP.data();
  set_terminal_utf8(locale_bytes().utf8);
  std::string error;
  g_backend = terminal_backend(options, &error);
  if (!g_backend.context) {
    std::fprintf(stderr, "vornak: %s\n", error.c_str());
    link_remove();
    return 1;
  }
  terminal_set_hangup_handler(on_hangup);
  link_set_key_poller(LinkKeyPoller{nullptr, poll_terminal_key});
  printer_set_wait_check(printer_wait_check);
  int status = run_editor(static_cast<int>(editor_argv.size()) - 1, editor_argv.data(), g_backend);
  terminal_close();
  link_remove();
  return status;
}
