#include <gtest/gtest.h>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/windows.h"
#include "tests/app/print_ui/print_fixture.h"

namespace {

using PrinterSetupDialog = PrintTest;

struct Margins {
  int left, right, top, bottom;
};

Margins stored_margins() {
  const Configuration& c = configuration();
  return {c.left_margin, c.right_margin, c.top_margin, c.bottom_margin};
}

void restore_default_printer_settings() {
  const Configuration defaults = default_configuration();
  Configuration& c = configuration();
  std::memcpy(c.printer_port, defaults.printer_port, sizeof c.printer_port);
  c.left_margin = defaults.left_margin;
  c.right_margin = defaults.right_margin;
  c.top_margin = defaults.top_margin;
  c.bottom_margin = defaults.bottom_margin;
  c.printer_type = defaults.printer_type;
}

// Selects the margins as the lists show them: 74 down to 1, and 60 down to 1.
void choose_margins(Window dialog, Margins m) {
  select_list_item(dialog, ID_LEFTMARGIN, 74 - m.left);
  select_list_item(dialog, ID_RIGHTMARGIN, 74 - m.right);
  select_list_item(dialog, ID_TOPMARGIN, 60 - m.top);
  select_list_item(dialog, ID_BOTTOMMARGIN, 60 - m.bottom);
}

Margins chosen_margins(Window dialog) {
  return {74 - selected_list_item(dialog, ID_LEFTMARGIN),
          74 - selected_list_item(dialog, ID_RIGHTMARGIN),
          60 - selected_list_item(dialog, ID_TOPMARGIN),
          60 - selected_list_item(dialog, ID_BOTTOMMARGIN)};
}

bool operator==(Margins a, Margins b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& out, Margins m) {
  return out << m.left << "/" << m.right << "/" << m.top << "/" << m.bottom;
}

TEST_F(PrinterSetupDialog, OpensWithTheDefaultSettings) {
  start();
  std::string screen;
  std::string port, laser, epson;
  Margins shown{};
  std::vector<std::string> port_list, left_ends, top_ends;
  script({[&](Window dialog) {
    screen = screen_text();
    port = control_text(dialog, ID_PRINTERPORT);
    shown = chosen_margins(dialog);
    laser = radio_button_set(dialog, ID_LASER) ? "on" : "off";
    epson = radio_button_set(dialog, ID_EPSON) ? "on" : "off";
    for (int i = 0; i < 4; ++i) port_list.push_back(list_item_text(dialog, ID_PRINTERPORT, i));
    left_ends = {list_item_text(dialog, ID_RIGHTMARGIN, 0),
                 list_item_text(dialog, ID_RIGHTMARGIN, 73)};
    top_ends = {list_item_text(dialog, ID_BOTTOMMARGIN, 0),
                list_item_text(dialog, ID_BOTTOMMARGIN, 59)};
    headless_post_key(VK_ESC);
  }});
  command(ID_PRINTSETUP);

  EXPECT_NE(screen.find("Printer Setup"), std::string::npos) << screen;
  EXPECT_EQ(port, "Lpt1");
  EXPECT_EQ(shown, (Margins{6, 70, 3, 55}));
  EXPECT_EQ(laser, "off");
  EXPECT_EQ(epson, "on");
  EXPECT_EQ(port_list, (std::vector<std::string>{"Lpt1", "Lpt2", "Lpt3", ""}));
  EXPECT_EQ(left_ends, (std::vector<std::string>{" 74", "  1"}));
  EXPECT_EQ(top_ends, (std::vector<std::string>{" 60", "  1"}));
  // What the user sees: the field and each spin button's "%3d" entry.
  for (const char* text : {"Port:   Lpt1", "Left:        6", "Right:      70", "Top:         3",
                           "Bottom:     55", "( ) Laser", "(*) Epson", "OK", "Cancel", "Help"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
}

TEST_F(PrinterSetupDialog, MarginPairsAreCheckedWhenConfirmed) {
  struct Case {
    Margins chosen;
    const char* refusal;  // nullptr: accepted
  };
  const Case cases[] = {
      {{6, 27, 3, 55}, nullptr},
      {{6, 26, 3, 55}, "Right Margin must exceed Left Margin by at least 21"},
      {{30, 30, 3, 55}, "Left Margin exceeds Right Margin"},
      {{30, 10, 3, 55}, "Left Margin exceeds Right Margin"},
      {{6, 70, 10, 10}, "Top Margin exceeds Bottom Margin"},
      {{6, 70, 10, 11}, nullptr},
      {{1, 74, 1, 60}, nullptr},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.chosen);
    restore_default_printer_settings();
    std::string box;
    Margins kept{};
    bool still_open = false;
    script({[&](Window dialog) {
              choose_margins(dialog, c.chosen);
              headless_post_key(VK_ENTER);  // the focus is on the port field: OK
            },
            look_then(&box, {VK_ENTER}),
            [&](Window dialog) {
              still_open = true;
              kept = chosen_margins(dialog);
              headless_post_key(VK_ESC);
            }});
    command(ID_PRINTSETUP);
    if (c.refusal == nullptr) {
      EXPECT_EQ(stored_margins(), c.chosen);
      EXPECT_EQ(box, "") << "no message box";
    } else {
      EXPECT_NE(box.find(c.refusal), std::string::npos) << box;
      EXPECT_NE(box.find("Error"), std::string::npos) << box;
      EXPECT_TRUE(still_open);
      EXPECT_EQ(kept, c.chosen) << "the user's choices stay in place";
      // A refused left and right pair stores nothing; a refused top and bottom
      // pair comes after left and right were stored (here unchanged).
      EXPECT_EQ(stored_margins(), (Margins{6, 70, 3, 55}));
    }
  }
}

TEST_F(PrinterSetupDialog, CancelChangesNothing) {
  start();
  script({[&](Window dialog) {
    set_control_text(dialog, ID_PRINTERPORT, "Lpt3");
    choose_margins(dialog, {10, 40, 5, 20});
    push_radio_button(dialog, ID_LASER);
    headless_post_key(VK_ESC);
  }});
  command(ID_PRINTSETUP);
  EXPECT_STREQ(configuration().printer_port, "Lpt1");
  EXPECT_EQ(stored_margins(), (Margins{6, 70, 3, 55}));
  EXPECT_EQ(configuration().printer_type, 0);
  EXPECT_EQ(printer_driver().printer_type, PRINTER_EPSON);
}

TEST_F(PrinterSetupDialog, ARefusedPairKeepsWhatWasStoredBeforeIt) {
  start();
  std::string box;
  script({[&](Window dialog) {
            set_control_text(dialog, ID_PRINTERPORT, "Lpt2");
            push_radio_button(dialog, ID_LASER);
            choose_margins(dialog, {10, 40, 12, 12});
            headless_post_key(VK_ENTER);
          },
          look_then(&box, {VK_ENTER}), look_then(nullptr, {VK_ESC})});
  command(ID_PRINTSETUP);
  EXPECT_NE(box.find("Top Margin exceeds Bottom Margin"), std::string::npos) << box;
  // The port, the printer type and the left and right pair had taken effect.
  EXPECT_STREQ(configuration().printer_port, "Lpt2");
  EXPECT_EQ(configuration().printer_type, 1);
  EXPECT_EQ(printer_driver().printer_type, PRINTER_LASER);
  EXPECT_EQ(stored_margins(), (Margins{10, 40, 3, 55}));
}

TEST_F(PrinterSetupDialog, KeysChangeTheSettingsAndAPortOutsideTheListIsKept) {
  write_file("NOTES.TXT", "some notes\n");
  start({"NOTES.TXT"});
  std::string epson_again, after_typing;
  script({[&](Window) {
            headless_post_text("Com1");  // typed over the selected field text
            headless_post_key('l', MOD_ALT);
            headless_post_key(VK_UP);
            headless_post_key(VK_UP);  // up goes to larger numbers: 8
            headless_post_key('b', MOD_ALT);
            headless_post_key(VK_DOWN);  // 54
            headless_post_key('s', MOD_ALT);
            headless_post_key('e', MOD_ALT);  // the dialog's, not the Edit menu's
          },
          [&](Window) {
            epson_again = screen_text();
            headless_post_key('s', MOD_ALT);
          },
          [&](Window) {
            after_typing = screen_text();
            headless_post_key(VK_ENTER);
          }});
  command(ID_PRINTSETUP);
  EXPECT_NE(epson_again.find("( ) Laser"), std::string::npos) << epson_again;
  EXPECT_NE(epson_again.find("(*) Epson"), std::string::npos) << epson_again;
  EXPECT_NE(after_typing.find("Port:   Com1"), std::string::npos) << after_typing;
  EXPECT_NE(after_typing.find("(*) Laser"), std::string::npos) << after_typing;
  EXPECT_NE(after_typing.find("( ) Epson"), std::string::npos) << after_typing;
  EXPECT_STREQ(configuration().printer_port, "Com1");
  EXPECT_EQ(stored_margins(), (Margins{8, 70, 3, 54}));
  EXPECT_EQ(configuration().printer_type, 1);
  EXPECT_EQ(printer_driver().printer_type, PRINTER_LASER);

  std::string box;
  script({look_then(&box, {VK_ENTER})});
  print(window_titled("NOTES.TXT"));
  EXPECT_NE(box.find("No printer selected"), std::string::npos) << box;
  EXPECT_FALSE(port_written(0));
}

TEST_F(PrinterSetupDialog, MarginsOutsideTheListsSelectTheNearestEnd) {
  struct Case {
    Margins configured;
    Margins shown;
  };
  const Case cases[] = {
      {{0, 300, -2, 99}, {1, 74, 1, 60}},
      {{-32768, 75, 61, 0}, {1, 74, 60, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.configured);
    Configuration record = default_configuration();
    record.left_margin = static_cast<std::int16_t>(c.configured.left);
    record.right_margin = static_cast<std::int16_t>(c.configured.right);
    record.top_margin = static_cast<std::int16_t>(c.configured.top);
    record.bottom_margin = static_cast<std::int16_t>(c.configured.bottom);
    const auto image = encode_configuration(record);
    std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
    reset_configuration_state();
    start();
    ASSERT_EQ(configuration().left_margin, c.configured.left) << "the file was loaded";
    Margins shown{};
    std::string screen;
    script({[&](Window dialog) {
      shown = chosen_margins(dialog);
      screen = screen_text();
      headless_post_key(VK_ESC);
    }});
    command(ID_PRINTSETUP);
    EXPECT_EQ(shown, c.shown) << screen;
    finish_editor();
    started = false;
  }
}

}  // namespace
