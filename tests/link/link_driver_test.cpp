#include "link/link_driver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "link/testing/link_fixture.h"
#include "platform/io/monotonic_clock.h"

namespace {

using LinkDriver = LinkFixture;

const Bytes SAMPLE_BYTES = {0x00, 0xFF, 0x01, 0x80, 0xA5, 0x5A, 0x36, 0xC9};

double seconds(const SimulatedCalculator& calculator) {
  return calculator.now_ns / 1e9;
}

TEST_F(LinkDriver, SendsEveryBitLeastSignificantFirst) {
  calculator.raw = true;
  ASSERT_EQ(link_send(SAMPLE_BYTES.data(), SAMPLE_BYTES.size()), LINK_OK);
  EXPECT_EQ(calculator.received, SAMPLE_BYTES);
  EXPECT_EQ(calculator.bits, 8 * static_cast<long>(SAMPLE_BYTES.size()));
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);
}

TEST_F(LinkDriver, ReceivesEveryBit) {
  calculator.raw = true;
  simulated_send(calculator, SAMPLE_BYTES);
  Bytes got(SAMPLE_BYTES.size());
  ASSERT_EQ(link_receive(got.data(), got.size()), LINK_OK);
  EXPECT_EQ(got, SAMPLE_BYTES);
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);
}

TEST_F(LinkDriver, BothWiresLowReadAsZero) {
  calculator.raw = true;
  calculator.zero_on_both_wires = true;
  const Bytes bytes = {0x00, 0x5A, 0xFE};
  simulated_send(calculator, bytes);
  Bytes got(bytes.size());
  ASSERT_EQ(link_receive(got.data(), got.size()), LINK_OK);
  EXPECT_EQ(got, bytes);
}

TEST_F(LinkDriver, WaitsOnlyTheSettleAndBlockPausesWhenAnsweredAtOnce) {
  calculator.raw = true;
  calculator.poll_cost_ns = 0;
  const Bytes two = {0x12, 0x34};
  ASSERT_EQ(link_send(two.data(), two.size()), LINK_OK);
  EXPECT_EQ(calculator.now_ns, nanoseconds_of_counts(LINK_BLOCK_PAUSE_COUNTS) +
                                   16 * nanoseconds_of_counts(LINK_BIT_SETTLE_COUNTS));

  // Receiving has no pause before the first byte.
  const std::uint64_t before = calculator.now_ns;
  simulated_send(calculator, {0x77});
  std::uint8_t byte = 0;
  ASSERT_EQ(link_receive(&byte, 1), LINK_OK);
  EXPECT_EQ(calculator.now_ns - before, 8 * nanoseconds_of_counts(LINK_BIT_SETTLE_COUNTS));
}

// A calculator that stops answering: each wait gives up 33 ticks after it began.
struct StopCase {
  const char* what;
  long stop_after_bits;
  bool holding;
  bool sending;  // the computer sends (else it receives)
};

class LinkDriverStops : public LinkFixture, public testing::WithParamInterface<StopCase> {};

