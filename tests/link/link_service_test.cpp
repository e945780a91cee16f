// The link's one step before a transfer and the transfers' way out, as both
// front ends (the editor's commands and the command line) meet them.
#include "link/link_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "link/testing/link_fixture.h"
#include "tests/support/environment_variable.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// The link on a simulated calculator at COM2, with a ports file of the
// test's own (none of the machine's user).
class LinkService : public LinkFixture {
 protected:
  void write_ports(const std::string& text, fs::perms mode = fs::perms(0600)) {
    fs::create_directories(config.path() / "vornak");
    std::ofstream(ports) << text;
    fs::permissions(ports, mode);
  }

  ScratchDirectory config{"vornak-link-service"};
  EnvironmentVariable config_home{"XDG_CONFIG_HOME", config.path().c_str()};
  fs::path ports = config.path() / "vornak" / "ports";
};

TEST_F(LinkService, APortIsReadyWhenOpenWithACable) {
  EXPECT_TRUE(link_prepare_port().ready());
  EXPECT_EQ(link_prepare_port().message, "");
  EXPECT_EQ(calculator.opens, 1) << "the selected port is taken as it stands";

  const LinkPortReadiness named = link_prepare_port("com3");
  EXPECT_TRUE(named.ready()) << named.message;
  EXPECT_EQ(calculator.opened_port, 3);
  EXPECT_EQ(link_port_shown(), "Com3 (/dev/ttyS2)");
}

TEST_F(LinkService, EachFaultHasItsMessage) {
  struct Case {
    const char* what;
    const char* port_text;
    unsigned present_ports;
    bool cable;
    LinkPortFault fault;
    std::string message_start;
  };
  const Case cases[] = {
      {"a text that names no port", "Com9", 0x0F, true, LinkPortFault::NOT_SELECTED,
       "No Comm Port selected ('Com9'; the ports are Com1 to Com4)"},
      {"a port the machine lacks", "Com2", 0x01, true, LinkPortFault::NOT_OPEN,
       "No Comm Port #2 (/dev/ttyS1): not found. Set ports in " + ports.string()},
      {"the selected port, missing", nullptr, 0x01, true, LinkPortFault::NOT_OPEN, "No Comm Port #2"},
      {"no cable", nullptr, 0x0F, false, LinkPortFault::NO_CABLE,
       "No Hardware on Port #2 (/dev/ttyS1): both wires are low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    simulated_attach(calculator);
    calculator.present_ports = c.present_ports;
    calculator.hold_dsr_wire = calculator.hold_cts_wire = !c.cable;
    link_open_port(2);
    const LinkPortReadiness readiness = link_prepare_port(c.port_text);
    EXPECT_EQ(readiness.fault, c.fault);
    EXPECT_EQ(readiness.message.substr(0, c.message_start.size()), c.message_start) << readiness.message;
  }
}

// Ports set in a file others could change: every transfer is refused with
// the file's name and mode, not with a port "not found", and a port named
// now is not even opened.
TEST_F(LinkService, ADistrustedPortsFileIsSaidBeforeAnyDeviceIsTouched) {
  write_ports("Com3 = /dev/ttyUSB0\n", fs::perms(0666));
  for (const char* port_text : {static_cast<const char*>(nullptr), "Com3"}) {
    const LinkPortReadiness readiness = link_prepare_port(port_text);
    EXPECT_EQ(readiness.fault, LinkPortFault::DISTRUSTED);
    EXPECT_EQ(readiness.message,
              "The ports file\n" + ports.string() + "\nis writable by others (mode 0666):\nits ports are not used");
  }
  EXPECT_EQ(calculator.opens, 1);
  EXPECT_EQ(link_port_number(), 2);
}

// Whatever a transfer's result, the keyboard watch ends and the wires are
// released.
TEST_F(LinkService, EveryTransferLeavesThePortAtRest) {
  TiReceived received;
  std::uint8_t picture[TI_SCREEN_BYTES] = {};
  bool checksum_ok = true;
  const std::uint8_t image[] = {0};
  const struct {
    const char* what;
    std::function<int()> transfer;
  } transfers[] = {
      {"send", [&] { return link_send_image(image, sizeof image); }},
      {"receive", [&] { return link_receive_variables(received); }},
      {"capture", [&] { return link_capture_screen(picture, &checksum_ok); }},
  };
  for (const auto& t : transfers) {
    SCOPED_TRACE(t.what);
    calculator.stop_after_bits = calculator.bits + 3;
    calculator.stop_holding = true;
    type_key(static_cast<double>(calculator.now_ns) / 1e9 + 5, LINK_KEY_ESC);
    EXPECT_NE(t.transfer(), LINK_OK);
    EXPECT_FALSE(link_keys_watched());
    EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);
  }
}

}  // namespace
