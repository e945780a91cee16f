// The TI-85 link cable on a COM port's modem-control lines. The two wires are
// driven through DTR and RTS and read through DSR and CTS; every bit is
// clocked by the calculator's request/acknowledge handshake, by polling,
// while the caller waits.
//
// The DTR/DSR wire is driven by modem-control bit 0 and read as status bit
// 0x20; the RTS/CTS wire by bit 1 and status bit 0x10. A set status bit means
// the wire is high (released), a clear bit that it is pulled low.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/link_ports.h"
#include "link/link_results.h"

inline constexpr int LINK_PORT_COUNT = 4;  // COM1 to COM4

// Modem-control values written to the port.
inline constexpr std::uint8_t LINK_CONTROL_OPEN = 0x0B;      // DTR, RTS and OUT2
inline constexpr std::uint8_t LINK_CONTROL_RELEASE = 0x03;   // both wires released
inline constexpr std::uint8_t LINK_CONTROL_PULL_DSR = 0x02;  // DTR clear: the DTR/DSR wire pulled
inline constexpr std::uint8_t LINK_CONTROL_PULL_CTS = 0x01;  // RTS clear: the RTS/CTS wire pulled
inline constexpr std::uint8_t LINK_CONTROL_DTR = 0x01;
inline constexpr std::uint8_t LINK_CONTROL_RTS = 0x02;

// Modem-status bits read from the port.
inline constexpr std::uint8_t LINK_STATUS_DSR = 0x20;
inline constexpr std::uint8_t LINK_STATUS_CTS = 0x10;
inline constexpr std::uint8_t LINK_STATUS_WIRES = 0x30;  // both set: idle

// Timing, in timer counts (1/1,193,182 s) and ticks (1/18.2 s).
inline constexpr std::uint16_t LINK_BIT_SETTLE_COUNTS = 20;   // after every bit, ~17 us
inline constexpr std::uint16_t LINK_BLOCK_PAUSE_COUNTS = 90;  // before every block sent, ~75 us
inline constexpr std::uint32_t LINK_TIMEOUT_TICKS = 33;       // ~1.8 s per handshake step

// A wait polls without pause for this long, which covers every step of a
// calculator that is answering; after that it sleeps between polls, so a
// wait for the user or for a calculator that has gone costs almost nothing.
inline constexpr std::uint64_t LINK_SPIN_NS = 2'000'000;
inline constexpr std::uint64_t LINK_POLL_SLEEP_NS = 1'000'000;
// While sleeping, keys are looked at once in this many polls (~10 ms).
inline constexpr unsigned LINK_SLEEPING_KEY_POLLS = 10;

// Keys during a transfer: Esc aborts, every other key is swallowed.
inline constexpr int LINK_KEY_ESC = 0x1B;

// Everything the driver needs of the machine. A real serial port stands
// behind link_serial_hardware(); tests put a simulated calculator here.
struct LinkHardware {
  void* context = nullptr;
  // Opens COM port 1 to 4, saves the state to be restored and writes
  // LINK_CONTROL_OPEN; false, with nothing written, when the port is absent.
  bool (*open_port)(void* context, int port) = nullptr;
  // True when COM port 1 to 4 is present on this machine.
  bool (*port_listed)(void* context, int port) = nullptr;
  // Puts back the state saved by the last successful open_port and lets the
  // port go. Must be async-signal-safe.
  void (*restore_port)(void* context) = nullptr;
  // Writes a modem-control value (LINK_CONTROL_*): bit 0 DTR, bit 1 RTS.
  void (*write_control)(void* context, std::uint8_t control) = nullptr;
  // Reads the modem status: LINK_STATUS_DSR and LINK_STATUS_CTS, set when
  // the wire is high.
  std::uint8_t (*read_status)(void* context) = nullptr;
  // A clock in nanoseconds that never decreases; the time-outs count its
  // ticks of 1/18.2 s.
  std::uint64_t (*nanoseconds)(void* context) = nullptr;
  // Busy-waits a number of timer counts.
  void (*delay)(void* context, std::uint16_t counts) = nullptr;
  // Sleeps about this long between slow polls.
  void (*sleep)(void* context, std::uint64_t nanoseconds) = nullptr;
};

