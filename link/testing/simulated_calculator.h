// A TI-85 on a simulated pair of link wires, for tests and benchmarks. It
// answers the bit handshake of every byte and the packets of a transfer, on a
// virtual clock that only it advances: every status poll costs poll_cost_ns,
// every delay its length, so tests are fast and repeatable.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "link/link_driver.h"
#include "link/testing/calculator_session.h"

// Packets a calculator sends.
Bytes calculator_packet(std::uint8_t command, std::uint8_t machine = 0x85);
Bytes calculator_skip(std::uint8_t reason, std::uint8_t machine = 0x85);

// What the calculator answers. An empty packet means no answer.
struct CalculatorScript {
  Bytes header_reply = calculator_packet(0x56);  // to every variable header
  Bytes answer = calculator_packet(0x09);        // after acknowledging a header
  std::uint64_t answer_delay_ns = 0;             // the user at the calculator
  Bytes data_reply = calculator_packet(0x56);    // to every data packet
  Bytes end_reply = calculator_packet(0x56);     // to the end of transmission
};

struct WirePacket {
  bool from_calculator = false;
  Bytes bytes;
};

struct SimulatedCalculator {
  // --- behaviour
  CalculatorScript script;
  std::uint64_t poll_cost_ns = 1000;    // virtual time of one status read
  std::uint64_t answer_latency_ns = 0;  // before each handshake reaction
  // After this many bits (either way) the calculator stops answering; with
  // stop_holding the last bit's own pull is made and then never released.
  long stop_after_bits = -1;
  bool stop_holding = false;
  bool hold_dsr_wire = false;  // wires held low regardless of anyone
  bool hold_cts_wire = false;
  bool zero_on_both_wires = false;  // 0 bits sent by pulling both wires
  bool raw = false;                 // only take bytes: no packets, no answers
  unsigned present_ports = 0x0F;    // bit i set: COM i + 1 exists
  // When set, the calculator's side of a transfer it starts or of a screen
  // request answers the computer's packets instead of the script.
  CalculatorSession* session = nullptr;

  // --- observed
  std::uint64_t now_ns = 0;
  std::uint8_t control = LINK_CONTROL_RELEASE;  // what the computer wrote last
  int opened_port = 0;                          // last successful open, 0 when restored
  int opens = 0;
  int restores = 0;
  long bits = 0;                       // bits completed either way
  long sleeps = 0;                     // the driver's sleeps between slow polls
  Bytes received;                      // every byte from the computer
  std::vector<WirePacket> transcript;  // whole packets, both ways, in order

  // --- state of the handshake
  LinkHardware hardware{};
  bool pull_dsr = false;
  bool pull_cts = false;
  bool stopped = false;
  bool sending = false;
  int phase = 0;
  int bit_index = 0;
  int bit_value = 0;
  std::uint8_t byte = 0;
  std::uint64_t ready_at = 0;
  Bytes incoming;  // packet being received
  struct Pending {
    Bytes bytes;
    std::uint64_t delay_ns = 0;
  };
  std::deque<Pending> queue;  // packets waiting to go out
  Bytes outgoing;             // packet being sent
  std::size_t out_index = 0;
};

// Makes the calculator the driver's hardware. The calculator must stay where
// it is until link_set_hardware(nullptr).
void simulated_attach(SimulatedCalculator& calculator);

// Queues a packet for the calculator to send unasked (raw bytes work too).
void simulated_send(SimulatedCalculator& calculator, const Bytes& bytes,
                    std::uint64_t delay_ns = 0);

// The user presses XMIT after delay_ns: the session's first packet goes out
// and the session answers from then on.
void simulated_start_upload(SimulatedCalculator& calculator, CalculatorSession& session,
                            std::uint64_t delay_ns = 0);

// The computer's packets of the transcript only.
std::vector<Bytes> computer_packets(const SimulatedCalculator& calculator);

// Keys typed at given virtual times.
struct SimulatedKeyboard {
  struct Key {
    std::uint64_t at_ns;
    int key;
  };
  const SimulatedCalculator* clock = nullptr;
  std::deque<Key> keys;
  int taken = 0;
};
LinkKeyPoller simulated_key_poller(SimulatedKeyboard& keyboard);
