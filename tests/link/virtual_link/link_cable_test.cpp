// The packets through the cable library's virtual link against a simulated
// calculator in a child process on the link's other end. The virtual link is
// one per machine: the whole binary holds its lock (a CTest resource lock
// and a lock file, for runs in other checkouts at the same time).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "link/link_driver.h"
#include "link/link_receive.h"
#include "link/testing/images.h"
#include "link/testing/receive_cases.h"
#include "link/testing/virtual/virtual_calculator.h"
#include "platform/io/monotonic_clock.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr int CABLE_PORT = 4;  // Com4 = virtual:1

// The session's outcome as the child saw it, sent back over a pipe.
void write_outcome(int fd, bool ran, const CalculatorSession& s) {
  Bytes out = {static_cast<std::uint8_t>(ran), static_cast<std::uint8_t>(s.done),
               static_cast<std::uint8_t>(s.errors_asked), static_cast<std::uint8_t>(s.skipped.size()),
               static_cast<std::uint8_t>(s.taken.size())};
  for (const SentVariable& v : s.taken) {
    out.push_back(v.type);
    out.push_back(static_cast<std::uint8_t>(v.name.size()));
    out.insert(out.end(), v.name.begin(), v.name.end());
    append_le16(out, v.data.size());
    out.insert(out.end(), v.data.begin(), v.data.end());
  }
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

struct Outcome {
  bool ran = false;
  bool done = false;
  int errors_asked = 0;
  int skipped = 0;
  std::vector<SentVariable> taken;
};

Outcome read_outcome(int fd) {
  Bytes in;
  std::uint8_t buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) in.insert(in.end(), buffer, buffer + n);
  Outcome o;
  if (in.size() < 5) return o;
  o.ran = in[0];
  o.done = in[1];
  o.errors_asked = in[2];
  o.skipped = in[3];
  std::size_t at = 5;
  for (int i = 0; i < in[4] && at + 2 <= in.size(); ++i) {
    SentVariable v;
    v.type = in[at];
    const std::size_t name_length = in[at + 1];
    v.name.assign(in.begin() + static_cast<long>(at + 2), in.begin() + static_cast<long>(at + 2 + name_length));
    at += 2 + name_length;
    const std::size_t length = in[at] | (in[at + 1] << 8);
    v.data.assign(in.begin() + static_cast<long>(at + 2), in.begin() + static_cast<long>(at + 2 + length));
    at += 2 + length;
    o.taken.push_back(v);
  }
  return o;
}

std::uint64_t g_escape_at = UINT64_MAX;
bool escape_when_due(void*, int* key) {
  if (monotonic_nanoseconds() < g_escape_at) return false;
  *key = LINK_KEY_ESC;
  return true;
}

// Another holder of the virtual link (here: this process, on another
// descriptor) is waited for within the limit, then named in the refusal.
TEST(VirtualLinkLock, AHeldLinkIsWaitedForWithinTheLimitThenRefusedWithItsHolder) {
  const VirtualLinkLock first;
  if (!first.held()) GTEST_SKIP() << first.refusal();
  const VirtualLinkLock second(std::chrono::milliseconds(300));
  EXPECT_FALSE(second.held());
  // A lock file another user made read-only to us names no process.
  const std::string holder = ::access("/tmp/vornak-virtual-link.lock", W_OK) == 0
                                 ? "process " + std::to_string(::getpid())
                                 : "another process";
  EXPECT_EQ(second.refusal(),
            "the virtual link is held by " + holder + " and was not let go within 300 ms");
}

class VirtualLink : public testing::Test {
 protected:
  void SetUp() override {
    if (!lock.held()) GTEST_SKIP() << lock.refusal();
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir / "vornak");
    std::ofstream(dir / "vornak" / "ports") << "Com4 = virtual:1\n";
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_xdg = old;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    link_set_hardware(nullptr);
    g_escape_at = UINT64_MAX;
    link_set_key_poller({nullptr, escape_when_due});
  }

  void TearDown() override {
    link_set_key_poller({});
    link_unwatch_keys();
    link_set_hardware(nullptr);  // lets the cable go
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    if (old_xdg.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", old_xdg.c_str(), 1);
    }
  }

  // The calculator in a child process. For an upload it sends first, so it
  // starts only once our end is open (go()); otherwise it opens and then
  // tells us it is there.
  void start_calculator(CalculatorSession session, bool upload) {
    int go[2], ready[2], outcome[2], release[2];
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(outcome), 0);
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      ::close(ready[0]);
      ::close(outcome[0]);
      ::close(release[1]);
      char byte = 0;
      if (upload && ::read(go[0], &byte, 1) != 1) ::_exit(2);
      VirtualCalculator calculator;
      if (!calculator.open(2)) ::_exit(3);
      if (!upload && ::write(ready[1], "r", 1) != 1) ::_exit(4);
      const bool ran = calculator.run(session, upload, 2500);
      write_outcome(outcome[1], ran, session);
      ::close(outcome[1]);
      // Bytes sent just before an end closes can be lost to the other end:
      // the link stays open until the test is done with it.
      while (::read(release[0], &byte, 1) > 0) {
      }
      calculator.close();
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(ready[1]);
    ::close(outcome[1]);
    ::close(release[0]);
    release_fd = release[1];
    go_fd = go[1];
    ready_fd = ready[0];
    outcome_fd = outcome[0];
  }

  void go() {
    ASSERT_EQ(::write(go_fd, "g", 1), 1);
    ::close(go_fd);
  }

  void wait_ready() {
    char byte = 0;
    ASSERT_EQ(::read(ready_fd, &byte, 1), 1) << "the calculator did not open its end";
    ::close(ready_fd);
  }

  Outcome finish() {
    Outcome o = read_outcome(outcome_fd);
    ::close(outcome_fd);
    ::close(release_fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    child = -1;
    return o;
  }

  VirtualLinkLock lock;
  ScratchDirectory scratch{"vornak-virtual"};
  std::filesystem::path dir = scratch.path();
  std::string old_xdg;
  pid_t child = -1;
  int go_fd = -1, ready_fd = -1, outcome_fd = -1, release_fd = -1;
};

