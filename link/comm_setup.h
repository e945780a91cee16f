// Choosing the COM port of the link: the configured comm-port text ("Com2")
// names the port to open at start-up and after the Communication Setup
// dialog's OK. The dialog itself lives with the user interface; these are the
// parts it and start-up share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Size of the configured text: 4 characters and a terminating zero.
inline constexpr std::size_t COMM_PORT_TEXT_SIZE = 5;

// "Com1" to "Com4", then the empty entry that ends the table; entry i names
// COM port i + 1.
inline constexpr const char* COMM_PORT_NAMES[] = {"Com1", "Com2", "Com3", "Com4", ""};

// The index of the first entry that the text equals, ignoring case; -1 when
// none does (an empty text, "Com5").
int comm_port_index(const char* text);

// Opens the port the configured text names (link_open_port with index + 1)
// and returns true. Returns false, opening nothing, when the text names no
// port: the caller shows "No Comm Port selected", and a port opened earlier
// stays in use. A port that fails to open shows nothing now; the next Send
// reports it.
bool select_comm_port(const char* configured_text);

// The list of the Communication Setup dialog's combo box: the names of the
// ports that link_port_listed finds, in table order.
std::vector<std::string> comm_port_list();

// What the dialog's OK stores: the combo box's text, cut to 4 characters,
// into the configured text.
void store_comm_port(const char* combo_text, char configured[COMM_PORT_TEXT_SIZE]);
