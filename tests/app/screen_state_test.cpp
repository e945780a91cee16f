// What the screen tells about the editing state: the changed mark in a
// window's title, the edit mode and position on the status line, and the
// notes of search and replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

namespace {

using ScreenState = EditorTest;

std::string status_row() { return screen_row_text(screen_rows() - 1); }

bool status_shows(const std::string& text) {
  return status_row().find(text) != std::string::npos;
}

// The title line of a window as the screen shows it.
std::string title_row(Window w) { return screen_row_text(window_rect(w).top); }

// Fills the search (or replace) dialog: the texts, the check boxes, then OK.
ModalAction search_for(const char* text, const char* replace_with = nullptr,
                       bool every_match = false) {
  return [=](Window dialog) {
    set_control_text(dialog, ID_SEARCHFOR, text);
    set_check_box(dialog, ID_MATCHCASE, false);
    if (replace_with) {
      set_control_text(dialog, ID_REPLACEWITH, replace_with);
      set_check_box(dialog, ID_REPLACEALL, every_match);
    }
    set_focus_control(dialog, ID_SEARCHFOR);
    headless_post_key(VK_ENTER);
  };
}

TEST_F(ScreenState, TheTitleMarksAChangedTextUntilItIsSaved) {
  write_file("NOTES.TXT", "Disp 1\n");
  start({"NOTES.TXT"});
  Window w = program_windows()[0];
  EXPECT_NE(title_row(w).find(" NOTES.TXT "), std::string::npos) << title_row(w);
  EXPECT_EQ(title_row(w).find("* NOTES.TXT"), std::string::npos);
  type("X");
  EXPECT_NE(title_row(w).find(" * NOTES.TXT "), std::string::npos) << title_row(w);
  EXPECT_STREQ(window_title(w), "NOTES.TXT") << "the mark is drawn, not part of the name";
  // Undo back to the text as read takes the mark away, redo brings it back.
  key('Z', MOD_CTRL);
  EXPECT_EQ(title_row(w).find("* NOTES.TXT"), std::string::npos) << title_row(w);
  key('Y', MOD_CTRL);
  EXPECT_NE(title_row(w).find(" * NOTES.TXT "), std::string::npos) << title_row(w);
  command(ID_SAVE);
  EXPECT_EQ(read_file("NOTES.TXT"), "XDisp 1\n");
  EXPECT_EQ(title_row(w).find("* NOTES.TXT"), std::string::npos) << title_row(w);
}

TEST_F(ScreenState, TheStatusLineShowsTheModeAndClearsWithTheLastWindow) {
  start();
  EXPECT_FALSE(status_shows("INS"));
  command(ID_NEW);
  EXPECT_TRUE(status_shows("Line:   1  Column:  1")) << status_row();
  EXPECT_EQ(status_row().substr(status_row().size() - 5), " INS ") << status_row();
  key(VK_INS);
  EXPECT_TRUE(status_shows("OVR")) << status_row();
  EXPECT_FALSE(status_shows("INS"));
  key(VK_INS);
  EXPECT_TRUE(status_shows("INS"));

  // Two windows: closing the front one shows the other's position.
  command(ID_NEW);
  type("ab\x0D" "c");
  EXPECT_TRUE(status_shows("Line:   2  Column:  2")) << status_row();
  script({[](Window) { headless_post_key('N'); }});  // "Text changed. Save it?"
  key(VK_F4, MOD_CTRL);
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_TRUE(status_shows("Line:   1  Column:  1")) << status_row();
  key(VK_F4, MOD_CTRL);
  ASSERT_TRUE(program_windows().empty());
  EXPECT_FALSE(status_shows("Line:")) << status_row();
  EXPECT_FALSE(status_shows("INS")) << status_row();
}

// What start-up found is told once on the status line, a note at a time:
// each key shows the next.
TEST_F(ScreenState, StartUpNotesShowOnceOnTheStatusLine) {
  auto image = encode_configuration(default_configuration());
  image[11] = '2';  // "Version x.12"
  std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  write_file("NOTES.TXT", "one\ntwo\r\n");
  start({"NOTES.TXT"});  // 80 columns
  const char* mixed = "NOTES.TXT has mixed line ends: saved as LF throughout";
  const char* kept = "VORNAK.cfg of another version kept as VORNAK.cfg.old; defaults in force";
  EXPECT_TRUE(status_shows(mixed)) << status_row();
  EXPECT_TRUE(std::filesystem::exists(dir / "config" / "VORNAK.cfg.old"));
  key(VK_RIGHT);
  EXPECT_TRUE(status_shows(kept)) << status_row();
  EXPECT_FALSE(status_shows(mixed)) << status_row();
  key(VK_RIGHT);
  EXPECT_FALSE(status_shows("VORNAK.cfg")) << status_row();
  EXPECT_TRUE(status_shows("Line:   1  Column:  3")) << status_row();

  finish_editor();
  reset_configuration_state();
  start();
  EXPECT_FALSE(status_shows("VORNAK.cfg")) << status_row();
}

struct SearchCase {
  const char* name;
  const char* text;
  int line, column;  // cursor before
  ModalAction dialog;
  int command;
  const char* note;        // on the status line afterwards
  const char* text_after;  // nullptr: unchanged
  int beeps;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchNotes : public EditorTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchNotes, TellTheOutcome) {
  const SearchCase& c = GetParam();
  start();
  command(ID_NEW);
  Window w = program_windows()[0];
  send_message(w, MSG_SETTEXT, reinterpret_cast<Param>(c.text));
  for (int i = 0; i < c.line; ++i) key(VK_DOWN);
  for (int i = 0; i < c.column; ++i) key(VK_RIGHT);
  script({c.dialog});
  const int beeps = headless_beep_count();
  command(c.command);
  EXPECT_TRUE(status_shows(c.note)) << status_row();
  EXPECT_EQ(window_text(w), c.text_after ? c.text_after : c.text);
  EXPECT_EQ(headless_beep_count() - beeps, c.beeps);
  // The next key ends the note; the position stays.
  key(VK_LEFT);
  EXPECT_FALSE(status_shows(c.note)) << status_row();
  EXPECT_TRUE(status_shows("Line:")) << status_row();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchNotes,
    ::testing::Values(
        SearchCase{"WrapsPastTheEnd", "Lbl A\nGoto A\nDisp 1", 2, 2, search_for("goto"), ID_SEARCH,
                   "Passed the end: searched from the top", nullptr, 0},
        SearchCase{"NotFound", "Lbl A\nGoto A", 0, 0, search_for("Menu("), ID_SEARCH,
                   "\"Menu(\" not found", nullptr, 1},
        SearchCase{"ReplaceWrapsToo", "x=1\nx=2", 1, 2, search_for("x", "y"), ID_REPLACE,
                   "Passed the end: searched from the top", "y=1\nx=2", 0},
        SearchCase{"ReplaceNothing", "x=1", 0, 0, search_for("q", "y"), ID_REPLACE,
                   "\"q\" not found", nullptr, 1},
        SearchCase{"ReplaceAllCounts", "A:A\nA", 1, 0, search_for("a", "BB", true), ID_REPLACE,
                   "Replaced 3 matches", "BB:BB\nBB", 0},
        SearchCase{"ReplaceAllCountsOne", "A:b", 0, 0, search_for("a", "c", true), ID_REPLACE,
                   "Replaced 1 match", "c:b", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using WindowKeys = EditorTest;

// Which of the windows (in opening order) is in front, -1 for none of them.
int front_index(const std::vector<Window>& windows) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (front_document_window() == windows[i]) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(WindowKeys, F6StepsThroughTheWindowsAndAltDigitPicksOne) {
  start();
  for (int i = 0; i < 3; ++i) command(ID_NEW);
  const std::vector<Window> windows = program_windows();
  ASSERT_EQ(front_index(windows), 2);
  struct Step {
    int key, modifiers, front;
  };
  const Step steps[] = {
      {VK_F6, 0, 0},                    // past the last: the first again
      {VK_F6, 0, 1},
      {VK_F6, MOD_CTRL, 2},             // Ctrl+F6 is the same step
      {VK_F6, MOD_SHIFT, 1},            // Shift: the other way
      {VK_F6, MOD_SHIFT | MOD_CTRL, 0},
      {VK_F6, MOD_SHIFT, 2},            // before the first: the last
      {'1', MOD_ALT, 0},
      {'3', MOD_ALT, 2},
      {'2', MOD_ALT, 1},
  };
  for (const Step& step : steps) {
    key(step.key, step.modifiers);
    EXPECT_EQ(front_index(windows), step.front) << step.key << " " << step.modifiers;
    EXPECT_EQ(in_focus(), windows[static_cast<std::size_t>(step.front)]);
  }
  // The window in front takes the typing.
  type("Z");
  EXPECT_EQ(window_text(windows[1]), "Z");

  const int beeps = headless_beep_count();
  key('4', MOD_ALT);  // no fourth window
  EXPECT_EQ(headless_beep_count(), beeps + 1);
  EXPECT_EQ(front_index(windows), 1);
}

TEST_F(WindowKeys, AltDigitRestoresAMinimisedWindowAndF6WithoutWindowsDoesNothing) {
  start();
  key(VK_F6);
  EXPECT_EQ(in_focus(), application_window());
  command(ID_NEW);
  command(ID_NEW);
  const std::vector<Window> windows = program_windows();
  send_message(windows[0], MSG_MINIMIZE);
  kit_run_until_idle();
  const Rect icon = window_rect(windows[0]);
  key('1', MOD_ALT);
  EXPECT_EQ(in_focus(), windows[0]);
  const Rect restored = window_rect(windows[0]);
  EXPECT_GT(restored.bottom - restored.top, icon.bottom - icon.top);
}

}  // namespace