// The serial devices of COM1 to COM4 (see platform/io/serial_line.h).
const LinkHardware& link_serial_hardware();

// A cable that moves whole bytes: the TI link-cable library's SilverLink,
// virtual link and others, below the same packets as the bit handshake.
struct LinkByteCable {
  void* context = nullptr;
  // Opens the cable; false, with the reason in *problem, when it cannot.
  bool (*open)(void* context, const LinkCableSpec& spec, std::string* problem) = nullptr;
  // Lets the cable go. Not async-signal-safe: a crash leaves it to the kernel.
  void (*close)(void* context) = nullptr;
  // Send or receive every byte within the link's time-out: LINK_OK or
  // LINK_TIMEOUT.
  int (*send)(void* context, const std::uint8_t* bytes, std::size_t count) = nullptr;
  int (*receive)(void* context, std::uint8_t* bytes, std::size_t count) = nullptr;
  // True when bytes from the calculator are waiting.
  bool (*data_waiting)(void* context) = nullptr;
  // Without opening it: empty when the cable is there (or cannot be told),
  // else what is wrong ("not found ...").
  std::string (*problem)(void* context, const LinkCableSpec& spec) = nullptr;
};

// The cable library, or nullptr when this build has none;
// link_cable_library_missing() says so in words.
const LinkByteCable* link_cable_library();
const char* link_cable_library_missing();

// Puts the driver on other hardware (nullptr: the serial ports). Forgets the
// port number, the open port (without restoring it), the watch and the abort
// flag.
void link_set_hardware(const LinkHardware* hardware);

// Where keys come from during a transfer: poll returns true with a key when
// one is waiting and never blocks. Keys use the window kit's codes (Esc 0x1B).
struct LinkKeyPoller {
  void* context = nullptr;
  bool (*poll)(void* context, int* key) = nullptr;
};
// A poller with a null poll function reads no keys.
void link_set_key_poller(LinkKeyPoller poller);

// First thing at start-up: ignores SIGINT and SIGQUIT (saving their settings)
// and arranges for link_remove to run at exit and on a crash (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL: removed first, then the signal goes on to
// the handler it had before).
void link_install();
// Last thing at shutdown: restores the open port's saved state, if the most
// recent open succeeded, and the signal settings. Does nothing a second time
// or before link_install. Async-signal-safe: a fatal-signal handler may call
// it, and it runs from atexit as well.
void link_remove();

// Records n (1 to 4) as the port number and opens that port. Returns 0, or -1
// when the port is not present (the port-open flag stays clear). The port
// opened before, if any, is given its saved state back first.
int link_open_port(int port);
// True when COM port index + 1 (index 0 to 3) is present; fills the Comm
// Setup list.
bool link_port_listed(int index);
// The port number of the most recent open (0 before any), and whether it
// succeeded.
int link_port_number();
bool link_port_open();
// Why the most recent open failed ("not found", "permission denied: ...");
// empty after a success.
const std::string& link_open_problem();
// What stands behind COM port 1 to 4 and what is wrong with it, for Comm
// Setup: "/dev/ttyS1: not found", "/dev/ttyUSB0", "SilverLink USB".
std::string link_port_description(int port);
// True while the open port is a cable of the library.
bool link_port_is_cable();

// 0 when at least one wire of the open port reads high, -1 when both read low
// (no cable).
int link_cable_present();

// Sends count bytes, least significant bit first. LINK_OK, LINK_TIMEOUT or
// LINK_ABORTED; on a failure the rest is not sent.
int link_send(const std::uint8_t* bytes, std::size_t count);
// Receives exactly count bytes. Same results; bytes received before a failure
// stay in the buffer.
int link_receive(std::uint8_t* bytes, std::size_t count);
// Waits, with no time-out, until the calculator pulls either wire. LINK_OK or
// LINK_ABORTED.
int link_wait_activity();

// Start and end of the keyboard watch; both clear the abort flag.
void link_watch_keys();
void link_unwatch_keys();
// True while the abort flag is set (the printer driver refuses to print then).
bool link_abort_requested();
// True while the keyboard watch is on.
bool link_keys_watched();

// Releases both wires of the open port.
void link_release_lines();

