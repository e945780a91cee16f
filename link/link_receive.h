// Receiving from the calculator: the variables the user sends with 2nd LINK,
// SEND, ... XMIT, and the screen picture the computer asks for. Both run on
// the same packets and driver as sending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/link_protocol.h"


inline constexpr std::uint8_t TI_SCREEN_REQUEST = 0x6D;

// A packet's checksum is asked for again (ERR) this many times before the
// transfer gives up.
inline constexpr int TI_PACKET_RETRIES = 3;

// The display: 128 x 64 dots, 16 bytes a row, most significant bit leftmost.
inline constexpr int TI_SCREEN_WIDTH = 128;
inline constexpr int TI_SCREEN_HEIGHT = 64;
inline constexpr std::size_t TI_SCREEN_BYTES = TI_SCREEN_WIDTH / 8 * TI_SCREEN_HEIGHT;

struct TiVariable {
  std::uint8_t type = 0;
  std::string name;                // as the calculator spells it
  std::vector<std::uint8_t> data;  // for a program, the .85P data part
};

// Why a variable was refused instead of taken: answered with skip (a backup,
// too big for a file, a name longer than a file's 8 bytes), or taken but
// dropped (a program whose length word disagrees with its data).
enum class TiRefusal { Backup, TooBig, NameTooLong, BadProgramLength };

struct TiRefused {
  std::uint8_t type = 0;
  std::string name;
  std::size_t size = 0;  // declared in its header
  TiRefusal why = TiRefusal::Backup;
};

struct TiReceived {
  std::vector<TiVariable> variables;  // in the order they came
  std::vector<TiRefused> refused;
};

// Waits, with no time-out (Esc ends it), for the calculator's first packet,
// then takes every variable up to the end of transmission: a backup, a
// variable too big for a file and one whose name a file cannot hold are
// refused with skip; a program whose length word disagrees with its data is
// acknowledged and dropped. Every variable in out fits a file. Variables
// received before a failure stay in out. Returns LINK_OK, LINK_ABORTED,
// LINK_TIMEOUT, LINK_BAD_MACHINE, LINK_BAD_COMMAND (a packet of the wrong
// kind), LINK_CHECKSUM_FAILED, LINK_DATA_NOT_DECLARED (data of another
// length than its header declared, not acknowledged) or LINK_CALC_EXIT. The
// keyboard watch is on when this returns: the caller ends it and releases
// the wires.
int ti_receive_variables(TiReceived& out);

// Asks the calculator for its display. *checksum_ok tells whether the
// picture's checksum matched (it is known to be wrong on some units; the
// picture is delivered either way). Same codes and watch as above.
int ti_capture_screen(std::uint8_t picture[TI_SCREEN_BYTES], bool* checksum_ok);