TEST_P(LinkDriverStops, TimesOutAfterThirtyThreeTicks) {
  const StopCase& c = GetParam();
  calculator.raw = true;
  calculator.poll_cost_ns = 20000;
  calculator.stop_after_bits = c.stop_after_bits;
  calculator.stop_holding = c.holding;
  Bytes bytes = {0xC3, 0x3C};
  int result = 0;
  if (c.sending) {
    result = link_send(bytes.data(), bytes.size());
  } else {
    simulated_send(calculator, {0x42, 0x99});
    bytes = {0, 0};
    result = link_receive(bytes.data(), bytes.size());
  }
  EXPECT_EQ(result, LINK_TIMEOUT) << c.what;
  EXPECT_GE(seconds(calculator), 32 * SECONDS_PER_TICK) << c.what;
  EXPECT_LT(seconds(calculator), 34 * SECONDS_PER_TICK) << c.what;
  if (!c.sending && c.stop_after_bits >= 8) {
    EXPECT_EQ(bytes[0], 0x42) << "bytes received stay";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkDriverStops,
    testing::Values(StopCase{"no answer to the first bit", 0, false, true},
                    StopCase{"silent in the middle of a byte sent", 3, false, true},
                    StopCase{"acknowledges a bit sent but never releases", 11, true, true},
                    StopCase{"silent in the middle of a byte received", 12, false, false},
                    StopCase{"pulls a bit received but never releases", 5, true, false}));

TEST_F(LinkDriver, ReceiveWithNothingComingTimesOut) {
  calculator.poll_cost_ns = 20000;
  std::uint8_t byte = 0;
  EXPECT_EQ(link_receive(&byte, 1), LINK_TIMEOUT);
  EXPECT_GE(seconds(calculator), 33 * SECONDS_PER_TICK);
}

TEST_F(LinkDriver, WaitActivityEndsWhenTheCalculatorStartsAPacket) {
  calculator.raw = true;
  simulated_send(calculator, {0x85}, 5'000'000'000);  // long after a time-out would strike
  calculator.poll_cost_ns = 20000;
  ASSERT_EQ(link_wait_activity(), LINK_OK);
  EXPECT_GE(seconds(calculator), 5.0);
  std::uint8_t byte = 0;
  ASSERT_EQ(link_receive(&byte, 1), LINK_OK);
  EXPECT_EQ(byte, 0x85);
}

TEST_F(LinkDriver, EscDuringTheWatchAbortsAndEveryKeyIsSwallowed) {
  calculator.poll_cost_ns = 20000;
  type_key(0.5, 'a');
  type_key(0.6, 0x0D);
  type_key(1.0, LINK_KEY_ESC);
  type_key(9.0, 'z');  // after the transfer: stays for the editor
  link_watch_keys();
  EXPECT_EQ(link_wait_activity(), LINK_ABORTED);
  EXPECT_GE(seconds(calculator), 1.0);
  EXPECT_LT(seconds(calculator), 1.1);
  EXPECT_EQ(keyboard.taken, 3);
  EXPECT_TRUE(link_abort_requested());

  // The abort flag also stops the next block before its first byte.
  calculator.raw = true;
  const std::uint8_t byte = 0x11;
  EXPECT_EQ(link_send(&byte, 1), LINK_ABORTED);
  EXPECT_TRUE(calculator.received.empty());

  link_unwatch_keys();
  EXPECT_FALSE(link_abort_requested());
  EXPECT_EQ(keyboard.keys.size(), 1u);
}

TEST_F(LinkDriver, EscEndsATimedWaitToo) {
  calculator.poll_cost_ns = 20000;
  type_key(0.3, LINK_KEY_ESC);
  link_watch_keys();
  std::uint8_t byte = 0;
  EXPECT_EQ(link_receive(&byte, 1), LINK_ABORTED);
  EXPECT_LT(seconds(calculator), 0.4);
}

TEST_F(LinkDriver, KeysAreLeftAloneWithoutTheWatch) {
  calculator.poll_cost_ns = 20000;
  type_key(0.0, LINK_KEY_ESC);
  std::uint8_t byte = 0;
  EXPECT_EQ(link_receive(&byte, 1), LINK_TIMEOUT);
  EXPECT_EQ(keyboard.taken, 0);
  EXPECT_FALSE(link_abort_requested());
}

TEST_F(LinkDriver, CablePresentUnlessBothWiresReadLow) {
  EXPECT_EQ(link_cable_present(), 0);
  calculator.hold_dsr_wire = true;
  EXPECT_EQ(link_cable_present(), 0);
  calculator.hold_cts_wire = true;
  EXPECT_EQ(link_cable_present(), -1);
}

TEST_F(LinkDriver, ReleaseLinesWritesBothWiresHigh) {
  calculator.stop_after_bits = 0;
  calculator.poll_cost_ns = 20000;
  const std::uint8_t byte = 0x01;
  EXPECT_EQ(link_send(&byte, 1), LINK_TIMEOUT);
  EXPECT_EQ(calculator.control, LINK_CONTROL_PULL_DSR) << "the failed step leaves its pull";
  link_release_lines();
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);
}

TEST_F(LinkDriver, OpeningAPortThatIsNotPresent) {
  calculator.present_ports = 0b0011;  // COM1 and COM2
  const int opens = calculator.opens;
  EXPECT_EQ(link_open_port(3), -1);
  EXPECT_EQ(link_port_number(), 3);
  EXPECT_FALSE(link_port_open());
  EXPECT_EQ(calculator.opens, opens);
  EXPECT_EQ(calculator.restores, 1) << "COM2, open before, got its state back";
  EXPECT_EQ(link_open_port(0), -1);
  EXPECT_EQ(link_open_port(5), -1);
  EXPECT_TRUE(link_port_listed(1));
  EXPECT_FALSE(link_port_listed(2));
  EXPECT_FALSE(link_port_listed(4));
  EXPECT_FALSE(link_port_listed(-1));
}

TEST_F(LinkDriver, ReopeningRestoresTheEarlierPortFirst) {
  EXPECT_EQ(calculator.opens, 1);
  EXPECT_EQ(link_open_port(2), 0);
  EXPECT_EQ(calculator.restores, 1);
  EXPECT_EQ(calculator.opens, 2);
  EXPECT_EQ(calculator.control, LINK_CONTROL_OPEN);
  EXPECT_EQ(link_port_number(), 2);
  EXPECT_TRUE(link_port_open());
}

TEST_F(LinkDriver, InstallIgnoresInterruptsAndRemoveRestoresEverything) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  link_install();
  struct sigaction during {};
  sigaction(SIGINT, nullptr, &during);
  EXPECT_EQ(during.sa_handler, SIG_IGN);
  sigaction(SIGQUIT, nullptr, &during);
  EXPECT_EQ(during.sa_handler, SIG_IGN);

  link_remove();
  EXPECT_EQ(calculator.restores, 1);
  EXPECT_FALSE(link_port_open());
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);

  link_remove();  // a second way out finds nothing to do
  EXPECT_EQ(calculator.restores, 1);
}

