// The shell command: gives the terminal back, runs the user's command
// interpreter until it exits, then takes the terminal again and redraws.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// Forks and execs shell; -1 (with errno) when it could not be started.
int fork_shell(const std::string& banner, const std::string& shell) {
  std::fputs(banner.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    errno = error;
    return -1;
  }
  if (child == 0) {
    // The editor ignores Ctrl-C, Ctrl-\ and file size limits (a write gets
    // EFBIG); the shell must not.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    ::close(report[0]);
    ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    const int error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int exec_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof exec_error)) {
    errno = exec_error;
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

std::string shell_program() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "/bin/sh";
}

void run_shell_command() {
  KitState& k = kit();
  if (!k.initialised) return;
  Window focus = in_focus();
  const std::string banner = "Type exit to return to " + k.application_name;
  const std::string shell = shell_program();
  Window application = application_window();
  if (application) send_message(application, MSG_HIDE, 0, 0);
  if (k.backend.suspend) k.backend.suspend(k.backend.context);
  const int result = k.seams.run_shell ? k.seams.run_shell(banner, shell) : fork_shell(banner, shell);
  if (k.backend.resume) k.backend.resume(k.backend.context);
  if (window_exists(application)) send_message(application, MSG_SHOW, 0, 0);
  // The terminal may have been resized meanwhile, and the shell's programs
  // wrote to it.
  const Size size = k.backend.size ? k.backend.size(k.backend.context) : Size{k.cols, k.rows};
  if (size.rows > 0 && size.cols > 0 && (size.rows != k.rows || size.cols != k.cols)) {
    relayout_screen(size);
  }
  redraw_screen();
  if (window_exists(focus)) send_message(focus, MSG_SETFOCUS, 1, 0);
  if (result < 0) {
    const std::string text = "Cannot run the command interpreter\n" + shell;
    error_message(text.c_str());
  }
}
