// File, Receive TI85 and File, Capture TI85 Screen: the windows around the
// receive and the screen request.
#pragma once

#include <cstdint>
#include <string>

#include "link/link_receive.h"

// ID_TI_RECEIVE: waits for what the user sends from the calculator, writes
// each variable beside the current program window's file (or in the current
// directory) and opens the programs.
void receive_from_calculator();

// ID_TI_CAPTURE: asks the calculator for its display and shows it.
void capture_calculator_screen();

// The notice shown while waiting for the calculator.
inline constexpr const char* RECEIVE_NOTICE =
    "Waiting for the TI-85.\n"
    "On the calculator: 2nd LINK, SEND, PRGM,\n"
    "select the programs, then XMIT.\n"
    "Esc cancels.";
inline constexpr const char* CAPTURE_NOTICE = "Asking the TI-85 for its screen";

// The picture as rows of block characters in screen codes, two dots of a
// column in each cell (upper half, lower half, both, none): 32 lines of 128.
std::string screen_block_text(const std::uint8_t picture[TI_SCREEN_BYTES]);
