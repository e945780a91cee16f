// The Window menu's Tile, Cascade and Maximize/Restore, the maximised state
// the options remember, and a file alone on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/support/screen_expectation.h"
#include "tests/support/window_place.h"

namespace {

using WindowCommands = EditorTest;

bool maximised_remembered() { return (configuration().editor_flags & EDITOR_FLAG_MAXIMISED) != 0; }

TEST_F(WindowCommands, TileCascadeAndMaximizeRestoreFromTheWindowMenuAndTheirKeys) {
  write_file("A.TXT", "a\n");
  write_file("B.TXT", "b\n");
  start({"A.TXT", "B.TXT"});
  const std::vector<Window> windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  key('W', MOD_ALT);
  EXPECT_TRUE(screen_shows({45, 2}, R"(
┌─────────────────────────────────┐|
│ Tile                            │|
│ Cascade                         │|
│ Maximize/Restore  Ctrl+F10  F5  │|
│ Close all                       │|
├─────────────────────────────────┤|
│ 1. A.TXT                        │|
│√2. B.TXT                        │|
└─────────────────────────────────┘|
)")) << screen_text();
  key('T');
  EXPECT_EQ(place_of(windows[0]), "0,2 to 39,23");
  EXPECT_EQ(place_of(windows[1]), "40,2 to 79,23");

  key(VK_F5);  // the window in front, B
  EXPECT_TRUE(window_maximized(windows[1]));
  EXPECT_TRUE(maximised_remembered());
  key(VK_F10, MOD_CTRL);
  EXPECT_EQ(place_of(windows[1]), "40,2 to 79,23") << "back to its tiled place";
  EXPECT_FALSE(maximised_remembered());

  key(VK_F5);
  key('W', MOD_ALT);
  key('A');  // Cascade restores the maximised one; the front one last
  EXPECT_EQ(place_of(windows[0]), "0,2 to 77,22");
  EXPECT_EQ(place_of(windows[1]), "2,3 to 79,23");
  EXPECT_FALSE(window_maximized(windows[1]));
  EXPECT_FALSE(maximised_remembered());
  EXPECT_EQ(in_focus(), windows[1]);

  // Without a window the three are dimmed and the keys only beep.
  command(ID_CLOSEALL);
  const int beeps = headless_beep_count();
  key(VK_F5);
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  key('W', MOD_ALT);
  for (int id : {ID_TILE, ID_CASCADE, ID_ZOOM}) {
    EXPECT_TRUE(find_menu_item(main_menu_bar(), id)->attributes & ITEM_INACTIVE) << id;
  }
  key(VK_ESC);
}

// Working maximised, new windows open maximised; Save Opts keeps it in the
// high byte of the field at offset 35, and the next start opens them so.
TEST_F(WindowCommands, MaximisedWindowsAreRememberedAndSaved) {
  start();
  command(ID_NEW);
  key(VK_F5);
  command(ID_NEW);
  EXPECT_TRUE(window_maximized(program_windows()[1]));
  command(ID_SAVEOPTIONS);
  const std::string written = read_file("config/VORNAK.cfg");
  ASSERT_EQ(written.size(), std::size_t{CONFIGURATION_SIZE});
  EXPECT_EQ(static_cast<unsigned char>(written[36]) & (EDITOR_FLAG_MAXIMISED >> 8),
            EDITOR_FLAG_MAXIMISED >> 8);
  EXPECT_EQ(static_cast<unsigned char>(written[35]), 66) << "the low byte stays as it was";

  key(VK_F5);  // restored: the next new window has the usual size
  EXPECT_FALSE(maximised_remembered());
  command(ID_NEW);
  EXPECT_EQ(rect_width(window_rect(program_windows()[2])), 40);
  EXPECT_FALSE(window_maximized(program_windows()[2]));
}

TEST_F(WindowCommands, ASavedMaximisedStateOpensEveryWindowMaximised) {
  Configuration saved = default_configuration();
  saved.editor_flags = static_cast<std::int16_t>(saved.editor_flags | EDITOR_FLAG_MAXIMISED);
  const auto image = encode_configuration(saved);
  write_file("config/VORNAK.cfg", std::string(image.begin(), image.end()));
  write_file("A.TXT", "a\n");
  write_file("B.TXT", "b\n");
  start({"A.TXT", "B.TXT"});
  for (Window w : program_windows()) EXPECT_TRUE(window_maximized(w)) << window_title(w);
}

struct AloneCase {
  const char* label;
  std::vector<std::string> files;
  Size terminal;
  bool maximised;
};

void PrintTo(const AloneCase& c, std::ostream* out) { *out << c.label; }

class FileAlone : public EditorTest, public testing::WithParamInterface<AloneCase> {};

// Maximised without being remembered: new windows keep their usual size in
// the options; a window of that file opened again stays maximised.
TEST_P(FileAlone, OpensMaximisedInATerminalLargerThan80x25) {
  const AloneCase& c = GetParam();
  write_file("A.TXT", "a\n");
  write_file("B.TXT", "b\n");
  start(c.files, c.terminal);
  const std::vector<Window> windows = program_windows();
  ASSERT_EQ(windows.size(), c.files.size());
  EXPECT_EQ(window_maximized(windows[0]), c.maximised);
  EXPECT_FALSE(maximised_remembered());
  script({type_file_name("A.TXT")});
  command(ID_OPEN);
  EXPECT_EQ(program_windows().size(), c.files.size());
  EXPECT_EQ(window_maximized(windows[0]), c.maximised);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, FileAlone,
    testing::Values(AloneCase{"Larger", {"A.TXT"}, {100, 30}, true},
                    AloneCase{"OneColumnWider", {"A.TXT"}, {81, 25}, true},
                    AloneCase{"Classic", {"A.TXT"}, {80, 25}, false},
                    AloneCase{"TwoFiles", {"A.TXT", "B.TXT"}, {100, 30}, false}),
    [](const testing::TestParamInfo<AloneCase>& info) { return std::string(info.param.label); });

}  // namespace
