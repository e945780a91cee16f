#include "platform/io/serial_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "link/link_driver.h"
#include "platform/io/monotonic_clock.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(SerialPorts, DefaultDevices) {
  const SerialPortTable table = serial_default_ports();
  EXPECT_EQ(table.devices[0], "/dev/ttyS0");
  EXPECT_EQ(table.devices[3], "/dev/ttyS3");
}

// A scratch configuration directory with a ports file.
struct ScratchConfig {
  ScratchConfig() { mkdir((root + "/vornak").c_str(), 0700); }
  void write_ports(const std::string& text) const { std::ofstream(root + "/vornak/ports") << text; }
  ScratchDirectory scratch{"vornak-link"};
  std::string root = scratch.path().string();
};

// A pseudo-terminal: a tty that opens but has no modem lines.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slave = ptsname(master);
  }
  ~Pty() { close(master); }
  int master = -1;
  std::string slave;
};

TEST(SerialLines, OnlyADeviceAnsweringModemQueriesCounts) {
  ScratchConfig config;
  const std::string plain = config.root + "/vornak/plain";
  std::ofstream(plain) << "x";
  Pty pty;
  ASSERT_GE(pty.master, 0);
  EXPECT_FALSE(serial_line_probe(pty.slave));
  EXPECT_FALSE(serial_line_probe(plain));
  EXPECT_FALSE(serial_line_probe("/dev/null"));
  EXPECT_FALSE(serial_line_probe(config.root + "/missing"));
}

TEST(SerialLines, AFailedOpenWritesNothing) {
  Pty pty;
  const int fd = open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(fd, &before), 0);
  SerialLine line;
  EXPECT_FALSE(serial_line_open(pty.slave, line));
  EXPECT_EQ(line.fd, -1);
  termios after{};
  ASSERT_EQ(tcgetattr(fd, &after), 0);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  close(fd);

  EXPECT_FALSE(serial_line_set_outputs(line, true, true));
  EXPECT_EQ(serial_line_inputs(line), -1);
  serial_line_restore(line);  // closed: nothing to do
}

// The driver on the real serial ports, named through the ports file.
TEST(SerialHardware, PortsFileDecidesWhatIsListedAndOpened) {
  ScratchConfig config;
  Pty pty;
  config.write_ports("Com1 = " + pty.slave + "\nCom2 = " + config.root + "/missing\n" +
                     "Com3 = /dev/null\nCom4 = " + config.root + "/missing\n");
  const char* saved = getenv("XDG_CONFIG_HOME");
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", config.root.c_str(), 1);

  link_set_hardware(nullptr);
  for (int index = 0; index < LINK_PORT_COUNT; ++index) EXPECT_FALSE(link_port_listed(index));
  EXPECT_EQ(link_open_port(1), -1);
  EXPECT_EQ(link_port_number(), 1);
  EXPECT_FALSE(link_port_open());
  EXPECT_EQ(link_cable_present(), -1) << "no open port reads as no cable";

  if (saved) {
    setenv("XDG_CONFIG_HOME", saved_value.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(MonotonicClock, TicksAndCounts) {
  EXPECT_EQ(ticks_of_nanoseconds(0), 0u);
  EXPECT_EQ(ticks_of_nanoseconds(54'945'055), 1u);  // 1/18.2 s, rounded up
  EXPECT_EQ(ticks_of_nanoseconds(54'945'054), 0u);
  EXPECT_EQ(ticks_of_nanoseconds(1'813'186'814), 33u);
  EXPECT_EQ(ticks_of_nanoseconds(10'000'000'000), 182u);
  EXPECT_EQ(ticks_of_nanoseconds(3'600'000'000'000'000'000ull), 65'520'000'000ull);
  EXPECT_EQ(counts_of_nanoseconds(1'000'000'000), 1'193'182u);
  EXPECT_EQ(counts_of_nanoseconds(16'762), 20u);
  EXPECT_EQ(nanoseconds_of_counts(20), 16'762u);
  EXPECT_EQ(nanoseconds_of_counts(1'193'182), 1'000'000'000u);

  const std::uint64_t first = monotonic_ticks();
  const std::uint64_t counts = monotonic_counts();
  monotonic_busy_wait(LINK_BLOCK_PAUSE_COUNTS);
  EXPECT_GE(monotonic_counts() - counts, LINK_BLOCK_PAUSE_COUNTS);
  EXPECT_GE(monotonic_ticks(), first);
}

}  // namespace
