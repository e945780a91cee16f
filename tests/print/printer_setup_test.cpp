#include "print/printer_setup.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct MarginPair {
  int first;
  int second;
  const char* message;  // nullptr: accepted
};

TEST(PrinterSetup, HorizontalMarginChecks) {
  const MarginPair cases[] = {
      {6, 27, nullptr},
      {6, 26, MSG_MARGINS_TOO_CLOSE},
      {6, 7, MSG_MARGINS_TOO_CLOSE},
      {30, 30, MSG_LEFT_EXCEEDS_RIGHT},
      {30, 10, MSG_LEFT_EXCEEDS_RIGHT},
      {1, 74, nullptr},
  };
  for (const MarginPair& c : cases) {
    EXPECT_EQ(printer_check_horizontal_margins(c.first, c.second), c.message)
        << c.first << " " << c.second;
  }
}

TEST(PrinterSetup, VerticalMarginChecks) {
  const MarginPair cases[] = {
      {10, 10, MSG_TOP_EXCEEDS_BOTTOM}, {10, 11, nullptr}, {20, 5, MSG_TOP_EXCEEDS_BOTTOM}};
  for (const MarginPair& c : cases) {
    EXPECT_EQ(printer_check_vertical_margins(c.first, c.second), c.message);
  }
}

TEST(PrinterSetup, DefaultsOpenWithTheirEntriesSelected) {
  const PrinterSettings defaults;
  const PrinterSetupChoices choices = printer_setup_choices(defaults);
  EXPECT_EQ(choices.port_text, "Lpt1");
  EXPECT_FALSE(choices.laser);
  const std::vector<std::string> horizontal = margin_list(HORIZONTAL_MARGIN_LIST_TOP);
  const std::vector<std::string> vertical = margin_list(VERTICAL_MARGIN_LIST_TOP);
  EXPECT_EQ(horizontal[choices.left_index], "  6");
  EXPECT_EQ(horizontal[choices.right_index], " 70");
  EXPECT_EQ(vertical[choices.top_index], "  3");
  EXPECT_EQ(vertical[choices.bottom_index], " 55");
}

TEST(PrinterSetup, MarginListsRunDownToOne) {
  const std::vector<std::string> horizontal = margin_list(74);
  ASSERT_EQ(horizontal.size(), 74u);
  EXPECT_EQ(horizontal.front(), " 74");
  EXPECT_EQ(horizontal.back(), "  1");
  EXPECT_EQ(margin_list(60).size(), 60u);
}

TEST(PrinterSetup, StoredMarginsOutsideTheListsSelectItsEnds) {
  struct Case {
    int margin;
    int list_top;
    int index;
  };
  const Case cases[] = {{74, 74, 0},  {1, 74, 73},      {75, 74, 0}, {32767, 74, 0}, {0, 74, 73},
                        {-5, 74, 73}, {-32768, 74, 73}, {61, 60, 0}, {0, 60, 59},    {55, 60, 5}};
  for (const Case& c : cases) {
    const int index = margin_list_index(c.margin, c.list_top);
    EXPECT_EQ(index, c.index) << c.margin;
    EXPECT_GE(index, 0);
    EXPECT_LT(index, c.list_top);
  }
  EXPECT_EQ(margin_within_list(0, 74), 1);
  EXPECT_EQ(margin_within_list(99, 60), 60);
  EXPECT_EQ(margin_of_index(-1, 60), 60);
  EXPECT_EQ(margin_of_index(600, 60), 1);
}

PrinterSetupChoices choose(const std::string& port, int left, int right, int top, int bottom,
                           bool laser) {
  PrinterSetupChoices choices;
  choices.port_text = port;
  choices.left_index = 74 - left;
  choices.right_index = 74 - right;
  choices.top_index = 60 - top;
  choices.bottom_index = 60 - bottom;
  choices.laser = laser;
  return choices;
}

TEST(PrinterSetup, ConfirmStoresEverySetting) {
  PrinterSettings settings;
  PrinterDriver driver;
  EXPECT_EQ(printer_setup_confirm(choose("Lpt2", 10, 40, 5, 50, true), settings, driver), nullptr);
  EXPECT_STREQ(settings.printer_port, "Lpt2");
  EXPECT_EQ(settings.left_margin, 10);
  EXPECT_EQ(settings.right_margin, 40);
  EXPECT_EQ(settings.top_margin, 5);
  EXPECT_EQ(settings.bottom_margin, 50);
  EXPECT_EQ(settings.printer_type, PRINTER_LASER);
  EXPECT_EQ(driver.printer_type, PRINTER_LASER);
}

TEST(PrinterSetup, PortTextIsStoredAsTypedUpToFourCharacters) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{"Com1", "Com1"}, {"", ""}, {"Lpt12", "Lpt1"}, {"LPT1", "LPT1"}};
  for (const Case& c : cases) {
    PrinterSettings settings;
    PrinterDriver driver;
    printer_setup_confirm(choose(c.typed, 6, 70, 3, 55, false), settings, driver);
    EXPECT_STREQ(settings.printer_port, c.stored);
  }
}

TEST(PrinterSetup, RefusedPairKeepsWhatWasStoredBeforeIt) {
  PrinterSettings settings;
  PrinterDriver driver;
  // Left and right refused: port and type are already taken, no margin is.
  EXPECT_EQ(printer_setup_confirm(choose("Lpt3", 30, 30, 10, 20, true), settings, driver),
            MSG_LEFT_EXCEEDS_RIGHT);
  EXPECT_STREQ(settings.printer_port, "Lpt3");
  EXPECT_EQ(settings.printer_type, PRINTER_LASER);
  EXPECT_EQ(driver.printer_type, PRINTER_LASER);
  EXPECT_EQ(settings.left_margin, 6);
  EXPECT_EQ(settings.top_margin, 3);

  // Top and bottom refused: left and right are already stored.
  EXPECT_EQ(printer_setup_confirm(choose("Lpt3", 8, 60, 10, 10, false), settings, driver),
            MSG_TOP_EXCEEDS_BOTTOM);
  EXPECT_EQ(settings.left_margin, 8);
  EXPECT_EQ(settings.right_margin, 60);
  EXPECT_EQ(settings.top_margin, 3);
  EXPECT_EQ(settings.bottom_margin, 55);
  EXPECT_EQ(driver.printer_type, PRINTER_EPSON);
}

TEST(PrinterSetup, PortSettingIsFoundOnlyExactly) {
  struct Case {
    const char* setting;
    int port;
  };
  const Case cases[] = {{"Lpt1", 0}, {"Lpt2", 1},  {"Lpt3", 2},  {"LPT1", -1}, {"lpt1", -1},
                        {"", -1},    {"Com1", -1}, {"Lpt4", -1}, {"Lpt", -1}};
  for (const Case& c : cases) EXPECT_EQ(printer_port_number(c.setting), c.port) << c.setting;

  // A configuration file may fill the field without a terminating zero.
  char unterminated[5];
  std::memcpy(unterminated, "Lpt2X", 5);
  EXPECT_EQ(printer_port_setting(unterminated), "Lpt2");
}

}  // namespace