class VirtualLinkReceive : public VirtualLink, public testing::WithParamInterface<ReceiveCase> {};

TEST_P(VirtualLinkReceive, TakesWhatFitsAndSkipsTheRest) {
  const ReceiveCase& c = GetParam();
  CalculatorSession session = upload_session(c);
  start_calculator(session, true);
  ASSERT_EQ(link_open_port(CABLE_PORT), 0) << link_open_problem();
  EXPECT_TRUE(link_port_is_cable());
  go();
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), c.result);
  expect_received(c, received);
  const Outcome outcome = finish();
  EXPECT_EQ(outcome.skipped, static_cast<int>(c.skipped.size()));
  EXPECT_EQ(outcome.errors_asked, c.errors_asked);
  EXPECT_EQ(outcome.done, c.result == LINK_OK);
}

INSTANTIATE_TEST_SUITE_P(Cases, VirtualLinkReceive, testing::ValuesIn(receive_cases()));

TEST_F(VirtualLink, TimeOutInTheMiddleOfAPacket) {
  CalculatorSession session;
  session.upload.variables = {program_variable("AB", {'X'})};
  session.upload.cut_first_packet = 3;
  start_calculator(session, true);
  ASSERT_EQ(link_open_port(CABLE_PORT), 0) << link_open_problem();
  go();
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_TIMEOUT);
}

TEST_F(VirtualLink, EscWhileWaitingForTheCalculator) {
  start_calculator(CalculatorSession{}, false);
  wait_ready();
  ASSERT_EQ(link_open_port(CABLE_PORT), 0) << link_open_problem();
  g_escape_at = monotonic_nanoseconds() + 200'000'000;
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_ABORTED);
}

TEST_F(VirtualLink, SendsAGroupTheCalculatorTakes) {
  start_calculator(CalculatorSession{}, false);
  wait_ready();
  ASSERT_EQ(link_open_port(CABLE_PORT), 0) << link_open_problem();
  const Bytes image = image_of({{0x12, "ONE", {0x02, 0x00, 0x00, 'A'}},
                                {0x00, "x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
  EXPECT_EQ(ti_send_image(image.data(), image.size()), LINK_OK);
  const Outcome outcome = finish();
  ASSERT_EQ(outcome.taken.size(), 2u);
  EXPECT_EQ(outcome.taken[0].name, "ONE");
  EXPECT_EQ(outcome.taken[0].data, (Bytes{0x02, 0x00, 0x00, 'A'}));
  EXPECT_EQ(outcome.taken[1].type, 0x00);
  EXPECT_EQ(outcome.taken[1].data.size(), 10u);
}

TEST_F(VirtualLink, ScreenCapture) {
  CalculatorSession session;
  for (std::size_t i = 0; i < session.upload.screen.size(); ++i)
    session.upload.screen[i] = static_cast<std::uint8_t>(i * 3);
  start_calculator(session, false);
  wait_ready();
  ASSERT_EQ(link_open_port(CABLE_PORT), 0) << link_open_problem();
  std::uint8_t picture[TI_SCREEN_BYTES] = {};
  bool checksum_ok = false;
  ASSERT_EQ(ti_capture_screen(picture, &checksum_ok), LINK_OK);
  EXPECT_TRUE(checksum_ok);
  EXPECT_EQ(Bytes(picture, picture + TI_SCREEN_BYTES), session.upload.screen);
}

TEST_F(VirtualLink, PortsFileNamesTheCable) {
  EXPECT_EQ(link_port_label(CABLE_PORT), "virtual link, port 1");
}

}  // namespace
