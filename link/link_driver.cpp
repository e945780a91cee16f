#include "link/link_driver.h"

#include <csignal>
#include <cstdlib>

#include "platform/io/monotonic_clock.h"
#include "platform/io/serial_line.h"

namespace {

// Keys are polled once in this many wire polls: often enough that Esc acts
// within a millisecond on a serial port, rarely enough that a poll's system
// call does not slow the handshake.
constexpr unsigned KEY_POLL_INTERVAL = 256;
// Keys taken in one poll at most, so a flood of input cannot hold a wait.
constexpr int KEY_DRAIN_LIMIT = 64;

// A crash still puts the port back: these run link_remove and then hand the
// signal to whoever had it before.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int FATAL_COUNT = sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0];

struct LinkState {
  const LinkHardware* hardware = nullptr;
  const LinkByteCable* cable = nullptr;  // set while a cable port is open
  std::string open_problem;
  LinkKeyPoller keys{};
  int port_number = 0;
  volatile std::sig_atomic_t port_open = 0;
  volatile std::sig_atomic_t watch = 0;
  volatile std::sig_atomic_t abort_flag = 0;
  unsigned polls = 0;
  volatile std::sig_atomic_t installed = 0;
  bool exit_hook_registered = false;
  struct sigaction saved_interrupt {};
  struct sigaction saved_quit {};
  struct sigaction saved_fatal[FATAL_COUNT] {};
};

LinkState state;

const LinkHardware& hardware() {
  return state.hardware != nullptr ? *state.hardware : link_serial_hardware();
}

// Lets the open port go, as it was found.
void release_port(bool from_signal) {
  if (!state.port_open) return;
  state.port_open = 0;
  if (state.cable != nullptr) {
    const LinkByteCable* cable = state.cable;
    state.cable = nullptr;
    if (!from_signal) cable->close(cable->context);
    return;
  }
  const LinkHardware& hw = hardware();
  hw.restore_port(hw.context);
}

volatile std::sig_atomic_t g_in_fatal_signal = 0;

// During the watch every waiting key is taken: Esc raises the abort flag and
// the others are dropped, so none reaches the editor.
void take_keys() {
  if (!state.watch || state.keys.poll == nullptr) return;
  int key = 0;
  for (int taken = 0; taken < KEY_DRAIN_LIMIT && state.keys.poll(state.keys.context, &key);
       ++taken) {
    if (key == LINK_KEY_ESC) state.abort_flag = 1;
  }
}

void note_poll() {
  if (++state.polls % KEY_POLL_INTERVAL == 0) take_keys();
}

// The pace of one wait: polls back to back for LINK_SPIN_NS, then a sleep
// before each poll. Keys are taken every KEY_POLL_INTERVAL fast polls, or
// every LINK_SLEEPING_KEY_POLLS slow ones.
struct WaitPace {
  explicit WaitPace(const LinkHardware& hw) : hw(hw), start(hw.nanoseconds(hw.context)) {}

  // Before the next poll; the time now.
  std::uint64_t next() {
    const std::uint64_t now = hw.nanoseconds(hw.context);
    if (now - start < LINK_SPIN_NS) {
      note_poll();
      return now;
    }
    hw.sleep(hw.context, LINK_POLL_SLEEP_NS);
    if (++slow_polls % LINK_SLEEPING_KEY_POLLS == 0) take_keys();
    return hw.nanoseconds(hw.context);
  }

  const LinkHardware& hw;
  const std::uint64_t start;
  unsigned slow_polls = 0;
};

// Polls until ready() holds, at the pace above on clock's time. Esc ends the
// wait; with_timeout, so does a handshake step's time-out, counted from the
// first poll.
template <typename Ready>
int poll_until(const LinkHardware& clock, bool with_timeout, Ready ready) {
  WaitPace pace(clock);
  const std::uint64_t start_tick = ticks_of_nanoseconds(pace.start);
  while (!ready()) {
    const std::uint64_t now = pace.next();
    if (state.abort_flag) return LINK_ABORTED;
    if (with_timeout && ticks_of_nanoseconds(now) - start_tick >= LINK_TIMEOUT_TICKS) {
      return LINK_TIMEOUT;
    }
  }
  return LINK_OK;
}

// Polls the modem status until done(status) holds; *seen gets that status.
// Every wait has its own time-out.
template <typename Done>
int wait_for(const LinkHardware& hw, Done done, std::uint8_t* seen = nullptr) {
  std::uint8_t status = 0;
  const int result = poll_until(hw, true, [&] {
    status = hw.read_status(hw.context);
    return done(status);
  });
  if (result == LINK_OK && seen != nullptr) *seen = status;
  return result;
}

bool both_high(std::uint8_t status) {
  return (status & LINK_STATUS_WIRES) == LINK_STATUS_WIRES;
}
bool any_low(std::uint8_t status) {
  return (status & LINK_STATUS_WIRES) != LINK_STATUS_WIRES;
}
bool dsr_low(std::uint8_t status) {
  return (status & LINK_STATUS_DSR) == 0;
}
bool dsr_high(std::uint8_t status) {
  return (status & LINK_STATUS_DSR) != 0;
}
bool cts_low(std::uint8_t status) {
  return (status & LINK_STATUS_CTS) == 0;
}
bool cts_high(std::uint8_t status) {
  return (status & LINK_STATUS_CTS) != 0;
}

void ignore_signal(int number, struct sigaction* saved) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(number, &ignore, saved);
}

