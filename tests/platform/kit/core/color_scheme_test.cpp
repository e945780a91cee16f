#include <gtest/gtest.h>

#include <cstring>

#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

TEST(ColorSchemes, ProgramClassesTakeTheDialogRow) {
  std::uint8_t table[COLOR_ROWS][8];
  for (int scheme = 0; scheme < 3; ++scheme) {
    copy_color_scheme(scheme, table);
    for (int row = 20; row <= 39; ++row) {
      EXPECT_EQ(std::memcmp(table[row], table[8], 8), 0) << "scheme " << scheme << " row " << row;
    }
    EXPECT_EQ(table[12][0], 0xFF);  // TEXT takes the parent's row
  }
  copy_color_scheme(2, table);
  const std::uint8_t reverse_menubar[8] = {0, 7, 7, 0, 7, 0, 8, 8};
  EXPECT_EQ(std::memcmp(table[5], reverse_menubar, 8), 0);
  copy_color_scheme(0, table);
  const std::uint8_t colour_dummy[8] = {2, 7, 2, 7, 2, 7, 2, 7};
  EXPECT_EQ(std::memcmp(table[41], colour_dummy, 8), 0);
}

}  // namespace
