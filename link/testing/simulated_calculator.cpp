#include "link/testing/simulated_calculator.h"

#include "platform/io/monotonic_clock.h"

namespace {

enum Phase : int {
  WAIT_REQUEST = 0,  // receiving: wait for the computer to pull a wire
  WAIT_RELEASE = 1,  // receiving: acknowledged, wait for the computer to let go
  WAIT_IDLE = 0,     // sending: wait for both wires high, then pull one
  WAIT_ACK = 1,      // sending: wait for the computer's acknowledge
  WAIT_DONE = 2,     // sending: released, wait for the computer to let go
};

constexpr int CHAIN_LIMIT = 16;

bool dsr_low(const SimulatedCalculator& c) {
  return c.pull_dsr || c.hold_dsr_wire || (c.control & LINK_CONTROL_DTR) == 0;
}

bool cts_low(const SimulatedCalculator& c) {
  return c.pull_cts || c.hold_cts_wire || (c.control & LINK_CONTROL_RTS) == 0;
}

void queue_packet(SimulatedCalculator& c, const Bytes& bytes, std::uint64_t delay_ns = 0) {
  if (!bytes.empty()) c.queue.push_back({bytes, delay_ns});
}

void answer_packet(SimulatedCalculator& c, const Bytes& packet) {
  if (c.session != nullptr) {
    for (const Bytes& answer : session_answer(*c.session, packet)) queue_packet(c, answer);
    return;
  }
  switch (packet[1]) {
    case 0x06:
      queue_packet(c, c.script.header_reply);
      // Only an acknowledged header goes on to the user's decision.
      if (c.script.header_reply.size() >= 2 && c.script.header_reply[1] == 0x56) {
        queue_packet(c, c.script.answer, c.script.answer_delay_ns);
      }
      break;
    case 0x15:
      queue_packet(c, c.script.data_reply);
      break;
    case 0x92:
      queue_packet(c, c.script.end_reply);
      break;
    default:
      break;
  }
}

void take_byte(SimulatedCalculator& c, std::uint8_t byte) {
  c.received.push_back(byte);
  if (c.raw) return;
  c.incoming.push_back(byte);
  if (c.incoming.size() < 4) return;
  std::size_t expected = 4;
  if (computer_packet_carries_data(c.incoming[1])) {
    expected += (c.incoming[2] | (c.incoming[3] << 8)) + 2u;
  }
  if (c.incoming.size() < expected) return;
  c.transcript.push_back({false, c.incoming});
  const Bytes packet = c.incoming;
  c.incoming.clear();
  answer_packet(c, packet);
}

// True when the bit about to start may go ahead; false when the calculator
// stops answering here.
bool may_start_bit(SimulatedCalculator& c) {
  if (c.stop_after_bits >= 0 && c.bits >= c.stop_after_bits) {
    c.stopped = true;
    return c.stop_holding;
  }
  return true;
}

void finish_bit(SimulatedCalculator& c) {
  ++c.bits;
  c.phase = 0;
}

// One handshake transition, if one is due. Returns whether anything changed.
bool advance(SimulatedCalculator& c) {
  if (c.stopped || c.now_ns < c.ready_at) return false;
  // The computer's own pulls: the calculator never mistakes its own pull, or
  // a held wire, for a request.
  const bool a_low = (c.control & LINK_CONTROL_DTR) == 0;
  const bool b_low = (c.control & LINK_CONTROL_RTS) == 0;

  if (!c.sending) {
    if (c.phase == WAIT_REQUEST) {
      if (!c.queue.empty()) {
        c.outgoing = c.queue.front().bytes;
        c.ready_at = c.now_ns + c.queue.front().delay_ns;
        c.queue.pop_front();
        c.out_index = 0;
        c.bit_index = 0;
        c.sending = true;
        c.phase = WAIT_IDLE;
        return true;
      }
      if (a_low == b_low) return false;  // nothing asked, or both pulled
      c.bit_value = a_low ? 1 : 0;
      if (!may_start_bit(c)) return false;
      // Acknowledge on the other wire.
      if (c.bit_value) {
        c.pull_cts = true;
      } else {
        c.pull_dsr = true;
      }
      c.phase = WAIT_RELEASE;
      return !c.stopped;
    }
    // WAIT_RELEASE: the computer lets go of its wire, then so do we.
    if (c.bit_value ? a_low : b_low) return false;
    c.pull_cts = false;
    c.pull_dsr = false;
    if (c.bit_value) c.byte = static_cast<std::uint8_t>(c.byte | (1u << c.bit_index));
    finish_bit(c);
    if (++c.bit_index == 8) {
      const std::uint8_t byte = c.byte;
      c.byte = 0;
      c.bit_index = 0;
      take_byte(c, byte);
    }
    return true;
  }

  const int bit = (c.outgoing[c.out_index] >> c.bit_index) & 1;
  switch (c.phase) {
    case WAIT_IDLE:
      if (dsr_low(c) || cts_low(c)) return false;
      if (!may_start_bit(c)) return false;
      if (bit) {
        c.pull_dsr = true;
      } else {
        c.pull_cts = true;
        if (c.zero_on_both_wires) c.pull_dsr = true;
      }
      c.phase = WAIT_ACK;
      return !c.stopped;
    case WAIT_ACK:
      // The acknowledge comes on the wire we did not pull.
      if (bit ? !b_low : !a_low) return false;
      c.pull_dsr = false;
      c.pull_cts = false;
      c.phase = WAIT_DONE;
      return true;
    default:  // WAIT_DONE
      if (a_low || b_low) return false;
      finish_bit(c);
      if (++c.bit_index == 8) {
        c.bit_index = 0;
        if (++c.out_index == c.outgoing.size()) {
          c.transcript.push_back({true, c.outgoing});
          c.outgoing.clear();
          c.sending = false;
          c.phase = WAIT_REQUEST;
        }
      }
      return true;
  }
}

// Runs the transitions that are due, but stops after any change of the
// calculator's own wires: the computer must get to see each level before the
// calculator moves on, as it would on a real cable.
void step(SimulatedCalculator& c) {
  for (int i = 0; i < CHAIN_LIMIT; ++i) {
    const bool dsr = c.pull_dsr;
    const bool cts = c.pull_cts;
    if (!advance(c)) return;
    // A transition that scheduled a later start keeps it.
    if (c.ready_at < c.now_ns + c.answer_latency_ns) c.ready_at = c.now_ns + c.answer_latency_ns;
    if (c.pull_dsr != dsr || c.pull_cts != cts) return;
  }
}

SimulatedCalculator& of(void* context) {
  return *static_cast<SimulatedCalculator*>(context);
}

bool sim_open_port(void* context, int port) {
  SimulatedCalculator& c = of(context);
  if ((c.present_ports & (1u << (port - 1))) == 0) return false;
  c.opened_port = port;
  ++c.opens;
  c.control = LINK_CONTROL_OPEN;
  step(c);
  return true;
}

bool sim_port_listed(void* context, int port) {
  return (of(context).present_ports & (1u << (port - 1))) != 0;
}

void sim_restore_port(void* context) {
  SimulatedCalculator& c = of(context);
  c.opened_port = 0;
  ++c.restores;
  c.control = LINK_CONTROL_RELEASE;
}

// The wire levels as the computer reads them (LINK_STATUS_* bits).
std::uint8_t simulated_status(const SimulatedCalculator& calculator) {
  return static_cast<std::uint8_t>((dsr_low(calculator) ? 0 : LINK_STATUS_DSR) |
                                   (cts_low(calculator) ? 0 : LINK_STATUS_CTS));
}

void sim_write_control(void* context, std::uint8_t control) {
  SimulatedCalculator& c = of(context);
  c.control = control;
  step(c);
}

std::uint8_t sim_read_status(void* context) {
  SimulatedCalculator& c = of(context);
  c.now_ns += c.poll_cost_ns;
  // The calculator reacts just after the computer has looked.
  const std::uint8_t status = simulated_status(c);
  step(c);
  return status;
}

std::uint64_t sim_nanoseconds(void* context) {
  return of(context).now_ns;
}

void sim_sleep(void* context, std::uint64_t nanoseconds) {
  SimulatedCalculator& c = of(context);
  c.now_ns += nanoseconds;
  ++c.sleeps;
  step(c);
}

void sim_delay(void* context, std::uint16_t counts) {
  SimulatedCalculator& c = of(context);
  c.now_ns += nanoseconds_of_counts(counts);
  step(c);
}

bool keyboard_poll(void* context, int* key) {
  SimulatedKeyboard& keyboard = *static_cast<SimulatedKeyboard*>(context);
  if (keyboard.keys.empty() || keyboard.keys.front().at_ns > keyboard.clock->now_ns) return false;
  *key = keyboard.keys.front().key;
  keyboard.keys.pop_front();
  ++keyboard.taken;
  return true;
}

}  // namespace

