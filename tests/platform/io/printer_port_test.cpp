#include "platform/io/printer_port.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(PrinterPorts, DefaultDevicePrefersUsb) {
  EXPECT_EQ(printer_default_device(0, [](const std::string& p) { return p == "/dev/usb/lp0"; }),
            "/dev/usb/lp0");
  EXPECT_EQ(printer_default_device(2, [](const std::string&) { return false; }), "/dev/lp2");
}

TEST(PrinterPorts, StatusRegistersInBiosLayout) {
  struct Case {
    int reported;
    bool usb;
    std::uint8_t status;
  };
  const Case cases[] = {
      {0xDF, false, 0x90},  // idle: not busy, no ack, selected, no error
      {0x5F, false, 0x10},  // busy
      {0xFF, false, 0xB0},  // paper out
      {0xD7, false, 0x98},  // error line low
      {0x9F, false, 0xD0},  // acknowledge
      {0x18, true, 0x90},   // USB: selected, no error
      {0x38, true, 0xB0},   // USB: paper empty
      {0x08, true, 0x80},   // USB: not selected
      {0x10, true, 0x98},   // USB: error
  };
  for (const Case& c : cases) {
    const std::uint8_t status =
        c.usb ? printer_status_from_usb(c.reported) : printer_status_from_parallel(c.reported);
    EXPECT_EQ(status, c.status) << std::hex << c.reported;
  }
}

TEST(PrinterPorts, FileCollectsJobsOneAfterAnother) {
  ScratchDirectory scratch{"vornak-printer"};
  PrinterPortTable table;
  table.ports[0].device = scratch.file("lpt1.prn");
  PrinterPort port = printer_port(table, 0);
  EXPECT_EQ(printer_port_status(port), PORT_STATUS_READY);  // a file has no status line
  for (char c : std::string("first")) EXPECT_EQ(printer_port_send(port, std::uint8_t(c)), 0x90);
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_READY);
  for (char c : std::string(" second")) printer_port_send(port, std::uint8_t(c));
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_READY);
  EXPECT_EQ(read_file(table.ports[0].device), "first second");
}

TEST(PrinterPorts, MissingDeviceIsOffLine) {
  PrinterPortTable table;
  table.ports[1].device = "/nonexistent-directory/lp";
  PrinterPort port = printer_port(table, 1);
  EXPECT_FALSE(printer_port_open(port));
  EXPECT_EQ(printer_port_status(port), PORT_STATUS_OFF_LINE);
  EXPECT_EQ(printer_port_send(port, 'x'), PORT_STATUS_OFF_LINE);
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_OFF_LINE);
  // Closing ends the job; the next one tries again.
  EXPECT_EQ(port.failure, 0);
}

TEST(PrinterPorts, CommandReceivesTheBytesThroughAPipe) {
  ScratchDirectory scratch{"vornak-printer"};
  PrinterPortTable table;
  table.ports[2].command = "cat > '" + scratch.file("spooled") + "'";
  PrinterPort port = printer_port(table, 2);
  std::string sent;
  for (int i = 0; i < 10000; ++i) sent += char('a' + i % 26);
  for (char c : sent) ASSERT_EQ(printer_port_send(port, std::uint8_t(c)), PORT_STATUS_READY);
  EXPECT_EQ(printer_port_status(port), PORT_STATUS_READY);
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_READY);
  EXPECT_EQ(read_file(scratch.file("spooled")), sent);
}

TEST(PrinterPorts, CommandThatFailsOrQuitsEarlyIsAnIoError) {
  PrinterPortTable table;
  table.ports[0].command = "exit 3";
  PrinterPort port = printer_port(table, 0);
  printer_port_send(port, 'x');
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_IO_ERROR);

  // The reader is gone before the bytes are written: EPIPE, never SIGPIPE.
  table.ports[0].command = "exec 0<&-; sleep 0.2";
  port = printer_port(table, 0);
  std::uint8_t status = PORT_STATUS_READY;
  for (int i = 0; i < 200000 && status == PORT_STATUS_READY; ++i)
    status = printer_port_send(port, 'y');
  EXPECT_EQ(status, PORT_STATUS_IO_ERROR);
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_IO_ERROR);
}

