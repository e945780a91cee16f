// The progress box: its bar follows the percentage, and Cancel ends the work.
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"

namespace {

class ProgressBoxTest : public DialogTest {};

int filled_cells(int row) {
  int n = 0;
  for (int col = 0; col < screen_cols(); ++col) {
    if (screen_cells()[static_cast<std::size_t>(row * screen_cols() + col)].code == 0xDB) ++n;
  }
  return n;
}

TEST_F(ProgressBoxTest, BarFollowsThePercentage) {
  Window box = slider_box(20, "PROG.85P", "Printing");
  ASSERT_TRUE(window_exists(box));
  const int text_row = row_of("Printing");
  ASSERT_GE(text_row, 0);
  EXPECT_NE(screen_row_text(window_rect(box).top).find("PROG.85P"), std::string::npos);
  const int bar_row = text_row + 2;
  EXPECT_EQ(filled_cells(bar_row), 0);
  EXPECT_NE(screen_row_text(bar_row).find("░░░░░░░░░░░░░░░░░░░░"), std::string::npos);
  EXPECT_NE(screen_row_text(bar_row + 2).find(" Cancel "), std::string::npos);
  const std::pair<int, int> steps[] = {{5, 1}, {50, 10}, {99, 19}, {100, 20}, {150, 20}};
  for (auto [percent, cells] : steps) {
    EXPECT_TRUE(slider_update(box, percent));
    EXPECT_EQ(filled_cells(bar_row), cells) << percent << "%";
  }
  slider_close(box);
  kit_run_until_idle();
  EXPECT_FALSE(window_exists(box));
  EXPECT_FALSE(on_screen("Printing"));
}

TEST_F(ProgressBoxTest, CancelStopsTheNextUpdate) {
  const std::pair<int, int> ways[] = {{VK_ENTER, 0}, {VK_ESC, 0}, {' ', 0}};
  for (auto [k, modifiers] : ways) {
    Window box = slider_box(20, "NOTES.TXT", "Printing");
    EXPECT_TRUE(slider_update(box, 10));
    headless_post_key(k, modifiers);
    EXPECT_FALSE(slider_update(box, 20)) << k;
    EXPECT_FALSE(window_exists(box));
    EXPECT_FALSE(slider_update(box, 30));
    slider_close(box);  // closing a closed box is harmless
  }
}

TEST_F(ProgressBoxTest, ClickOnCancelStops) {
  Window box = slider_box(20, "X", "Printing");
  const int row = row_of(" Cancel ");
  const int col = col_of(row, " Cancel ");
  headless_post_mouse(MouseAction::Press, {col + 2, row});
  headless_post_mouse(MouseAction::Release, {col + 2, row});
  EXPECT_FALSE(slider_update(box, 50));
}

TEST_F(ProgressBoxTest, OtherKeysDoNotReachOtherWindows) {
  Window box = slider_box(20, "X", "Printing");
  headless_post_key('x');
  headless_post_key(VK_F10);
  EXPECT_TRUE(slider_update(box, 50));
  EXPECT_TRUE(window_exists(box));
  slider_close(box);
}

}  // namespace