Bytes calculator_packet(std::uint8_t command, std::uint8_t machine) {
  return {machine, command, 0x00, 0x00};
}

Bytes calculator_skip(std::uint8_t reason, std::uint8_t machine) {
  return {machine, 0x36, 0x01, 0x00, reason, reason, 0x00};
}

void simulated_attach(SimulatedCalculator& calculator) {
  calculator.hardware = {&calculator,       sim_open_port,   sim_port_listed,
                         sim_restore_port,  sim_write_control, sim_read_status,
                         sim_nanoseconds,   sim_delay,       sim_sleep};
  link_set_hardware(&calculator.hardware);
}

void simulated_start_upload(SimulatedCalculator& calculator, CalculatorSession& session,
                            std::uint64_t delay_ns) {
  calculator.session = &session;
  simulated_send(calculator, session_start(session), delay_ns);
}

void simulated_send(SimulatedCalculator& calculator, const Bytes& bytes, std::uint64_t delay_ns) {
  queue_packet(calculator, bytes, delay_ns);
  step(calculator);
}

std::vector<Bytes> computer_packets(const SimulatedCalculator& calculator) {
  std::vector<Bytes> packets;
  for (const WirePacket& packet : calculator.transcript) {
    if (!packet.from_calculator) packets.push_back(packet.bytes);
  }
  return packets;
}

LinkKeyPoller simulated_key_poller(SimulatedKeyboard& keyboard) {
  return {&keyboard, keyboard_poll};
}