// The process's state letter from /proc ('R', 'S', 'Z', ...), or 0 when it
// is gone.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const std::size_t paren = line.rfind(')');
  return paren == std::string::npos || paren + 2 >= line.size() ? '?' : line[paren + 2];
}

// A command that stops taking bytes, or never ends, times out; then it is
// ended with what it started, and reaped: nothing of it is left running.
TEST(PrinterPorts, ACommandThatTimesOutIsEndedAndReaped) {
  // Each writes its own pid and its child's to PIDS.
  const std::string commands[] = {
      "sleep 600 & echo $$ $! > PIDS; wait",                   // never reads
      "sleep 600 & echo $$ $! > PIDS; cat > /dev/null; wait",  // reads, never ends
      "trap '' TERM; sleep 600 & echo $$ $! > PIDS; wait",     // and SIGTERM is ignored
  };
  for (std::string command : commands) {
    SCOPED_TRACE(command);
    ScratchDirectory scratch{"vornak-printer"};
    const std::string pids = scratch.file("pids");
    command.replace(command.find("PIDS"), 4, "'" + pids + "'");
    PrinterPortTable table;
    table.timeout_ms = 100;
    table.ports[0].command = command;
    PrinterPort port = printer_port(table, 0);
    std::uint8_t status = PORT_STATUS_READY;
    for (int i = 0; i < 1 << 17 && status == PORT_STATUS_READY; ++i)
      status = printer_port_send(port, 'z');
    EXPECT_EQ(printer_port_close(port), PORT_STATUS_TIMED_OUT);
    pid_t shell = 0, sleeper = 0;
    std::ifstream(pids) >> shell >> sleeper;
    ASSERT_GT(shell, 0);
    ASSERT_GT(sleeper, 0);
    EXPECT_EQ(process_state(shell), 0) << "reaped";
    const char sleeping = process_state(sleeper);  // init reaps it
    EXPECT_TRUE(sleeping == 0 || sleeping == 'Z') << sleeping;
  }
}

int g_wait_checks = 0;

// A named pipe nobody reads would block a plain open() for ever: the port
// waits at most its time-out, the user may stop it sooner, and once a reader
// is there the bytes go through.
TEST(PrinterPorts, ANamedPipeNobodyReadsIsWaitedForWithinTheTimeOut) {
  ScratchDirectory scratch{"vornak-printer"};
  const std::string fifo = scratch.file("lpt.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  PrinterPortTable table;
  table.timeout_ms = 150;
  table.ports[0].device = fifo;

  PrinterPort port = printer_port(table, 0);
  EXPECT_FALSE(printer_port_open(port));
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_TIMED_OUT);

  // The user stops the wait: Esc is seen at the first look.
  table.timeout_ms = 60 * 60 * 1000;
  g_wait_checks = 0;
  printer_set_wait_check([](int waited_ms) {
    if (waited_ms < 0) {
      g_wait_checks += 100;  // the wait is over
      return false;
    }
    return ++g_wait_checks >= 2;
  });
  port = printer_port(table, 0);
  EXPECT_EQ(printer_port_send(port, 'x'), PORT_STATUS_TIMED_OUT);
  EXPECT_EQ(g_wait_checks, 102);
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_TIMED_OUT);
  printer_set_wait_check(nullptr);

  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  port = printer_port(table, 0);
  for (char c : std::string("hi")) EXPECT_EQ(printer_port_send(port, std::uint8_t(c)), PORT_STATUS_READY);
  EXPECT_EQ(printer_port_close(port), PORT_STATUS_READY);
  char got[4] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 2);
  EXPECT_STREQ(got, "hi");
  close(reader);
}

}  // namespace