void remove_at_exit() {
  link_remove();
}

void on_fatal_signal(int number) {
  g_in_fatal_signal = 1;
  link_remove();
  // link_remove gives every signal its previous handler back; this one again
  // in case a removal already under way had not got that far.
  for (int i = 0; i < FATAL_COUNT; ++i) {
    if (FATAL_SIGNALS[i] == number) sigaction(number, &state.saved_fatal[i], nullptr);
  }
  raise(number);
}

void catch_fatal_signals() {
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  sigemptyset(&action.sa_mask);
  // On the alternate stack when there is one (a stack overflow); not
  // deferred, so the re-raised signal reaches the previous handler at once.
  action.sa_flags = SA_ONSTACK | SA_NODEFER;
  for (int i = 0; i < FATAL_COUNT; ++i) sigaction(FATAL_SIGNALS[i], &action, &state.saved_fatal[i]);
}

// Busy-waits a number of timer counts.
void link_delay(std::uint16_t counts) {
  const LinkHardware& hw = hardware();
  hw.delay(hw.context, counts);
}

}  // namespace

void link_set_hardware(const LinkHardware* hardware) {
  if (state.cable != nullptr) release_port(false);
  state.hardware = hardware;
  state.cable = nullptr;
  state.port_number = 0;
  state.port_open = 0;
  state.watch = 0;
  state.abort_flag = 0;
  state.polls = 0;
}

void link_set_key_poller(LinkKeyPoller poller) {
  state.keys = poller;
}

void link_install() {
  if (state.installed) return;
  ignore_signal(SIGINT, &state.saved_interrupt);
  ignore_signal(SIGQUIT, &state.saved_quit);
  catch_fatal_signals();
  state.installed = 1;
  if (!state.exit_hook_registered) {
    state.exit_hook_registered = true;
    std::atexit(remove_at_exit);
  }
}

void link_remove() {
  if (!state.installed) return;
  state.installed = 0;  // first: a signal arriving now finds nothing left to do
  release_port(g_in_fatal_signal != 0);
  for (int i = FATAL_COUNT - 1; i >= 0; --i) sigaction(FATAL_SIGNALS[i], &state.saved_fatal[i], nullptr);
  sigaction(SIGQUIT, &state.saved_quit, nullptr);
  sigaction(SIGINT, &state.saved_interrupt, nullptr);
}

int link_open_port(int port) {
  // The port in use goes back to the state it had before we opened it, so
  // changing ports (or reopening the same one) never loses that state.
  release_port(false);
  state.port_number = port;
  state.open_problem.clear();
  if (port < 1 || port > LINK_PORT_COUNT) {
    state.open_problem = "no such port";
    return -1;
  }
  std::string device;
  if (state.hardware == nullptr) {
    const LinkPortTarget target = link_port_target(port);
    device = target.device;
    if (target.cable) {
      const LinkByteCable* cable = link_cable_library();
      if (cable == nullptr) {
        state.open_problem = link_cable_library_missing();
        return -1;
      }
      if (!cable->open(cable->context, *target.cable, &state.open_problem)) return -1;
      state.cable = cable;
      state.port_open = 1;
      return 0;
    }
  }
  const LinkHardware& hw = hardware();
  if (!hw.open_port(hw.context, port)) {
    state.open_problem = device.empty() ? "not found" : serial_line_problem(device);
    return -1;
  }
  state.port_open = 1;
  return 0;
}

std::string link_port_description(int port) {
  if (port < 1 || port > LINK_PORT_COUNT) return {};
  const LinkPortTarget target = link_port_target(port);
  if (target.cable) {
    const std::string label = link_cable_label(*target.cable);
    const LinkByteCable* cable = link_cable_library();
    if (cable == nullptr) return label + ": " + link_cable_library_missing();
    const std::string problem = cable->problem(cable->context, *target.cable);
    return problem.empty() ? label : label + ": " + problem;
  }
  std::string problem;
  if (state.hardware != nullptr) {
    const LinkHardware& hw = hardware();
    if (!hw.port_listed(hw.context, port)) problem = "not found";
  } else {
    problem = serial_line_problem(target.device);
  }
  return problem.empty() ? target.device : target.device + ": " + problem;
}

const std::string& link_open_problem() {
  return state.open_problem;
}

bool link_port_is_cable() {
  return state.port_open && state.cable != nullptr;
}

bool link_port_listed(int index) {
  if (index < 0 || index >= LINK_PORT_COUNT) return false;
  if (state.hardware == nullptr && link_port_target(index + 1).cable) {
    return link_cable_library() != nullptr;
  }
  const LinkHardware& hw = hardware();
  return hw.port_listed(hw.context, index + 1);
}

