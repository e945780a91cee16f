// The printer settings (port, margins, printer type): their lists, the values
// the Printer Setup dialog starts from, and the checks made when it is
// confirmed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/printer_driver.h"

// The port list, ended by an empty entry; a position is the port number.
inline constexpr const char* PRINTER_PORT_LIST[] = {"Lpt1", "Lpt2", "Lpt3", ""};
inline constexpr int PRINTER_PORT_NAMES = 3;
inline constexpr int PRINTER_PORT_SETTING_LENGTH = 4;

// The left and right margin lists hold 74 down to 1, the top and bottom lists
// 60 down to 1.
inline constexpr int HORIZONTAL_MARGIN_LIST_TOP = 74;
inline constexpr int VERTICAL_MARGIN_LIST_TOP = 60;
inline constexpr int SMALLEST_MARGIN_GAP = 21;  // right must exceed left by this much

inline constexpr char PRINTER_SETUP_ERROR_TITLE[] = "Error";
inline constexpr char PRINTER_SETUP_ERROR_BUTTON[] = "   OK   ";
inline constexpr char MSG_LEFT_EXCEEDS_RIGHT[] = "Left Margin exceeds Right Margin";
inline constexpr char MSG_MARGINS_TOO_CLOSE[] =
    "Right Margin must exceed Left Margin by at least 21";
inline constexpr char MSG_TOP_EXCEEDS_BOTTOM[] = "Top Margin exceeds Bottom Margin";

// The printer fields of the configuration record.
struct PrinterSettings {
  char printer_port[PRINTER_PORT_SETTING_LENGTH + 1] = "Lpt1";
  std::int16_t left_margin = 6;
  std::int16_t right_margin = 70;
  std::int16_t top_margin = 3;
  std::int16_t bottom_margin = 55;
  std::int16_t printer_type = PRINTER_EPSON;
};

// What the dialog's controls hold: the combo box's text, the index selected
// in each margin spin button, and whether La~ser is on.
struct PrinterSetupChoices {
  std::string port_text;
  int left_index = 0;
  int right_index = 0;
  int top_index = 0;
  int bottom_index = 0;
  bool laser = false;
};

// The port setting as text: up to its first zero byte, at most 4 characters
// (a configuration file may leave the field unterminated).
std::string_view printer_port_setting(const char (&field)[PRINTER_PORT_SETTING_LENGTH + 1]);
// Position of the setting in the port list, compared exactly ("LPT1" is not
// there); -1 when absent or empty.
int printer_port_number(std::string_view setting);

// The entries of a list from list_top down to 1.
std::vector<std::string> margin_list(int list_top);
// The list index that shows a stored margin; a margin outside the list (from a
// configuration file) selects the nearest end, never beyond the list.
int margin_list_index(int margin, int list_top);
// The margin that a selected index stands for (an index outside the list
// counts as its nearest end).
int margin_of_index(int index, int list_top);
// A stored margin brought into its list, as the dialog would show it.
int margin_within_list(int margin, int list_top);

// The dialog's starting state for the settings.
PrinterSetupChoices printer_setup_choices(const PrinterSettings& settings);

// nullptr when the pair is accepted, else the message to show.
const char* printer_check_horizontal_margins(int left, int right);
const char* printer_check_vertical_margins(int top, int bottom);

// Confirms the dialog, in order: the port text (at most 4 characters), the
// printer type (also into the driver's copy), left and right, then top and
// bottom. Returns nullptr when the dialog may close; otherwise the message for
// an "Error" box, and the dialog stays open with what was stored before the
// refused pair kept.
const char* printer_setup_confirm(const PrinterSetupChoices& choices, PrinterSettings& settings,
                                  PrinterDriver& driver);
