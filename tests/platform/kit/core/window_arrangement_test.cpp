// Tile and Cascade over the desktop of a 25x80 screen: rows 2 to 23 between
// the menu bar and the status bar.
#include <string>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/testing/kit_testing.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/core/kit_fixture.h"
#include "tests/support/window_place.h"

namespace {

using WindowArrangement = KitTest;

struct TileCase {
  int windows;
  std::vector<Rect> places;  // in the Window menu's order
};

TEST_F(WindowArrangement, TileFillsTheDesktopColumnByColumn) {
  const std::vector<TileCase> cases = {
      {1, {{0, 2, 79, 23}}},
      {2, {{0, 2, 39, 23}, {40, 2, 79, 23}}},
      // The later column takes the window the count does not divide.
      {3, {{0, 2, 39, 23}, {40, 2, 79, 12}, {40, 13, 79, 23}}},
      {4, {{0, 2, 39, 12}, {0, 13, 39, 23}, {40, 2, 79, 12}, {40, 13, 79, 23}}},
      {5,
       {{0, 2, 25, 23}, {26, 2, 52, 12}, {26, 13, 52, 23}, {53, 2, 79, 12}, {53, 13, 79, 23}}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.windows);
    make_application();
    std::vector<Window> documents;
    for (int i = 0; i < c.windows; ++i) {
      documents.push_back(make_document(("Doc " + std::to_string(i)).c_str(), {2 * i, 3 + i}));
    }
    tile_document_windows();
    for (int i = 0; i < c.windows; ++i) EXPECT_EQ(place_of(documents[i]), place_of(c.places[i])) << i;
    EXPECT_EQ(in_focus(), documents.back());
    send_message(application_window(), MSG_CLOSE);
  }
}

TEST_F(WindowArrangement, TileLeavesIconsAndFixedWindowsAndRestoresAMaximisedOne) {
  make_application();
  Window icon = make_document("Icon", {2, 2});
  Window fixed = create_window(NORMAL, "Fixed", {10, 10}, {20, 5}, nullptr, application_window(),
                               logging_proc, HASBORDER);
  Window a = make_document("A", {4, 4});
  Window b = make_document("B", {6, 6});
  send_message(icon, MSG_MINIMIZE);
  send_message(b, MSG_MAXIMIZE);
  const Rect icon_place = window_rect(icon);
  tile_document_windows();
  EXPECT_EQ(place_of(icon), place_of(icon_place));
  EXPECT_EQ(place_of(fixed), place_of(Rect{10, 10, 29, 14}));
  // Above the row of icons.
  EXPECT_EQ(place_of(a), place_of(Rect{0, 2, 39, icon_place.top - 1}));
  EXPECT_EQ(place_of(b), place_of(Rect{40, 2, 79, icon_place.top - 1}));
  EXPECT_FALSE(window_maximized(b));
  // Its tiled place is the one Restore goes back to after the next maximise.
  send_message(b, MSG_MAXIMIZE);
  send_message(b, MSG_RESTORE_SIZE);
  EXPECT_EQ(place_of(b), place_of(Rect{40, 2, 79, icon_place.top - 1}));
}

TEST_F(WindowArrangement, CascadeStepsFromTheCornerWithTheFrontWindowOnTop) {
  make_application();
  Window a = make_document("A", {30, 12});
  Window b = make_document("B", {2, 2});
  Window c = make_document("C", {10, 8});
  send_message(b, MSG_SETFOCUS, 1);
  cascade_document_windows();
  kit_run_until_idle();
  // B, in front, goes last: every title line shows, B's whole frame.
  EXPECT_EQ(place_of(a), place_of(Rect{0, 2, 75, 21}));
  EXPECT_EQ(place_of(c), place_of(Rect{2, 3, 77, 22}));
  EXPECT_EQ(place_of(b), place_of(Rect{4, 4, 79, 23}));
  EXPECT_EQ(in_focus(), b);
  EXPECT_NE(row(2).find(" A "), std::string::npos) << row(2);
  EXPECT_NE(row(3).find(" C "), std::string::npos) << row(3);
  EXPECT_NE(row(4).find(" B "), std::string::npos) << row(4);
}

}  // namespace