TEST_F(LinkDriver, InstallCatchesCrashSignalsAndRemoveGivesThemBack) {
  for (int number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    struct sigaction before {}, during {}, after {};
    sigaction(number, nullptr, &before);
    link_install();
    sigaction(number, nullptr, &during);
    link_remove();
    sigaction(number, nullptr, &after);
    EXPECT_NE(during.sa_handler, before.sa_handler) << number;
    EXPECT_EQ(after.sa_handler, before.sa_handler) << number;
  }
}

// The port is restored on the way out by a crash, before the crash goes on.
int g_restore_report = -1;
void report_restore(void*) {
  const char byte = 'R';
  [[maybe_unused]] ssize_t n = write(g_restore_report, &byte, 1);
}

TEST_F(LinkDriver, ACrashRestoresTheOpenPort) {
  for (int number : {SIGSEGV, SIGABRT}) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      g_restore_report = report[1];
      // Beneath the driver's handler, the default one (not the sanitizer's):
      // the child must end by the signal itself.
      signal(SIGSEGV, SIG_DFL);
      signal(SIGABRT, SIG_DFL);
      static LinkHardware reporting;
      reporting = calculator.hardware;
      reporting.restore_port = report_restore;
      link_set_hardware(&reporting);
      link_install();
      if (link_open_port(2) != 0) _exit(3);
      raise(number);
      _exit(0);
    }
    close(report[1]);
    char got = 0;
    const ssize_t n = read(report[0], &got, 1);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(n, 1) << "signal " << number;
    EXPECT_EQ(got, 'R');
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << number << " status " << status;
    EXPECT_EQ(WTERMSIG(status), number);
  }
}

TEST_F(LinkDriver, RemoveLeavesAPortWhoseOpenFailed) {
  link_install();
  calculator.present_ports = 0;
  EXPECT_EQ(link_open_port(1), -1);
  const int restores = calculator.restores;
  link_remove();
  EXPECT_EQ(calculator.restores, restores);
}

// A wait polls back to back only briefly; then it sleeps between polls, for
// the user at the calculator and for a calculator that has gone alike.
TEST_F(LinkDriver, LongWaitsSleepBetweenPolls) {
  calculator.raw = true;
  link_watch_keys();
  type_key(3.0, LINK_KEY_ESC);
  EXPECT_EQ(link_wait_activity(), LINK_ABORTED);
  const double slept = static_cast<double>(calculator.sleeps) * LINK_POLL_SLEEP_NS / 1e9;
  EXPECT_GT(slept, 2.9) << "three seconds of waiting are almost all sleep";

  calculator.sleeps = 0;
  link_unwatch_keys();
  calculator.stop_after_bits = 0;
  const std::uint8_t byte = 0x5A;
  EXPECT_EQ(link_send(&byte, 1), LINK_TIMEOUT);
  EXPECT_GT(static_cast<double>(calculator.sleeps) * LINK_POLL_SLEEP_NS / 1e9,
            31 * SECONDS_PER_TICK);
}

TEST_F(LinkDriver, AnsweringCalculatorIsNeverSleptOn) {
  calculator.raw = true;
  simulated_send(calculator, {0x42, 0x99, 0x00, 0xFF});
  Bytes got(4);
  ASSERT_EQ(link_receive(got.data(), got.size()), LINK_OK);
  EXPECT_EQ(got, (Bytes{0x42, 0x99, 0x00, 0xFF}));
  EXPECT_EQ(calculator.sleeps, 0);
}

}  // namespace
