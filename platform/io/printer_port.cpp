#include "platform/io/printer_port.h"

#include "platform/io/monotonic_clock.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

extern char** environ;

namespace {

// Bytes gathered before a write: one write per byte would cost a USB transfer
// per byte on usblp devices.
constexpr std::size_t WRITE_CHUNK = 4096;

// How often a wait looks whether the user wants to stop.
constexpr int WAIT_SLICE_MS = 50;
// A command's end is looked for more often: most end at once.
constexpr int COMMAND_POLL_MS = 5;
// How long a command that is being ended gets for SIGTERM, and then for
// SIGKILL, before it is left to be reaped later.
constexpr int END_GRACE_MS = 500;

bool (*g_wait_check)(int waited_ms) = nullptr;

long long monotonic_ms() {
  return static_cast<long long>(monotonic_nanoseconds() / 1000000);
}

// One wait of a port: bounded by the port's time-out, and stopped sooner when
// the user asks (the check is told how long it has waited, and that the wait
// is over).
struct PortWait {
  long long start = monotonic_ms();
  long long deadline;
  bool checked = false;

  explicit PortWait(int timeout_ms) : deadline(start + timeout_ms) {}
  PortWait(const PortWait&) = delete;
  PortWait& operator=(const PortWait&) = delete;
  ~PortWait() {
    if (checked && g_wait_check != nullptr) g_wait_check(-1);
  }

  // False once the time-out has passed or the user stopped the wait.
  bool go_on() {
    const long long now = monotonic_ms();
    checked = true;
    if (g_wait_check != nullptr && g_wait_check(static_cast<int>(now - start))) return false;
    return now < deadline;
  }

