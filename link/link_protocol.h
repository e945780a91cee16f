// The TI-85's packet protocol: its packets, and sending the variables of a
// .85P image (what the calculator sends is received by link_receive.h).
//
// Every packet: machine id, command byte, 16-bit length n of the data (low
// byte first), then, in packets that carry data, n data bytes and their
// 16-bit sum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/link_driver.h"
#include "link/link_results.h"

// Machine ids: ours, and the two a calculator's reply may carry.
inline constexpr std::uint8_t TI_MACHINE_COMPUTER = 0x05;
inline constexpr std::uint8_t TI_MACHINE_CALCULATOR = 0x85;

// Command bytes.
inline constexpr std::uint8_t TI_VARIABLE_HEADER = 0x06;
inline constexpr std::uint8_t TI_CLEAR_TO_SEND = 0x09;
inline constexpr std::uint8_t TI_DATA = 0x15;
inline constexpr std::uint8_t TI_SKIP_EXIT = 0x36;
inline constexpr std::uint8_t TI_ACKNOWLEDGE = 0x56;
inline constexpr std::uint8_t TI_ERROR = 0x5A;
inline constexpr std::uint8_t TI_END_OF_TRANSMISSION = 0x92;

// The skip/exit reason that means "skip"; every other reason means "quit".
inline constexpr std::uint8_t TI_REASON_SKIP = 2;

inline constexpr std::size_t TI_PACKET_HEAD = 4;  // id, command, length
// Entry header length h (data length, type, name length, name) for a name of
// up to 10 characters: the longest a variable header packet may carry.
inline constexpr std::size_t TI_MAX_ENTRY_HEADER = 14;
inline constexpr std::size_t TI_MIN_ENTRY_HEADER = 4;
// The skip/exit data that fits the 4-byte reply buffer with its checksum.
inline constexpr std::size_t TI_MAX_SKIP_DATA = 2;

// Image offsets read here (the layout of a .85P file).
inline constexpr std::size_t TI_IMAGE_DATA_LENGTH = 53;
inline constexpr std::size_t TI_IMAGE_ENTRIES = 55;

// True for the two machine ids a calculator's packet may carry.
bool ti_machine_accepted(std::uint8_t id);

// How a four-byte reply where an acknowledge is expected reads: LINK_OK for
// an acknowledge, LINK_CALC_ERROR, LINK_BAD_MACHINE or LINK_BAD_COMMAND.
// Bytes 2 and 3 are not examined.
int ti_classify_reply(const std::uint8_t reply[TI_PACKET_HEAD]);

// How the calculator's answer to a variable header reads.
enum class TiAnswer { ClearToSend, SkipExit, BadMachine, BadCommand };
TiAnswer ti_classify_answer(const std::uint8_t packet[TI_PACKET_HEAD]);

// The result a skip/exit reason gives.
int ti_skip_result(std::uint8_t reason);

// LINK_OK when the image has the signature, a data section and checksum that
// lie inside it and agree, and variable entries that fill the data section
// exactly, each with a header the header packet can carry. Else
// LINK_BAD_IMAGE. Never reads outside the length bytes.
int ti_check_image(const std::uint8_t* image, std::size_t length);

// Sends the control packet 05 command 00 00 (acknowledge or end of
// transmission) with one link_send.
int ti_send_control(std::uint8_t command);

// Receives a four-byte reply and classifies it (ti_classify_reply); a receive
// failure is returned unchanged.
int ti_read_reply();

// Sends every variable of the image to the calculator. Returns one of the
// codes above. Once the image has passed its checks the keyboard watch is on,
// and it stays on when this returns: the caller ends it and releases the
// wires.
int ti_send_image(const std::uint8_t* image, std::size_t length);
