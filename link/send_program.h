// Sending one program to the calculator: the checks before the transfer, the
// program image built in the link image buffer, the transfer, and the message
// each outcome gives. The Send command's windows (the notice and the message
// boxes) belong to the user interface, which calls these in order:
//
//   send_file_name_valid(name or SEND_UNNAMED)    else SEND_MSG_NOT_A_PROGRAM
//   link_prepare_port() (link_service.h)          ready, or its message
//   show the notice SEND_NOTICE
//   result = send_named_window_text(window text, program name)
//   send_result_message(result)                   a message, or SEND_MSG_NONE
//   close the notice
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/link_protocol.h"

// The text does not fit the buffers; nothing was sent.
inline constexpr int SEND_TEXT_TOO_LONG = -10;

// The link image buffer and the work buffer.
inline constexpr std::size_t SEND_BUFFER_SIZE = 32768;

// The file name a window never saved is sent under (variable "UNNAMED").
inline constexpr const char* SEND_UNNAMED = "UNNAMED.85P";
// The notice window shown while the transfer runs.
inline constexpr const char* SEND_NOTICE = "Sending the Program";

enum SendMessageId {
  SEND_MSG_NONE = -1,
  SEND_MSG_NO_WINDOW = 0,
  SEND_MSG_NOT_A_PROGRAM,
  SEND_MSG_NO_PORT_SELECTED,
  SEND_MSG_NO_PORT,
  SEND_MSG_NO_HARDWARE,
  SEND_MSG_SKIPPED,
  SEND_MSG_QUIT,
  SEND_MSG_FAILED,
  SEND_MSG_TOO_BIG,
  SEND_MSG_CANCELLED,
  SEND_MSG_COUNT
};

// One message box: a title of "Error" makes it the error box; a text with %d
// takes the port number. Each box has one "   OK   " button.
struct SendMessage {
  SendMessageId id;
  const char* title;
  const char* text;
};

extern const SendMessage SEND_MESSAGES[SEND_MSG_COUNT];

// The box's text, with the port number put in where the text asks for it.
std::string send_message_text(SendMessageId id, int port);

// The same, and for the two port messages what stands behind the port and
// what is wrong with it: "No Comm Port #2 (/dev/ttyS1): not found. Set ports
// in ~/.config/vornak/ports".
std::string send_port_message(SendMessageId id, int port);

// True when the window's file name ends in "85P" or "85p".
bool send_file_name_valid(std::string_view file_name);

// The transfer of a text in TI-85 codes: builds the program image of the
// text under the name part of file_name in the link image buffer, sends it,
// then ends the keyboard watch and releases the wires. Returns the link code,
// or SEND_TEXT_TOO_LONG (nothing sent) when the image does not fit the buffer.
int send_program(const std::uint8_t* text, std::size_t length, std::string_view file_name);

// The same for a program in the calculator's token form (program_tokens of
// ti85file/token_program_file.h), under a program name of the caller's.
int send_named_program_tokens(std::span<const std::uint8_t> tokens, std::string_view program_name);

// The same for a window's zero-terminated text in screen codes: converts a
// copy to TI-85 codes first. A text of SEND_BUFFER_SIZE bytes or more is
// refused with SEND_TEXT_TOO_LONG before any buffer is written.
int send_window_text(const char* screen_text, std::string_view file_name);
// The same under a program name of the caller's (the one a window's file held).
int send_named_window_text(const char* screen_text, std::string_view program_name);

// The message a transfer's result gives: none for LINK_OK, the two warnings
// for skip and quit, SEND_MSG_CANCELLED for Esc, SEND_MSG_TOO_BIG, and
// SEND_MSG_FAILED for every other failure.
SendMessageId send_result_message(int result);

// The last image sent (the link image buffer), for inspection.
const std::uint8_t* send_image_buffer();
