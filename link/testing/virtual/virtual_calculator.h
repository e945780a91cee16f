// A simulated calculator on the far end of the cable library's virtual link
// (port 2 by default; the editor and the tests open port 1). The virtual link
// is one per machine: two named pipes in /tmp and a shared-memory counter.
#pragma once

#include "link/testing/calculator_session.h"

// Holds the machine-wide lock of the virtual link (a file in /tmp) while it
// lives, and clears pipes and counter left behind by earlier runs first.
class VirtualLinkLock {
 public:
  VirtualLinkLock();
  ~VirtualLinkLock();
  VirtualLinkLock(const VirtualLinkLock&) = delete;
  VirtualLinkLock& operator=(const VirtualLinkLock&) = delete;

 private:
  int fd_ = -1;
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
