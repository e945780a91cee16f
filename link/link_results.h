// The result codes of the link driver, the protocol and receiving: one list
// of code, name and what a failed receive tells the user.
#pragma once

// X(name, code, receive message): nullptr where the generic message
// ("Transmission Error ...") stands. -4 and -10 are not used.
#define LINK_RESULT_LIST(X)                                                          \
  X(LINK_OK, 0, "")                                                                  \
  /* one handshake step did not complete in time */                                  \
  X(LINK_TIMEOUT, -1, "The calculator stopped in the middle of a packet (time-out)") \
  /* the user pressed Esc */                                                         \
  X(LINK_ABORTED, -2, "Cancelled")                                                   \
  /* a reply's command byte was not one expected there */                            \
  X(LINK_BAD_COMMAND, -3, "The calculator sent a packet of the wrong kind")          \
  /* a reply's machine id was neither 0x85 nor 0x05 */                               \
  X(LINK_BAD_MACHINE, -5, "A packet did not come from a TI-85")                      \
  /* the calculator sent an error packet */                                          \
  X(LINK_CALC_ERROR, -6, nullptr)                                                    \
  /* the image is damaged; nothing was sent */                                       \
  X(LINK_BAD_IMAGE, -7, nullptr)                                                     \
  /* the calculator quit the transfer */                                             \
  X(LINK_CALC_EXIT, -8, "The calculator stopped the transfer")                       \
  /* the calculator skipped the variable */                                          \
  X(LINK_CALC_SKIP, -9, nullptr)                                                     \
  /* a packet from the calculator failed its checksum after every retry */           \
  X(LINK_CHECKSUM_FAILED, -11, "A packet kept failing its checksum; gave up")        \
  /* a variable's data was not as long as its header declared */                     \
  X(LINK_DATA_NOT_DECLARED, -12, "The data sent was not as long as its header said; refused")

#define LINK_RESULT_CONSTANT(name, code, message) inline constexpr int name = code;
LINK_RESULT_LIST(LINK_RESULT_CONSTANT)
#undef LINK_RESULT_CONSTANT

// What a receive that ended with this result tells the user ("" for LINK_OK).
const char* link_receive_message(int result);