int link_port_number() {
  return state.port_number;
}

bool link_port_open() {
  return state.port_open != 0;
}

int link_cable_present() {
  if (link_port_is_cable()) return 0;  // the cable opened: it is there
  link_delay(LINK_BLOCK_PAUSE_COUNTS);
  const LinkHardware& hw = hardware();
  return (hw.read_status(hw.context) & LINK_STATUS_WIRES) == 0 ? -1 : 0;
}

namespace {

int link_send_byte(std::uint8_t byte) {
  const LinkHardware& hw = hardware();
  for (int bit = 0; bit < 8; ++bit, byte = static_cast<std::uint8_t>(byte >> 1)) {
    int result = wait_for(hw, both_high);
    if (result != LINK_OK) return result;
    if (byte & 1) {
      // A 1 pulls the DTR/DSR wire; the calculator answers on RTS/CTS.
      hw.write_control(hw.context, LINK_CONTROL_PULL_DSR);
      if ((result = wait_for(hw, cts_low)) != LINK_OK) return result;
      hw.write_control(hw.context, LINK_CONTROL_RELEASE);
      if ((result = wait_for(hw, cts_high)) != LINK_OK) return result;
    } else {
      hw.write_control(hw.context, LINK_CONTROL_PULL_CTS);
      if ((result = wait_for(hw, dsr_low)) != LINK_OK) return result;
      hw.write_control(hw.context, LINK_CONTROL_RELEASE);
      if ((result = wait_for(hw, dsr_high)) != LINK_OK) return result;
    }
    hw.delay(hw.context, LINK_BIT_SETTLE_COUNTS);
  }
  return LINK_OK;
}

// The byte (0 to 255) or a failure code.
int link_receive_byte() {
  const LinkHardware& hw = hardware();
  int byte = 0;
  for (int bit = 0; bit < 8; ++bit) {
    std::uint8_t status = 0;
    int result = wait_for(hw, any_low, &status);
    if (result != LINK_OK) return result;
    if ((status & LINK_STATUS_WIRES) == LINK_STATUS_CTS) {
      // Only the DTR/DSR wire is pulled: a 1.
      byte |= 1 << bit;
      hw.write_control(hw.context, LINK_CONTROL_PULL_CTS);
      if ((result = wait_for(hw, dsr_high)) != LINK_OK) return result;
    } else {
      // The RTS/CTS wire, or both wires, pulled: a 0.
      hw.write_control(hw.context, LINK_CONTROL_PULL_DSR);
      if ((result = wait_for(hw, cts_high)) != LINK_OK) return result;
    }
    hw.write_control(hw.context, LINK_CONTROL_RELEASE);
    hw.delay(hw.context, LINK_BIT_SETTLE_COUNTS);
  }
  return byte;
}

// Waits until the cable has bytes from the calculator: with the time-out of
// a handshake step, or none (Esc only).
int wait_for_cable_data(bool with_timeout) {
  return poll_until(link_serial_hardware(), with_timeout,
                    [] { return state.cable->data_waiting(state.cable->context); });
}

}  // namespace

int link_send(const std::uint8_t* bytes, std::size_t count) {
  if (link_port_is_cable()) {
    take_keys();
    if (state.abort_flag) return LINK_ABORTED;
    return state.cable->send(state.cable->context, bytes, count);
  }
  link_delay(LINK_BLOCK_PAUSE_COUNTS);
  for (std::size_t i = 0; i < count; ++i) {
    if (state.abort_flag) return LINK_ABORTED;
    const int result = link_send_byte(bytes[i]);
    if (result != LINK_OK) return result;
  }
  return LINK_OK;
}

int link_receive(std::uint8_t* bytes, std::size_t count) {
  if (link_port_is_cable()) {
    // The library reports success without moving a byte while the other end
    // is not open, so it is only asked once bytes have arrived.
    const int result = wait_for_cable_data(true);
    if (result != LINK_OK) return result;
    return state.cable->receive(state.cable->context, bytes, count);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (state.abort_flag) return LINK_ABORTED;
    const int result = link_receive_byte();
    if (result < 0) return result;
    bytes[i] = static_cast<std::uint8_t>(result);
  }
  return LINK_OK;
}

int link_wait_activity() {
  if (link_port_is_cable()) return wait_for_cable_data(false);
  const LinkHardware& hw = hardware();
  return poll_until(hw, false, [&] { return !both_high(hw.read_status(hw.context)); });
}

void link_watch_keys() {
  state.abort_flag = 0;
  state.watch = 1;
}

void link_unwatch_keys() {
  state.abort_flag = 0;
  state.watch = 0;
}

bool link_abort_requested() {
  return state.abort_flag != 0;
}

bool link_keys_watched() {
  return state.watch != 0;
}

void link_release_lines() {
  if (!state.port_open || state.cable != nullptr) return;
  const LinkHardware& hw = hardware();
  hw.write_control(hw.context, LINK_CONTROL_RELEASE);
}
