// A simulated calculator on the far end of the cable library's virtual link
// (port 2 by default; the editor and the tests open port 1). The virtual link
// is one per machine: two named pipes in /tmp and a shared-memory counter.
#pragma once

#include <chrono>
#include <string>

#include "link/testing/calculator_session.h"

// Holds the machine-wide lock of the virtual link (a file in /tmp) while it
// lives, and clears pipes and counter left behind by earlier runs first.
// Another checkout's test may hold it: the wait is bounded, said once on
// standard error with the holder's process, and a test that did not get the
// lock skips with refusal().
class VirtualLinkLock {
 public:
  static constexpr std::chrono::seconds WAIT_LIMIT{60};
  explicit VirtualLinkLock(std::chrono::milliseconds limit = WAIT_LIMIT);
  ~VirtualLinkLock();
  VirtualLinkLock(const VirtualLinkLock&) = delete;
  VirtualLinkLock& operator=(const VirtualLinkLock&) = delete;

  bool held() const { return held_; }
  // Why the lock is not held ("the virtual link is held by process 4711 and
  // was not let go within 60 s"); empty while it is.
  const std::string& refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string refusal_;
};

// Removes the virtual link's pipes and its counter when no process has it.
void virtual_link_clear_stale();

struct VirtualCalculator {
  // Opens the end; false when the library refuses.
  bool open(int port = 2);
  void close();
  // Runs the session: sends session_start first when upload is set, then
  // answers every packet until the session is done or nothing arrives for
  // idle_ms. True when the session is done.
  bool run(CalculatorSession& session, bool upload, int idle_ms = 5000);
  void* handle = nullptr;
};
