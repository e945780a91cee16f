#include "platform/term/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/term/terminal_backend.h"

namespace {

// Seconds the hangup handler may take before the process ends regardless
// (it may be stuck waiting for a terminal that is gone).
constexpr unsigned HANGUP_GRACE_SECONDS = 20;

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int CRASH_COUNT = sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0]);

volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_hangup = 0;  // the signal waiting for the loop
volatile sig_atomic_t g_in_hangup = 0;
volatile sig_atomic_t g_stop = 0;       // SIGTSTP waiting for the loop
volatile sig_atomic_t g_continued = 0;  // SIGCONT waiting for the loop
int g_input_fd = -1;
int g_output_fd = -1;
termios g_original{};
bool g_have_original = false;
char g_restore[256];
std::size_t g_restore_length = 0;
int g_wake[2] = {-1, -1};
bool g_installed = false;
void (*g_hangup_handler)() = nullptr;

struct sigaction g_previous_crash[CRASH_COUNT];
struct sigaction g_previous_int, g_previous_quit;
bool g_interrupts_ignored = false;

alignas(16) char g_alternate_stack[64 * 1024];

void write_all_raw(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN on a full non-blocking tty or EIO after a hangup: give up
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void wake() {
  if (g_wake[1] >= 0) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
    errno = saved;
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void restore_now() {
  if (!g_active) return;
  g_active = 0;
  int saved = errno;
  if (g_output_fd >= 0) write_all_raw(g_output_fd, g_restore, g_restore_length);
  if (g_have_original && g_input_fd >= 0) tcsetattr(g_input_fd, TCSAFLUSH, &g_original);
  errno = saved;
}

void set_handler(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, previous);
}

[[noreturn]] void die_by(int signal_number) {
  restore_now();
  signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void on_resize(int) {
  g_resize = 1;
  wake();
}

void on_hangup(int signal_number) {
  // Without a handler nothing needs the loop: end now.
  if (!g_hangup_handler) die_by(signal_number);
  // The first of SIGHUP, SIGTERM and a terminal gone (POLLHUP, EIO) decides;
  // the others find it noted and wait for the handler to end the process.
  if (!g_hangup) g_hangup = signal_number;
  wake();
}

// Stops the process by the default action of SIGTSTP, and takes the signal
// back once it runs again.
void stop_by_default() {
  int saved = errno;
  struct sigaction previous;
  set_handler(SIGTSTP, SIG_DFL, 0, &previous);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigset_t old_mask;
  sigprocmask(SIG_UNBLOCK, &set, &old_mask);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTSTP, &previous, nullptr);
  errno = saved;
}

void on_stop(int) {
  // With the terminal not taken (the shell command runs) there is nothing to give
  // back: stop at once. Otherwise the loop gives the terminal back first.
  if (!g_active || g_in_hangup) {
    if (!g_in_hangup) stop_by_default();
    return;
  }
  g_stop = 1;
  wake();
}

void on_continue(int) {
  g_continued = 1;
  wake();
}

void on_alarm(int) {
  if (g_in_hangup) die_by(g_hangup ? g_hangup : SIGTERM);
}

void on_crash(int signal_number) {
  restore_now();
  // Hand the signal to whoever had it before (the default: a core dump; under
  // the sanitizers: their report) at once; a fault raised by an instruction
  // would come back on return anyway.
  for (int i = 0; i < CRASH_COUNT; ++i) {
    if (CRASH_SIGNALS[i] == signal_number) sigaction(signal_number, &g_previous_crash[i], nullptr);
  }
  raise(signal_number);
}

// Whether a handler set the flag since the last look; clears it.
bool take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

void restore_at_exit() {
  terminal_restore();
}

}  // namespace

void signals_install() {
  if (g_installed) return;
  g_installed = true;
  if (pipe(g_wake) == 0) {
    for (int fd : g_wake) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  // A stack of its own so that a stack overflow can still restore.
  stack_t old_stack;
  if (sigaltstack(nullptr, &old_stack) == 0 && (old_stack.ss_flags & SS_DISABLE)) {
    stack_t stack;
    stack.ss_sp = g_alternate_stack;
    stack.ss_size = sizeof g_alternate_stack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
  }
  set_handler(SIGWINCH, on_resize, SA_RESTART, nullptr);
  // No SA_RESTART: a system call that would wait (an open, a write) comes
  // back, so that the loop sees the signal.
  set_handler(SIGTERM, on_hangup, 0, nullptr);
  set_handler(SIGHUP, on_hangup, 0, nullptr);
  set_handler(SIGTSTP, on_stop, SA_RESTART, nullptr);
  set_handler(SIGCONT, on_continue, SA_RESTART, nullptr);
  for (int i = 0; i < CRASH_COUNT; ++i)
    set_handler(CRASH_SIGNALS[i], on_crash, SA_ONSTACK | SA_NODEFER, &g_previous_crash[i]);
  std::atexit(restore_at_exit);
}

void signals_set_terminal(int input_fd, int output_fd, const termios* original,
                          const char* restore_sequence, std::size_t length) {
  g_input_fd = input_fd;
  g_output_fd = output_fd;
  g_have_original = original != nullptr;
  if (original) g_original = *original;
  if (length > sizeof g_restore) length = sizeof g_restore;
  std::memcpy(g_restore, restore_sequence, length);
  g_restore_length = length;
}

void signals_set_active(bool active) {
  g_active = active ? 1 : 0;
}
bool signals_active() {
  return g_active != 0;
}

void signals_ignore_interrupts(bool ignore) {
  if (ignore == g_interrupts_ignored) return;
  g_interrupts_ignored = ignore;
  if (ignore) {
    set_handler(SIGINT, SIG_IGN, 0, &g_previous_int);
    set_handler(SIGQUIT, SIG_IGN, 0, &g_previous_quit);
  } else {
    sigaction(SIGINT, &g_previous_int, nullptr);
    sigaction(SIGQUIT, &g_previous_quit, nullptr);
  }
}

int signals_wake_fd() {
  return g_wake[0];
}

void signals_drain_wake() {
  char buffer[64];
  while (g_wake[0] >= 0 && read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

bool signals_take_resize() {
  return take(g_resize);
}

int signals_pending_hangup() {
  return g_in_hangup ? 0 : g_hangup;
}

bool signals_in_hangup() {
  return g_in_hangup != 0;
}

void signals_note_hangup() {
  if (!g_hangup) g_hangup = SIGHUP;
}

bool signals_take_stop() {
  return take(g_stop);
}

bool signals_take_continued() {
  return take(g_continued);
}

void signals_stop_now() {
  stop_by_default();
}

void signals_finish_hangup(int signal_number) {
  // Every further SIGHUP or SIGTERM, and whatever else would stop or end the
  // process, waits until the handler has written what it must: the process
  // then ends by the first signal.
  sigset_t held;
  sigemptyset(&held);
  for (int other : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGXFSZ})
    sigaddset(&held, other);
  sigprocmask(SIG_BLOCK, &held, nullptr);
  g_in_hangup = 1;
  // SIGALRM is taken only now: until the end the program needs it no more.
  set_handler(SIGALRM, on_alarm, SA_RESTART, nullptr);
  alarm(HANGUP_GRACE_SECONDS);
  if (g_hangup_handler) g_hangup_handler();
  die_by(signal_number);
}

void terminal_restore() {
  restore_now();
}

void terminal_set_hangup_handler(void (*handler)()) {
  g_hangup_handler = handler;
}
