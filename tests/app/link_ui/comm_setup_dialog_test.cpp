// Options, Comm Setup: the Communication Setup dialog and the choice of the
// COM port, through the whole editor with a simulated calculator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "link/link_driver.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/link_ui/send_fixture.h"

namespace {

using CommSetup = SendFixture;

struct DialogSeen {
  std::string field;
  std::vector<std::string> list;
  std::string screen;
  std::string dropped_screen;
};

// Replaces the combo box's text as a user does: to the end, rub out, type.
void retype_field(const char* text) {
  headless_post_key(VK_END);
  for (int i = 0; i < 10; ++i) headless_post_key(VK_BACKSPACE);
  headless_post_text(text);
}

void record_dialog(Window dialog, DialogSeen* seen) {
  seen->field = control_text(dialog, ID_COMMPORT);
  const int count = send_message(control_window(dialog, ID_COMMPORT, COMBOBOX), MSG_LIST_COUNT);
  for (int i = 0; i < count; ++i) seen->list.push_back(list_item_text(dialog, ID_COMMPORT, i));
  seen->screen = screen_text();
}

TEST_F(CommSetup, LooksRightAndOffersOnlyTheListedPorts) {
  calculator.present_ports = 0x01;  // the machine has COM1 alone
  start_recording();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(link_port_number(), 2);
  EXPECT_FALSE(link_port_open());

  DialogSeen seen;
  script({[&](Window dialog) {
            record_dialog(dialog, &seen);
            headless_post_key(VK_DOWN);  // drop the list down
          },
          [&](Window) {
            seen.dropped_screen = screen_text();
            headless_post_key(VK_ESC);       // the list closes
            headless_post_key('O', MOD_ALT);  // OK
          },
          [&](Window box) {
            boxes.push_back(shown_box(box));
            headless_post_key(VK_ENTER);
          }});
  command(ID_SENDSETUP);

  EXPECT_EQ(seen.field, "Com2") << "the configured text, though the port is absent";
  EXPECT_EQ(seen.list, std::vector<std::string>{"Com1"});
  // The choice lasts for the run unless the options are saved: the box says so.
  for (const char* part : {"Communication Setup", "Port:", "OK", "Cancel", "Help",
                           "Options, Save Opts keeps the port for the next start."}) {
    EXPECT_NE(seen.screen.find(part), std::string::npos) << part << "\n" << seen.screen;
  }
  EXPECT_NE(seen.dropped_screen.find("Com1"), std::string::npos) << seen.dropped_screen;
  // Below the field each port says what stands behind it.
  EXPECT_NE(seen.screen.find("no-such-serial3: not found"), std::string::npos)
      << seen.screen;

  EXPECT_TRUE(boxes.empty()) << "a port that fails to open shows nothing now";
  EXPECT_STREQ(configuration().comm_port, "Com2");
  EXPECT_EQ(link_port_number(), 2) << "OK reselects the port";
  EXPECT_FALSE(link_port_open());
  EXPECT_EQ(screen_text().find("Communication Setup"), std::string::npos);
}

struct ChoiceCase {
  const char* label;
  const char* typed;
  const char* stored;     // the configured text afterwards
  int port;               // the driver's port number afterwards
  bool selected_nothing;  // "No Comm Port selected" shown over the dialog
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.label; }

class CommSetupChoice : public SendFixture, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(CommSetupChoice, OkStoresTheTextAndReselects) {
  const ChoiceCase& c = GetParam();
  start_recording();
  ASSERT_TRUE(link_port_open());
  ASSERT_EQ(link_port_number(), 2);
  std::string field_before_ok;
  script({[&](Window) { retype_field(c.typed); },
          [&](Window dialog) {
            field_before_ok = control_text(dialog, ID_COMMPORT);
            headless_post_key('O', MOD_ALT);
          },
          [&](Window box) {
            boxes.push_back(shown_box(box));
            headless_post_key(VK_ENTER);
          }});
  command(ID_SENDSETUP);
  EXPECT_EQ(field_before_ok, c.typed);
  EXPECT_STREQ(configuration().comm_port, c.stored);
  EXPECT_EQ(link_port_number(), c.port);
  EXPECT_TRUE(link_port_open());
  if (c.selected_nothing) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (Shown{"Error", "No Comm Port selected"}));
    EXPECT_EQ(boxes[0].window_class, ERRORBOX);
  } else {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(calculator.opened_port, c.port);
  }
  EXPECT_EQ(screen_text().find("Communication Setup"), std::string::npos) << "the dialog ended";
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CommSetupChoice,
    testing::Values(ChoiceCase{"LowerCaseCutToFour", "com3xyz", "com3", 3, false},
                    ChoiceCase{"Com1", "Com1", "Com1", 1, false},
                    ChoiceCase{"UpperCase", "COM4", "COM4", 4, false},
                    // The port opened before stays in use.
                    ChoiceCase{"NoSuchPort", "Com9", "Com9", 2, true},
                    ChoiceCase{"Empty", "", "", 2, true}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.label); });

TEST_F(CommSetup, CancelChangesNothing) {
  start_recording();
  const int opens = calculator.opens;
  script({[](Window) { retype_field("Com1"); },
          [](Window) { headless_post_key('C', MOD_ALT); }});
  command(ID_SENDSETUP);
  EXPECT_STREQ(configuration().comm_port, "Com2");
  EXPECT_EQ(link_port_number(), 2);
  EXPECT_TRUE(link_port_open());
  EXPECT_EQ(calculator.opens, opens) << "no port was opened again";
  EXPECT_EQ(screen_text().find("Communication Setup"), std::string::npos);
}

TEST_F(CommSetup, ChoosingFromTheListFillsTheField) {
  start_recording();
  std::string field;
  script({[](Window) {
            retype_field("x");
            headless_post_key(VK_DOWN);  // the list opens on Com1
            headless_post_key(VK_DOWN);
            headless_post_key(VK_DOWN);
            headless_post_key(VK_ENTER);  // Com3 into the field
          },
          [&](Window dialog) {
            field = control_text(dialog, ID_COMMPORT);
            headless_post_key('O', MOD_ALT);
          }});
  command(ID_SENDSETUP);
  EXPECT_EQ(field, "Com3");
  EXPECT_STREQ(configuration().comm_port, "Com3");
  EXPECT_EQ(link_port_number(), 3);
  EXPECT_TRUE(link_port_open());
}

class ConfiguredPortText : public SendFixture, public testing::WithParamInterface<const char*> {};

TEST_P(ConfiguredPortText, SelectsCom2AtStartUp) {
  configure_port(GetParam());
  start_recording();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(link_port_number(), 2);
  EXPECT_TRUE(link_port_open());
  EXPECT_EQ(calculator.opened_port, 2);
}

INSTANTIATE_TEST_SUITE_P(AnyCase, ConfiguredPortText,
                         testing::Values("com2", "COM2", "cOm2", "Com2"));

}  // namespace
