// The ports file, "ports" in the configuration directory
// (~/.config/vornak/ports): lines "Com2 = /dev/ttyUSB0" or
// "Lpt1 = |lp -d office -o raw" that name the device or command behind a
// port. '#' starts a comment line.
//
// Its commands run with the user's rights, so the file is used only when
// nobody else can change it; every use of a port asks ports_file_distrust()
// first and says its text.
#pragma once

#include <string>
#include <string_view>

#include "environment/xdg_directories.h"
#include "platform/io/printer_port.h"
#include "platform/io/serial_line.h"

// The file's path; empty when the variables name no configuration directory.
std::string ports_file_path(const XdgVariables& variables = process_xdg_variables());

// The file's text (at most 64 KiB), or empty when it cannot be read or
// cannot be trusted (below).
std::string read_ports_file(const XdgVariables& variables = process_xdg_variables());

// Why the ports file is not used, naming the file (or its directory) and its
// mode: when either is writable by anyone but the user, or is owned by
// someone other than the user or root. Empty when it may be used, or when
// there is no such file.
std::string ports_file_distrust(const XdgVariables& variables = process_xdg_variables());

// Applies the "Com1 = /dev/ttyUSB0" lines of a ports file's text (keys in any
// case). Lines starting with '#', lines of other ports (the printers'),
// empty values and command values ('|...') are skipped.
void serial_apply_ports_file(std::string_view text, SerialPortTable& table);
// Applies the "Lpt1 = ..." lines. A value starting with '|' is a command.
// Other lines (such as the serial ports') and lines starting with '#' are
// skipped.
void printer_apply_ports_file(std::string_view text, PrinterPortTable& table);

// The defaults, overridden by the ports file that the environment names; read
// afresh on every call, so an edited file counts from the next use on.
SerialPortTable serial_load_ports(const XdgVariables& variables = process_xdg_variables());
PrinterPortTable printer_load_ports(const XdgVariables& variables = process_xdg_variables());