  // Waits a slice (less at the end); false as go_on.
  bool pause(int slice_ms) {
    if (!go_on()) return false;
    const long long left = deadline - monotonic_ms();
    const long long slice = left < slice_ms ? (left > 0 ? left : 0) : slice_ms;
    const timespec pause{0, static_cast<long>(slice) * 1000 * 1000};
    nanosleep(&pause, nullptr);
    return true;
  }
};

// Commands that outlived the wait at the end of their job; reaped later so
// they leave no zombies.
std::vector<int> g_lingering_children;

void reap_lingering_children() {
  std::erase_if(g_lingering_children, [](int pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

// True once pid has exited, within ms; the zombie is left unreaped, so its
// process group number cannot be taken by another process meanwhile.
bool exited_within(pid_t pid, int ms) {
  const long long deadline = monotonic_ms() + ms;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
      return errno != EINTR;  // not our child any more: nothing to wait for
    if (info.si_pid == pid) return true;
    if (monotonic_ms() >= deadline) return false;
    const timespec pause{0, COMMAND_POLL_MS * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// Ends a command whose job is over without it (a time-out, or the user
// stopped waiting): its whole process group, the shell and what it started
// (a pipeline's spooler), then reaps it. SIGCONT wakes one stopped for
// reading the terminal, so that it can die.
void end_command(pid_t pid) {
  if (pid <= 1) return;
  kill(-pid, SIGTERM);
  kill(-pid, SIGCONT);
  exited_within(pid, END_GRACE_MS);
  // The leader not yet reaped keeps the group's number ours.
  kill(-pid, SIGKILL);
  if (!exited_within(pid, END_GRACE_MS)) {
    g_lingering_children.push_back(pid);  // stuck in the kernel: reaped later
    return;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

bool path_exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

std::uint8_t status_of_errno(int error) {
  switch (error) {
    case ENOSPC:
      return PORT_STATUS_PAPER_OUT;
    case EBUSY:
      return PORT_STATUS_BUSY;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return PORT_STATUS_OFF_LINE;
    default:
      return PORT_STATUS_IO_ERROR;
  }
}

bool starts_with(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void set_nonblocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

bool open_device(PrinterPort& port) {
  const std::string& path = port.target.device;
  // Never a blocking open: a named pipe nobody reads, or a device that
  // waits, would hold the editor (and its hang-up rescue) for ever.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  // A named file collects the output (appended, so no earlier capture is
  // lost); nothing is ever created under /dev.
  if (!starts_with(path, "/dev/")) flags |= O_CREAT | O_APPEND;
  PortWait wait(port.timeout_ms);
  int fd = -1;
  for (;;) {
    fd = open(path.c_str(), flags, 0666);
    if (fd >= 0) break;
    // A named pipe without a reader yet (ENXIO): wait for one within the
    // time-out. A device that says ENXIO is not there.
    const int error = errno;
    struct stat info {};
    const bool pipe_waiting = error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    if (error != EINTR && !pipe_waiting) {
      port.failure = status_of_errno(error);
      return false;
    }
    if (!wait.pause(WAIT_SLICE_MS)) {
      port.failure = PORT_STATUS_TIMED_OUT;
      return false;
    }
  }
  port.fd = fd;
  port.usb = starts_with(path, "/dev/usb/");
  return true;
}

bool start_command(PrinterPort& port) {
  reap_lingering_children();
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    port.failure = PORT_STATUS_OFF_LINE;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
  // Spoolers report on their output ("request id is ..."); that must not land
  // on the editor's screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string command = port.target.command;
  char shell_name[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {shell_name, dash_c, command.data(), nullptr};
  // The editor ignores file size limits (its writes get EFBIG); the
  // command gets the usual signal.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A process group of its own: a command that outlives its job is ended
  // with everything it started, and it cannot read the editor's keys.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[0]);
  if (result != 0) {
    close(pipe_ends[1]);
    port.failure = PORT_STATUS_OFF_LINE;
    return false;
  }
  set_nonblocking(pipe_ends[1]);
  port.fd = pipe_ends[1];
  port.child = pid;
  return true;
}

// A reader that went away must give EPIPE, not end the editor by SIGPIPE.
struct SigpipeBlock {
  sigset_t pipe_only;
  sigset_t previous;
  SigpipeBlock() {
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
  }
  void swallow() {
    if (sigismember(&previous, SIGPIPE)) return;  // the caller blocks it and owns what is pending
    const timespec no_wait{};
    while (sigtimedwait(&pipe_only, nullptr, &no_wait) == SIGPIPE) {
    }
  }
  ~SigpipeBlock() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
};

void write_pending(PrinterPort& port) {
  if (port.pending.empty() || port.fd < 0 || port.failure != 0) {
    port.pending.clear();
    return;
  }
  SigpipeBlock block;
  std::size_t done = 0;
  while (done < port.pending.size()) {
    const ssize_t written = write(port.fd, port.pending.data() + done, port.pending.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Bytes not taken: wait in slices, so that the user can stop it.
      PortWait wait(port.timeout_ms);
      bool ready = false;
      for (;;) {
        pollfd waiting{port.fd, POLLOUT, 0};
        const int result = poll(&waiting, 1, WAIT_SLICE_MS);
        if (result > 0) {
          ready = true;
          break;
        }
        if (result < 0 && errno != EINTR) break;
        if (!wait.go_on()) break;
      }
      if (!ready) {
        port.failure = PORT_STATUS_TIMED_OUT;
        break;
      }
      continue;  // writable, or an error that the next write reports
    }
    if (written < 0 && errno == EPIPE) block.swallow();
    port.failure = written < 0 ? status_of_errno(errno) : PORT_STATUS_IO_ERROR;
    break;
  }
  port.pending.clear();
}

// Waits up to the time-out for the command (the user may stop the wait);
// true when it exited with 0. A command that does not end in time, or that
// stopped taking bytes, is ended.
bool finish_command(PrinterPort& port) {
  if (port.failure == PORT_STATUS_TIMED_OUT) {
    end_command(port.child);
    return true;  // failure already says how it ended
  }
  PortWait wait(port.timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(port.child, &status, WNOHANG);
    if (done == port.child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (!wait.pause(COMMAND_POLL_MS)) {
      end_command(port.child);
      port.failure = port.failure != 0 ? port.failure : PORT_STATUS_TIMED_OUT;
      return true;
    }
  }
}

}  // namespace

void printer_set_wait_check(bool (*check)(int waited_ms)) {
  g_wait_check = check;
}

std::string printer_default_device(int port, bool (*exists)(const std::string& path)) {
  const std::string usb = "/dev/usb/lp" + std::to_string(port);
  if (exists(usb)) return usb;
  return "/dev/lp" + std::to_string(port);
}

PrinterPortTable printer_default_ports() {
  PrinterPortTable table;
  for (int port = 0; port < PRINTER_PORT_COUNT; ++port) {
    table.ports[port].device = printer_default_device(port, path_exists);
  }
  return table;
}

PrinterPort printer_port(const PrinterPortTable& table, int port) {
  PrinterPort result;
  result.target =
      table.ports[static_cast<std::size_t>(std::clamp(port, 0, PRINTER_PORT_COUNT - 1))];
  result.timeout_ms = table.timeout_ms;
  return result;
}

bool printer_port_open(PrinterPort& port) {
  if (port.failure != 0) return false;
  if (port.fd >= 0) return true;
  if (!port.target.command.empty()) return start_command(port);
  return open_device(port);
}

std::uint8_t printer_port_send(PrinterPort& port, std::uint8_t byte) {
  if (!printer_port_open(port)) return port.failure;
  port.pending.push_back(byte);
  if (port.pending.size() >= WRITE_CHUNK) write_pending(port);
  return port.failure != 0 ? port.failure : PORT_STATUS_READY;
}

std::uint8_t printer_port_status(PrinterPort& port) {
  if (port.failure != 0) return port.failure;
  // A command has no status line; it is ready until it stops taking bytes.
  if (!port.target.command.empty()) return PORT_STATUS_READY;
  if (!printer_port_open(port)) return port.failure;
  int status_register = 0;
  if (ioctl(port.fd, LPGETSTATUS, &status_register) != 0) {
    // Plain files and other devices have no status (ENOTTY, EINVAL).
    if (errno == ENODEV || errno == EIO) return PORT_STATUS_OFF_LINE;
    return PORT_STATUS_READY;
  }
  return port.usb ? printer_status_from_usb(status_register)
                  : printer_status_from_parallel(status_register);
}

std::uint8_t printer_port_close(PrinterPort& port) {
  write_pending(port);
  if (port.fd >= 0) {
    close(port.fd);
    port.fd = -1;
  }
  if (port.child > 0) {
    if (!finish_command(port) && port.failure == 0) port.failure = PORT_STATUS_IO_ERROR;
    port.child = -1;
  }
  const std::uint8_t result = port.failure != 0 ? port.failure : PORT_STATUS_READY;
  port.failure = 0;
  port.usb = false;
  return result;
}

std::uint8_t printer_status_from_parallel(int status_register) {
  // The BIOS keeps the top five bits and inverts acknowledge and error, which
  // the port reports active low.
  return static_cast<std::uint8_t>((status_register & 0xF8) ^ 0x48);
}

std::uint8_t printer_status_from_usb(int port_status) {
  // The USB printer class reports only paper empty (5), select (4) and not
  // error (3); it has no busy or acknowledge line.
  std::uint8_t status = 0x80;
  status |= static_cast<std::uint8_t>(port_status & 0x30);
  if ((port_status & 0x08) == 0) status |= 0x08;
  return status;
}
