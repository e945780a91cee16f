/*
 * Matches port names, ignoring case, against COMM_PORT_NAMES, whose empty entry ends each walk.
 * Indexes count from 0 here, but link_open_port takes a number from 1, so the first name opens
 * port 1.
 */
#include "link/comm_setup.h"

#include "link/link_driver.h"
#include "platform/ascii_case.h"

int comm_port_index(const char* text) {
  if (text == nullptr) return -1;
  for (int i = 0; COMM_PORT_NAMES[i][0] != 0; ++i) {
    if (equal_ignoring_case(text, COMM_PORT_NAMES[i])) return i;
  }
  return -1;
}

bool select_comm_port(const char* configured_text) {
  const int index = comm_port_index(configured_text);
  if (index < 0) return false;
  link_open_port(index + 1);
  return true;
}

std::vector<std::string> comm_port_list() {
  std::vector<std::string> names;
  for (int i = 0; COMM_PORT_NAMES[i][0] != 0; ++i) {
    if (link_port_listed(i)) names.emplace_back(COMM_PORT_NAMES[i]);
  }
  return names;
}

// Longer text is cut to leave room for the terminating zero; null stores an empty string.
void store_comm_port(const char* combo_text, char configured[COMM_PORT_TEXT_SIZE]) {
  std::size_t length = 0;
  if (combo_text != nullptr) {
    while (length < COMM_PORT_TEXT_SIZE - 1 && combo_text[length] != 0) {
      configured[length] = combo_text[length];
      ++length;
    }
  }
  configured[length] = 0;
}
