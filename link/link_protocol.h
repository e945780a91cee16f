// The TI-85's packet protocol: its packets, and sending variables as
// ti85file reads them from a .85P image (what the calculator sends is
// received by link_receive.h).
//
// Every packet: machine id, command byte, 16-bit length n of the data (low
// byte first), then, in packets that carry data, n data bytes and their
// 16-bit sum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/link_driver.h"
#include "link/link_results.h"
#include "ti85file/variable_file.h"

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
// The longest name a variable header packet carries (its 20-byte buffer).
inline constexpr std::size_t TI_MAX_NAME = 10;
// The skip/exit data that fits the 4-byte reply buffer with its checksum.
inline constexpr std::size_t TI_MAX_SKIP_DATA = 2;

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

// True when the packets can carry the variable: its name fits the header
// packet and its data length a 16-bit word.
bool ti_sendable(const FileVariable& variable);

// Sends the control packet 05 command 00 00 (acknowledge or end of
// transmission) with one link_send.
int ti_send_control(std::uint8_t command);

// Receives a four-byte reply and classifies it (ti_classify_reply); a receive
// failure is returned unchanged.
int ti_read_reply();

// Sends the variables to the calculator in one transmission. Returns one of
// the codes above; LINK_BAD_IMAGE, with nothing sent, when one is not
// ti_sendable. Once they have passed that check the keyboard watch is on,
// and it stays on when this returns: the caller ends it and releases the
// wires.
int ti_send_variables(std::span<const FileVariable> variables);

// Sends every variable of a .85P image: LINK_BAD_IMAGE, with nothing sent,
// when read_file_variables refuses the image; else as ti_send_variables.
int ti_send_image(const std::uint8_t* image, std::size_t length);
