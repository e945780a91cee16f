// The printer ports LPT1 to LPT3, reached as the PC BIOS printer service saw
// them: send a byte and get the printer's status byte back, or ask for the
// status alone. Here a port is a printer device (or any file) or a spooler
// command that receives the bytes on its standard input through a pipe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int PRINTER_PORT_COUNT = 3;

// Status bytes in the BIOS layout: bit 0 time-out, bit 3 I/O error, bit 4
// selected, bit 5 out of paper, bit 6 acknowledge, bit 7 not busy.
inline constexpr std::uint8_t PORT_STATUS_READY = 0x90;     // not busy and selected
inline constexpr std::uint8_t PORT_STATUS_OFF_LINE = 0x08;  // cannot be opened or started
inline constexpr std::uint8_t PORT_STATUS_BUSY = 0x11;      // the device is held by another user
inline constexpr std::uint8_t PORT_STATUS_IO_ERROR = 0x18;  // a write failed, or the command failed
inline constexpr std::uint8_t PORT_STATUS_PAPER_OUT = 0x30;
inline constexpr std::uint8_t PORT_STATUS_TIMED_OUT = 0x91;  // bytes not taken within the time-out

// Where one port's bytes go.
struct PrinterPortTarget {
  std::string device;   // a device or file name; used when command is empty
  std::string command;  // a shell command line
};

struct PrinterPortTable {
  std::array<PrinterPortTarget, PRINTER_PORT_COUNT> ports;
  // How long a device or command may refuse bytes (or take to finish) before
  // the port reports a time-out.
  int timeout_ms = 10000;
};

// /dev/usb/lpN when that exists, else /dev/lpN (N = port, 0 to 2).
std::string printer_default_device(int port, bool (*exists)(const std::string& path));
PrinterPortTable printer_default_ports();

// Called again and again while a port waits (a device or named pipe that
// takes no bytes yet, a command still running) with the milliseconds waited
// so far: true when the user wants to stop waiting. Called with -1 once the
// wait is over. It may look at the terminal, where a hang-up is noticed.
// Without one a wait ends only at the port's time-out.
void printer_set_wait_check(bool (*check)(int waited_ms));

// One port in use. The device is opened, or the command started, by the first
// byte or status request; failures stay reported until the port is closed.
// Never copy a port while it is open.
struct PrinterPort {
  PrinterPortTarget target;
  int timeout_ms = 10000;
  int fd = -1;
  int child = -1;                     // process id of the command
  bool usb = false;                   // a USB printer reports a shorter status
  std::uint8_t failure = 0;           // status of the failed open or write, 0 while none
  std::vector<std::uint8_t> pending;  // bytes taken but not yet written
};

PrinterPort printer_port(const PrinterPortTable& table, int port);

// Opens the device or starts the command now; false (and the status in
// failure) when that is impossible.
bool printer_port_open(PrinterPort& port);
// Takes one byte; returns the status, PORT_STATUS_READY while bytes are accepted.
std::uint8_t printer_port_send(PrinterPort& port, std::uint8_t byte);
// The device's own status where it reports one (LPGETSTATUS), otherwise ready
// unless a write has failed. Sends nothing.
std::uint8_t printer_port_status(PrinterPort& port);
// Writes what is pending and ends the job: closes the device, or closes the
// pipe and waits for the command. Returns how the job ended.
std::uint8_t printer_port_close(PrinterPort& port);

// The status register of a parallel port and of a USB printer (as LPGETSTATUS
// reports them) in the BIOS layout.
std::uint8_t printer_status_from_parallel(int status_register);
std::uint8_t printer_status_from_usb(int port_status);
