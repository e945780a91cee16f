// The printer service over the machine's printer ports (devices or spooler
// commands, as the ports file names them).
#pragma once

#include "platform/io/printer_port.h"
#include "print/printer_driver.h"

// Reads the ports file afresh at the start of every job, so an edited file
// counts from the next print on.
PrinterSink printer_port_sink();
// Always the given ports.
PrinterSink printer_port_sink(const PrinterPortTable& table);
