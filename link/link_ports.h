// What stands behind COM1 to COM4: a serial device driven through its modem
// lines (the black link, also on a USB-serial adapter), or a cable that the
// TI link-cable library drives (SilverLink USB, its virtual link). The ports
// file names them: "Com2 = /dev/ttyUSB0", "Com3 = silverlink",
// "Com3 = silverlink:2", "Com4 = virtual:1".
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class LinkCableModel { SilverLink, Virtual, GrayLink, Parallel };

struct LinkCableSpec {
  LinkCableModel model = LinkCableModel::SilverLink;
  int number = 1;  // the library's port 1 to 4: which cable of the kind
};

struct LinkPortTarget {
  std::string device;                  // a serial device, when cable is empty
  std::optional<LinkCableSpec> cable;  // a cable of the library
};

// The target of COM port 1 to 4, from the ports file (or /dev/ttyS0..3).
LinkPortTarget link_port_target(int port);

// "SilverLink USB", "SilverLink USB #2", "virtual link, port 1".
std::string link_cable_label(const LinkCableSpec& spec);

// The device or cable a port names, for messages: "/dev/ttyS1", "SilverLink USB".
std::string link_port_label(int port);

// The ports file's path with the home directory written as ~.
std::string link_ports_file_shown();
