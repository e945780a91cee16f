#include "link/send_program.h"

#include <gtest/gtest.h>

#include <string>

#include "link/testing/link_fixture.h"

namespace {

using SendProgram = LinkFixture;

// The data packet the computer sent: 05 15 d(2), d bytes, sum(2).
Bytes data_packet(const SimulatedCalculator& calculator) {
  for (const Bytes& packet : computer_packets(calculator)) {
    if (packet[1] == 0x15) return packet;
  }
  return {};
}

Bytes header_packet(const SimulatedCalculator& calculator) {
  for (const Bytes& packet : computer_packets(calculator)) {
    if (packet[1] == 0x06) return packet;
  }
  return {};
}

TEST_F(SendProgram, SendsTheWindowTextInCalculatorCodesUnderItsName) {
  // Screen codes: line end 0A, and the arrow glyph the screen keeps at F7.
  const char text[] = "A\nB\xF7";
  EXPECT_EQ(send_window_text(text, "/home/user/PROG1.85P"), LINK_OK);
  EXPECT_EQ(header_packet(calculator), (Bytes{0x05, 0x06, 0x09, 0x00, 0x07, 0x00, 0x12, 0x05, 'P',
                                              'R', 'O', 'G', '1', 0x87, 0x01}));
  EXPECT_EQ(data_packet(calculator),
            (Bytes{0x05, 0x15, 0x07, 0x00, 0x05, 0x00, 0x00, 'A', 0xD6, 'B', 0x10, 0x6E, 0x01}));
  EXPECT_FALSE(link_keys_watched());
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);
}

TEST_F(SendProgram, AnEmptyWindowSendsAnEmptyText) {
  EXPECT_EQ(send_window_text("", SEND_UNNAMED), LINK_OK);
  const Bytes header = header_packet(calculator);
  ASSERT_EQ(header.size(), 2u + 2 + 4 + 7 + 2);
  EXPECT_EQ(std::string(header.begin() + 8, header.begin() + 15), "UNNAMED");
  EXPECT_EQ(data_packet(calculator), (Bytes{0x05, 0x15, 0x03, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00}));
}

TEST_F(SendProgram, EveryWayOutEndsTheWatchAndReleasesTheWires) {
  calculator.script.answer = calculator_skip(2);
  EXPECT_EQ(send_program(reinterpret_cast<const std::uint8_t*>("X"), 1, "P.85P"), LINK_CALC_SKIP);
  EXPECT_FALSE(link_keys_watched());
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);

  SimulatedCalculator stuck;
  stuck.stop_after_bits = 40;
  stuck.stop_holding = true;
  stuck.poll_cost_ns = 20000;
  simulated_attach(stuck);
  ASSERT_EQ(link_open_port(2), 0);
  EXPECT_EQ(send_program(reinterpret_cast<const std::uint8_t*>("X"), 1, "P.85P"), LINK_TIMEOUT);
  EXPECT_EQ(stuck.control, LINK_CONTROL_RELEASE);
  link_set_hardware(nullptr);
}

TEST_F(SendProgram, ATextTooLongForTheBuffersIsRefusedUnsent) {
  const std::string longest(SEND_BUFFER_SIZE - 1, 'A');
  const std::string too_long(SEND_BUFFER_SIZE, 'A');
  EXPECT_EQ(send_window_text(too_long.c_str(), "BIG.85P"), SEND_TEXT_TOO_LONG);
  EXPECT_EQ(send_program(reinterpret_cast<const std::uint8_t*>(longest.data()), longest.size(),
                         "BIG.85P"),
            SEND_TEXT_TOO_LONG);
  EXPECT_TRUE(calculator.received.empty());
  EXPECT_EQ(send_result_message(SEND_TEXT_TOO_LONG), SEND_MSG_TOO_BIG);
}

TEST(SendMessages, TableAndResults) {
  for (int id = 0; id < SEND_MSG_COUNT; ++id) EXPECT_EQ(SEND_MESSAGES[id].id, id);
  EXPECT_EQ(send_message_text(SEND_MSG_NO_HARDWARE, 3), "No Hardware on Port #3");
  EXPECT_EQ(send_message_text(SEND_MSG_NO_PORT, 0), "No Comm Port #0");
  EXPECT_EQ(send_message_text(SEND_MSG_FAILED, 2), "Transmission Error\nPlease Check TI-85");
  EXPECT_STREQ(SEND_MESSAGES[SEND_MSG_SKIPPED].title, "Warning");
  EXPECT_STREQ(SEND_MESSAGES[SEND_MSG_QUIT].title, "Warning");
  EXPECT_STREQ(SEND_MESSAGES[SEND_MSG_NOT_A_PROGRAM].title, "Error");

  struct Case {
    int result;
    SendMessageId message;
  };
  const Case cases[] = {
      {LINK_OK, SEND_MSG_NONE},           {LINK_CALC_SKIP, SEND_MSG_SKIPPED},
      {LINK_CALC_EXIT, SEND_MSG_QUIT},    {LINK_ABORTED, SEND_MSG_CANCELLED},
      {LINK_TIMEOUT, SEND_MSG_FAILED},    {LINK_BAD_IMAGE, SEND_MSG_FAILED},
      {LINK_CALC_ERROR, SEND_MSG_FAILED}, {LINK_BAD_MACHINE, SEND_MSG_FAILED},
  };
  for (const Case& c : cases) EXPECT_EQ(send_result_message(c.result), c.message) << c.result;
}

TEST(SendFileNames, OnlyNamesEndingIn85PAreSent) {
  EXPECT_TRUE(send_file_name_valid("PROG1.85P"));
  EXPECT_TRUE(send_file_name_valid("/tmp/prog1.85p"));
  EXPECT_TRUE(send_file_name_valid(SEND_UNNAMED));
  EXPECT_TRUE(send_file_name_valid("85P"));
  EXPECT_FALSE(send_file_name_valid("NOTES.TXT"));
  EXPECT_FALSE(send_file_name_valid("PROG.85p.bak"));
  EXPECT_FALSE(send_file_name_valid("PROG.86P"));
  EXPECT_FALSE(send_file_name_valid("5P"));
  EXPECT_FALSE(send_file_name_valid(""));
}

}  // namespace
