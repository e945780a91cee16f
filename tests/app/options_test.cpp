#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/support/screen_expectation.h"

namespace {

using Options = EditorTest;

TEST_F(Options, AStartAfterASaveSetsTheWindowFieldsAgainAndNoTexture) {
  Configuration saved = default_configuration();
  // These fields are set against what a start imposes: the three window fields must come back as 1
  // and the texture as 0, while the tab width and insert setting keep the file's values.
  saved.border = saved.title_bar = saved.status_bar = 0;
  saved.textured_desktop = 1;
  saved.tab_width = 6;
  saved.insert_setting = 0;
  auto image = encode_configuration(saved);
  std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  start();
  const Configuration& c = configuration();
  EXPECT_EQ(c.border, 1);
  EXPECT_EQ(c.title_bar, 1);
  EXPECT_EQ(c.status_bar, 1);
  EXPECT_EQ(c.textured_desktop, 0);
  EXPECT_EQ(c.tab_width, 6);
  EXPECT_STREQ(menu_item_text(main_menu_bar(), ID_TABS), "~Tabs (6)");
  EXPECT_FALSE(menu_item_checked(main_menu_bar(), ID_INSERT)) << "insert setting 0 from the file";
}

TEST_F(Options, ATabWidthChosenInTheSubmenuShowsInTheOptionsMenuAtOnce) {
  start();
  command(ID_NEW);
  key('O', MOD_ALT);
  key('T');
  key('8');
  EXPECT_NE(screen_text().find("Tabs (8)"), std::string::npos) << screen_text();
  EXPECT_EQ(configuration().tab_width, 8);
  // The submenu and the Options menu are still open after the choice, so it takes two Esc to
  // return the focus to the program window.
  key(VK_ESC);
  key(VK_ESC);
  EXPECT_EQ(in_focus(), program_windows()[0]);
}

// The setting lives in the 16-bit field at offset 37, reserved in earlier
// files with the value 80: the layout stays, and an old file keeps it on.
TEST_F(Options, TheSystemClipboardSettingTravelsInTheReservedFieldAt37) {
  Configuration saved = default_configuration();
  saved.system_clipboard = 0;
  auto image = encode_configuration(saved);
  ASSERT_EQ(image[37], 0);
  std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  start();
  EXPECT_FALSE(menu_item_checked(main_menu_bar(), ID_SYSCLIPBOARD));
  EXPECT_FALSE(kit_hooks().system_clipboard);
  key('O', MOD_ALT);
  key('C');
  EXPECT_TRUE(kit_hooks().system_clipboard);
  command(ID_SAVEOPTIONS);
  const std::string written = read_file("config/VORNAK.cfg");
  ASSERT_EQ(written.size(), std::size_t{CONFIGURATION_SIZE});
  EXPECT_EQ(static_cast<unsigned char>(written[37]), 80);
  EXPECT_EQ(static_cast<unsigned char>(written[38]), 0);
  EXPECT_EQ(default_configuration().system_clipboard, 80);
}

// Save Opts says on the status line that it is done; a file that cannot be
// written is named in an error box with the reason, and nothing says saved.
TEST_F(Options, SaveOptsSaysOptionsSavedOrWhyNot) {
  start();
  command(ID_SAVEOPTIONS);
  EXPECT_TRUE(screen_shows({66, screen_rows() - 1}, "Options saved |")) << screen_text();
  EXPECT_EQ(read_file("config/VORNAK.cfg").size(), std::size_t{CONFIGURATION_SIZE});

  write_file("blocked", "");  // a file where the directory should be
  set_configuration_path((dir / "blocked" / "VORNAK.cfg").string());
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  command(ID_SAVEOPTIONS);
  EXPECT_NE(shown.find("Options not saved:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("VORNAK.cfg"), std::string::npos) << shown;
  EXPECT_EQ(screen_text().find("Options saved"), std::string::npos) << screen_text();
}

}  // namespace
