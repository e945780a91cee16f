// Expectations that read like the screen: a block of rows as text, one row
// per line ending in '|', in the manner of Neovim's UI tests.
//
//   EXPECT_TRUE(screen_shows({2, 2}, R"(
//   ╔≡═════ Doc ═════▼▲╗|
//   ║                  ║|
//   )"));
//
// With a legend, {N:text} marks cells drawn with attribute N of the legend;
// cells outside braces are not checked for their attribute. With the cursor
// marked, ^ stands for the cell the visible text cursor is on (its character
// is not checked). Lines that hold nothing (before the first row, after the
// last) are skipped; every other line must end in '|'.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/kit/basic_types.h"

// Legend key -> PC attribute (foreground | background << 4).
using AttributeLegend = std::map<int, std::uint8_t>;

struct ScreenExpectation {
  AttributeLegend legend;
  bool cursor_marked = false;
};

// The block's first row is screen row at.row, its first column at.col.
::testing::AssertionResult screen_shows(Point at, std::string_view block,
                                        const ScreenExpectation& expectation = {});

