#include "link/link_ports.h"

#include "environment/ports_file.h"
#include "environment/xdg_directories.h"
#include "platform/ascii_case.h"
#include "platform/io/serial_line.h"

namespace {

struct CableName {
  const char* name;
  LinkCableModel model;
  const char* label;
};

// One row serves both parsing and labelling, so a new cable needs its name and label only here.
constexpr CableName CABLE_NAMES[] = {
    {"silverlink", LinkCableModel::SilverLink, "SilverLink USB"},
    {"virtual", LinkCableModel::Virtual, "virtual link"},
    {"graylink", LinkCableModel::GrayLink, "GrayLink serial"},
    {"parallel", LinkCableModel::Parallel, "parallel link"},
};

// A ports-file value that names a cable of the library ("silverlink",
// "SilverLink:2", "virtual:1", "graylink", "parallel:1"); nothing for a
// device path or anything else.
std::optional<LinkCableSpec> link_parse_cable(std::string_view value) {
  const std::size_t colon = value.find(':');
  // Without a colon, find gives npos and this takes the whole value.
  const std::string_view name = value.substr(0, colon);
  int number = 1;
  if (colon != std::string_view::npos) {
    const std::string_view digits = value.substr(colon + 1);
    // Exactly one digit from 1 to 4: "silverlink:2" gives 2, while "silverlink:" and
    // "silverlink:12" are no cable and end up as device paths.
    if (digits.size() != 1 || digits[0] < '1' || digits[0] > '4') return std::nullopt;
    number = digits[0] - '0';
  }
  for (const CableName& cable : CABLE_NAMES) {
    if (equal_ignoring_case(name, cable.name)) return LinkCableSpec{cable.model, number};
  }
  return std::nullopt;
}

}  // namespace

LinkPortTarget link_port_target(int port) {
  LinkPortTarget target;
  if (port < 1 || port > SERIAL_PORT_COUNT) return target;
  const SerialPortTable table = serial_load_ports();
  target.device = table.devices[static_cast<std::size_t>(port - 1)];
  target.cable = link_parse_cable(target.device);
  if (target.cable) target.device.clear();
  return target;
}

std::string link_cable_label(const LinkCableSpec& spec) {
  for (const CableName& cable : CABLE_NAMES) {
    if (cable.model != spec.model) continue;
    // The virtual link shows its number even when it is 1; the others only from 2 on.
    if (spec.model == LinkCableModel::Virtual) {
      return std::string(cable.label) + ", port " + std::to_string(spec.number);
    }
    return spec.number == 1 ? cable.label : std::string(cable.label) + " #" + std::to_string(spec.number);
  }
  return "cable";
}

std::string link_port_label(int port) {
  const LinkPortTarget target = link_port_target(port);
  if (target.cable) return link_cable_label(*target.cable);
  return target.device;
}

std::string link_ports_file_shown() {
  return path_shown_from_home(ports_file_path());
}
