#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/commands.h"
#include "editor_fixture.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"

namespace {

using Options = EditorTest;

TEST_F(Options, AStartAfterASaveSetsTheWindowFieldsAgainAndNoTexture) {
  Configuration saved = default_configuration();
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
  key(VK_ESC);
  key(VK_ESC);
  EXPECT_EQ(in_focus(), program_windows()[0]);
}

}  // namespace
