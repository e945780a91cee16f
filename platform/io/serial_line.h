// Serial devices used for their modem-control lines only: DTR and RTS out,
// DSR and CTS in. The transmitter and receiver play no part; nothing is read
// or written as data.
#pragma once

#include <termios.h>

#include <array>
#include <string>

inline constexpr int SERIAL_PORT_COUNT = 4;  // COM1 to COM4

// Bits of serial_line_inputs().
inline constexpr int SERIAL_DSR = 0x01;
inline constexpr int SERIAL_CTS = 0x02;

struct SerialPortTable {
  std::array<std::string, SERIAL_PORT_COUNT> devices;  // index 0 is COM1
};

SerialPortTable serial_default_ports();

// One opened device. The saved state is what serial_line_restore puts back.
struct SerialLine {
  int fd = -1;
  termios saved_termios{};
  int saved_modem = 0;  // TIOCM_* bits read at open
  int output_base = 0;  // saved_modem without DTR and RTS: the bits kept on every write
};

// True when the device opens and answers TIOCMGET (the device is a serial
// port). Changes nothing on the device.
bool serial_line_probe(const std::string& device);

// Why the device cannot serve as a link port, in words for the user ("not
// found", "permission denied: add yourself to the dialout group", "not a
// serial port"); empty when it opens and answers TIOCMGET.
std::string serial_line_problem(const std::string& device);

// Opens the device, saves its termios and modem bits, and puts it in raw mode
// with no flow control and no modem-status hang-up, so the kernel never
// drives RTS or DTR on its own. False, with nothing written to the device,
// when it does not open or does not answer TIOCMGET.
bool serial_line_open(const std::string& device, SerialLine& line);

// Sets DTR and RTS (true = asserted). False when the line is closed or the
// ioctl fails.
bool serial_line_set_outputs(const SerialLine& line, bool dtr, bool rts);

// SERIAL_DSR | SERIAL_CTS for the inputs that are asserted, or -1.
int serial_line_inputs(const SerialLine& line);

// Writes the saved modem bits and termios back and closes the device. Uses
// only async-signal-safe calls, so a fatal-signal handler may call it. Does
// nothing for a closed line.
void serial_line_restore(SerialLine& line);
