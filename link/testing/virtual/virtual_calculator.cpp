#include "link/testing/virtual/virtual_calculator.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <ticables.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* LOCK_PATH = "/tmp/vornak-virtual-link.lock";
constexpr const char* PIPES[] = {"/tmp/.vlc_0_1", "/tmp/.vlc_1_0"};
// The library keys its counter on /tmp with this project id.
constexpr int COUNTER_PROJECT = 0x34;

CableHandle* of(void* handle) { return static_cast<CableHandle*>(handle); }

bool wait_for_data(CableHandle* handle, int limit_ms) {
  for (int waited = 0; waited < limit_ms; ++waited) {
    CableStatus status = STATUS_NONE;
    if (ticables_cable_check(handle, &status) == 0 && (status & STATUS_RX)) return true;
    ::usleep(1000);
  }
  return false;
}

bool read_packet(CableHandle* handle, Bytes& packet, int idle_ms) {
  packet.assign(4, 0);
  if (!wait_for_data(handle, idle_ms)) return false;
  if (ticables_cable_recv(handle, packet.data(), 4) != 0) return false;
  if (!computer_packet_carries_data(packet[1])) return true;
  const std::size_t rest = (packet[2] | (packet[3] << 8)) + 2u;
  packet.resize(4 + rest);
  if (!wait_for_data(handle, idle_ms)) return false;
  return ticables_cable_recv(handle, packet.data() + 4, static_cast<uint32_t>(rest)) == 0;
}

bool send_packet(CableHandle* handle, Bytes bytes) {
  return ticables_cable_send(handle, bytes.data(), static_cast<uint32_t>(bytes.size())) == 0;
}

}  // namespace

void virtual_link_clear_stale() {
  const key_t key = ftok("/tmp", COUNTER_PROJECT);
  const int id = key == -1 ? -1 : shmget(key, 0, 0);
  if (id != -1) {
    shmid_ds info{};
    if (shmctl(id, IPC_STAT, &info) == 0 && info.shm_nattch == 0) shmctl(id, IPC_RMID, nullptr);
  }
  for (const char* pipe : PIPES) ::unlink(pipe);
}

namespace {

// The lock file, whoever made it: opened without O_CREAT first, since a
// sticky /tmp (fs.protected_regular) refuses O_CREAT on another user's file;
// read-only where its mode gives no more, which flock takes as well.
int open_lock_file() {
  int fd = ::open(LOCK_PATH, O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(LOCK_PATH, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::fchmod(fd, 0666);  // every user's tests take turns on it
    if (fd < 0 && errno == EEXIST) fd = ::open(LOCK_PATH, O_RDWR | O_CLOEXEC);
  }
  if (fd < 0 && errno == EACCES) fd = ::open(LOCK_PATH, O_RDONLY | O_CLOEXEC);
  return fd;
}

// The process the holder wrote into the file, or "another process".
std::string holder_of(int fd) {
  char text[32] = {};
  const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
  const long pid = length > 0 ? std::strtol(text, nullptr, 10) : 0;
  return pid > 0 ? "process " + std::to_string(pid) : "another process";
}

std::string duration_text(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

}  // namespace

VirtualLinkLock::VirtualLinkLock(std::chrono::milliseconds limit) {
  fd_ = open_lock_file();
  if (fd_ < 0) {
    refusal_ = std::string("the virtual link's lock ") + LOCK_PATH + " cannot be opened: " +
               std::strerror(errno);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool said = false;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      refusal_ = std::string("the virtual link's lock cannot be taken: ") + std::strerror(errno);
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      refusal_ = "the virtual link is held by " + holder_of(fd_) + " and was not let go within " +
                 duration_text(limit);
      return;
    }
    if (!said) {
      std::fprintf(stderr, "waiting for the virtual link, held by %s (%s)\n", holder_of(fd_).c_str(),
                   LOCK_PATH);
      said = true;
    }
    ::usleep(100000);
  }
  held_ = true;
  // Named for whoever waits next; a read-only lock file names nobody, and
  // the lock holds all the same.
  const std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const bool named =
      ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) > 0;
  virtual_link_clear_stale();
}

VirtualLinkLock::~VirtualLinkLock() {
  if (held_) virtual_link_clear_stale();
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

bool VirtualCalculator::open(int port) {
  ticables_library_init();
  CableHandle* cable = ticables_handle_new(CABLE_TIE, static_cast<CablePort>(port));
  if (cable == nullptr) return false;
  ticables_options_set_timeout(cable, 20);
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (ticables_cable_open(cable) == 0) {
      handle = cable;
      return true;
    }
    ::usleep(50000);
  }
  ticables_handle_del(cable);
  return false;
}

void VirtualCalculator::close() {
  if (handle == nullptr) return;
  ticables_cable_close(of(handle));
  ticables_handle_del(of(handle));
  handle = nullptr;
}

bool VirtualCalculator::run(CalculatorSession& session, bool upload, int idle_ms) {
  CableHandle* cable = of(handle);
  if (upload) {
    Bytes first = session_start(session);
    if (session.upload.cut_first_packet > 0) first.resize(session.upload.cut_first_packet);
    if (!send_packet(cable, first)) return false;
  }
  while (!session.done) {
    Bytes packet;
    if (!read_packet(cable, packet, idle_ms)) {
      // A computer on the field's link library acknowledges nothing after
      // the calculator's end of transmission.
      const bool sent_end = session.last_sent.size() == 4 && session.last_sent[1] == 0x92;
      return sent_end;
    }
    for (const Bytes& answer : session_answer(session, packet)) {
      if (!send_packet(cable, answer)) return false;
    }
  }
  return true;
}
