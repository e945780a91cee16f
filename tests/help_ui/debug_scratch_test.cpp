/*
 * Dumps the screen while F1 help waits and again after Esc; compares nothing.
 */
#include "help_fixture.h"
namespace {
TEST_F(HelpTest, DebugFrames) {
  start_with_help();
  command(ID_NEW);
  command(ID_MODE);
  help_script({[](Window) { std::printf("%s", screen_text().c_str()); headless_post_key(VK_ESC); }});
  key(VK_F1);
  std::printf("%s", screen_text().c_str());
}
}
