#include "print/port_sink.h"

#include <array>
#include <memory>
#include <optional>

#include "environment/ports_file.h"

namespace {

struct SinkPorts {
  std::optional<PrinterPortTable> fixed_table;
  std::array<PrinterPort, PRINTER_PORT_COUNT> ports;
  std::array<bool, PRINTER_PORT_COUNT> in_job{};

  // A copy would close the same open jobs a second time.
  SinkPorts() = default;
  SinkPorts(const SinkPorts&) = delete;
  SinkPorts& operator=(const SinkPorts&) = delete;
  // A job still open when the sink goes (the end of the run) is handed on.
  ~SinkPorts() {
    for (int port = 0; port < PRINTER_PORT_COUNT; ++port) {
      if (in_job[port]) printer_port_close(ports[port]);
    }
  }
};

bool valid(int port) {
  return port >= 0 && port < PRINTER_PORT_COUNT;
}

PrinterPort& port_in_job(SinkPorts& sink, int port) {
  if (!sink.in_job[port]) {
    sink.ports[port] =
        printer_port(sink.fixed_table ? *sink.fixed_table : printer_load_ports(), port);
    sink.in_job[port] = true;
  }
  return sink.ports[port];
}

PrinterSink make_sink(std::shared_ptr<SinkPorts> ports) {
  PrinterSink sink;
  sink.send = [ports](int port, std::uint8_t byte) {
    if (!valid(port)) return PORT_STATUS_OFF_LINE;
    return printer_port_send(port_in_job(*ports, port), byte);
  };
  sink.status = [ports](int port) {
    if (!valid(port)) return PORT_STATUS_OFF_LINE;
    return printer_port_status(port_in_job(*ports, port));
  };
  sink.open = [ports](int port) {
    // The job counts as begun even when the open fails, so the caller must still close the port.
    return valid(port) && printer_port_open(port_in_job(*ports, port));
  };
  sink.close = [ports](int port) {
    if (!valid(port) || !ports->in_job[port]) return PORT_STATUS_READY;
    // Cleared before closing, so that whatever the close returns, the next use looks the port up
    // again and the destructor does not close it twice.
    ports->in_job[port] = false;
    return printer_port_close(ports->ports[port]);
  };
  return sink;
}

}  // namespace

PrinterSink printer_port_sink() {
  return make_sink(std::make_shared<SinkPorts>());
}

PrinterSink printer_port_sink(const PrinterPortTable& table) {
  auto ports = std::make_shared<SinkPorts>();
  ports->fixed_table = table;
  return make_sink(ports);
}
