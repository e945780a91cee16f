#include "print/printer_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::string_view printer_port_setting(const char (&field)[PRINTER_PORT_SETTING_LENGTH + 1]) {
  std::size_t length = 0;
  while (length < PRINTER_PORT_SETTING_LENGTH && field[length] != 0) ++length;
  // The view points into the field itself, so it must not outlive the settings or be kept across a
  // change to them.
  return std::string_view(field, length);
}

int printer_port_number(std::string_view setting) {
  if (setting.empty()) return -1;
  for (int port = 0; port < PRINTER_PORT_NAMES; ++port) {
    if (setting == PRINTER_PORT_LIST[port]) return port;
  }
  return -1;
}

namespace {

// An entry of a margin list: the number formatted "%3d".
std::string margin_entry_text(int margin) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", margin);
  return text;
}

}  // namespace

std::vector<std::string> margin_list(int list_top) {
  std::vector<std::string> entries;
  for (int margin = list_top; margin >= 1; --margin) entries.push_back(margin_entry_text(margin));
  return entries;
}

int margin_list_index(int margin, int list_top) {
  // In the list of 74, margin 70 is index 4 and margin 1 index 73; a stored 500 gives index 0 and
  // a stored 0 index 73.
  return std::clamp(list_top - margin, 0, list_top - 1);
}

int margin_of_index(int index, int list_top) {
  return list_top - std::clamp(index, 0, list_top - 1);
}

int margin_within_list(int margin, int list_top) {
  return margin_of_index(margin_list_index(margin, list_top), list_top);
}

PrinterSetupChoices printer_setup_choices(const PrinterSettings& settings) {
  PrinterSetupChoices choices;
  choices.port_text = std::string(printer_port_setting(settings.printer_port));
  choices.left_index = margin_list_index(settings.left_margin, HORIZONTAL_MARGIN_LIST_TOP);
  choices.right_index = margin_list_index(settings.right_margin, HORIZONTAL_MARGIN_LIST_TOP);
  choices.top_index = margin_list_index(settings.top_margin, VERTICAL_MARGIN_LIST_TOP);
  choices.bottom_index = margin_list_index(settings.bottom_margin, VERTICAL_MARGIN_LIST_TOP);
  choices.laser = settings.printer_type == PRINTER_LASER;
  return choices;
}

const char* printer_check_horizontal_margins(int left, int right) {
  if (right >= left + SMALLEST_MARGIN_GAP) return nullptr;
  // With left 6, right 27 passes, 26 is too close, and 6 or less gets the exceeds message,
  // equality included.
  return right <= left ? MSG_LEFT_EXCEEDS_RIGHT : MSG_MARGINS_TOO_CLOSE;
}

const char* printer_check_vertical_margins(int top, int bottom) {
  // Equal margins are refused too.
  return bottom > top ? nullptr : MSG_TOP_EXCEEDS_BOTTOM;
}

const char* printer_setup_confirm(const PrinterSetupChoices& choices, PrinterSettings& settings,
                                  PrinterDriver& driver) {
  // Clearing all five bytes removes the old text and leaves a zero at the end, as at most four are
  // copied: Lpt1: is stored as Lpt1.
  std::memset(settings.printer_port, 0, sizeof settings.printer_port);
  const std::size_t port_length =
      std::min<std::size_t>(choices.port_text.size(), PRINTER_PORT_SETTING_LENGTH);
  std::memcpy(settings.printer_port, choices.port_text.data(), port_length);

  settings.printer_type = choices.laser ? PRINTER_LASER : PRINTER_EPSON;
  driver.printer_type = settings.printer_type;

  const int left = margin_of_index(choices.left_index, HORIZONTAL_MARGIN_LIST_TOP);
  const int right = margin_of_index(choices.right_index, HORIZONTAL_MARGIN_LIST_TOP);
  const int top = margin_of_index(choices.top_index, VERTICAL_MARGIN_LIST_TOP);
  const int bottom = margin_of_index(choices.bottom_index, VERTICAL_MARGIN_LIST_TOP);

  if (const char* refused = printer_check_horizontal_margins(left, right)) return refused;
  settings.left_margin = static_cast<std::int16_t>(left);
  settings.right_margin = static_cast<std::int16_t>(right);

  if (const char* refused = printer_check_vertical_margins(top, bottom)) return refused;
  settings.top_margin = static_cast<std::int16_t>(top);
  settings.bottom_margin = static_cast<std::int16_t>(bottom);
  return nullptr;
}
