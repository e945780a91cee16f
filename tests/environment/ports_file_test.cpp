#include "environment/ports_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

XdgVariables config_home(const char* config, const char* home = nullptr) {
  return {config, nullptr, nullptr, home};
}

// The file lies in the configuration directory, by the same rules as
// VORNAK.cfg: a relative XDG_CONFIG_HOME is ignored.
TEST(PortsFile, LiesInTheConfigurationDirectory) {
  EXPECT_EQ(ports_file_path(config_home("/x/config", "/home/u")), "/x/config/vornak/ports");
  EXPECT_EQ(ports_file_path(config_home(nullptr, "/home/u")), "/home/u/.config/vornak/ports");
  EXPECT_EQ(ports_file_path(config_home("", "/home/u")), "/home/u/.config/vornak/ports");
  EXPECT_EQ(ports_file_path(config_home("relative", "/home/u")), "/home/u/.config/vornak/ports");
  EXPECT_EQ(ports_file_path(config_home(nullptr, nullptr)), "");
  EXPECT_EQ(ports_file_path(config_home(nullptr, "")), "");
}

TEST(PortsFile, SerialLines) {
  SerialPortTable table = serial_default_ports();
  serial_apply_ports_file(
      "# serial ports\n"
      "Com2 = /dev/ttyUSB0\r\n"
      "  com4=/dev/ttyACM1  \n"
      "#Com1 = /dev/commented\n"
      "Lpt1 = |lp -d office\n"
      "Com3 = |not a device\n"
      "Com5 = /dev/none\n"
      "Com1 =\n"
      "garbage line\n"
      "COM1 = /dev/serial/by-id/usb-link",
      table);
  EXPECT_EQ(table.devices[0], "/dev/serial/by-id/usb-link");
  EXPECT_EQ(table.devices[1], "/dev/ttyUSB0");
  EXPECT_EQ(table.devices[2], "/dev/ttyS2");
  EXPECT_EQ(table.devices[3], "/dev/ttyACM1");
}

TEST(PortsFile, PrinterLines) {
  PrinterPortTable table;
  table.ports[0].device = "/dev/usb/lp0";
  table.ports[1].device = "/dev/lp1";
  table.ports[2].device = "/dev/lp2";
  printer_apply_ports_file(
      "# printers\n"
      "Com2 = /dev/ttyUSB0\n"
      "  LPT2 =  |lp -d office -o raw  \r\n"
      "Lpt3=/tmp/capture.prn\n"
      "Lpt1 =\n"
      "Lpt1 = |\n"
      "Lpt4 = /dev/lp9\n"
      "no equals sign\n"
      "lpt3 = /tmp/later.prn",
      table);
  EXPECT_EQ(table.ports[0].device, "/dev/usb/lp0");  // empty values leave the default
  EXPECT_EQ(table.ports[0].command, "");
  EXPECT_EQ(table.ports[1].command, "lp -d office -o raw");
  EXPECT_EQ(table.ports[1].device, "");
  EXPECT_EQ(table.ports[2].device, "/tmp/later.prn");

  printer_apply_ports_file("Lpt2 = /dev/usb/lp1", table);  // a device replaces a command
  EXPECT_EQ(table.ports[1].device, "/dev/usb/lp1");
  EXPECT_EQ(table.ports[1].command, "");
}

TEST(PortsFile, LoadedOverTheDefaults) {
  ScratchDirectory scratch{"vornak-ports"};
  fs::create_directories(scratch.path() / "vornak");
  std::ofstream(scratch.path() / "vornak" / "ports") << "Com3 = /dev/ttyUSB7\nLpt2 = |lp\n";
  const XdgVariables variables = config_home(scratch.path().c_str(), "/nonexistent");
  const SerialPortTable serial = serial_load_ports(variables);
  EXPECT_EQ(serial.devices[2], "/dev/ttyUSB7");
  EXPECT_EQ(serial.devices[0], "/dev/ttyS0");
  EXPECT_EQ(printer_load_ports(variables).ports[1].command, "lp");
  EXPECT_EQ(serial_load_ports(config_home("/nonexistent")).devices[2], "/dev/ttyS2");
}

// A ports file that anyone but the user could change names no command or
// device: its commands would run with the user's rights.
TEST(PortsFile, AFileOthersCanChangeIsNotUsed) {
  ScratchDirectory scratch{"vornak-printer"};
  const fs::path config = scratch.path() / "config";
  const fs::path directory = config / "vornak";
  fs::create_directories(directory);
  chmod(directory.c_str(), 0700);
  const fs::path file = directory / "ports";
  std::ofstream(file) << "Lpt3 = |id > " << scratch.file("ran") << "\n";
  struct Case {
    const char* what;
    mode_t file_mode;
    mode_t directory_mode;
    uid_t owner;  // 0: the user's own
    const char* named;
    const char* mode;
  };
  const Case cases[] = {
      {"private", 0600, 0700, 0, nullptr, nullptr},
      {"readable by all", 0644, 0755, 0, nullptr, nullptr},
      {"writable by all", 0666, 0700, 0, "ports", "0666"},
      {"writable by the group", 0620, 0700, 0, "ports", "0620"},
      {"in a directory writable by all", 0600, 0777, 0, "vornak", "0777"},
      {"another user's", 0600, 0700, 12345, "ports", "0600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != 0 && geteuid() != 0) continue;  // needs root to give the file away
    chmod(file.c_str(), c.file_mode);
    chmod(directory.c_str(), c.directory_mode);
    if (chown(file.c_str(), c.owner != 0 ? c.owner : geteuid(), static_cast<gid_t>(-1)) != 0 && c.owner != 0) {
      continue;
    }
    const std::string why = ports_file_distrust(config_home(config.c_str()));
    const PrinterPortTable table = printer_load_ports(config_home(config.c_str()));
    if (c.named == nullptr) {
      EXPECT_EQ(why, "");
      EXPECT_EQ(table.ports[2].command, "id > " + scratch.file("ran"));
    } else {
      EXPECT_NE(why.find(std::string("/") + c.named + "\n"), std::string::npos) << why;
      EXPECT_NE(why.find(std::string("mode ") + c.mode), std::string::npos) << why;
      EXPECT_EQ(table.ports[2].command, "");
      EXPECT_EQ(table.ports[2].device, printer_default_ports().ports[2].device);
    }
  }
  EXPECT_FALSE(fs::exists(scratch.file("ran")));
}

}  // namespace
