// The keys people press today beside the CUA keys (Ctrl+C, Ctrl+X, Ctrl+V,
// Ctrl+S, Ctrl+A), and the status line's word on keys that do nothing here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/support/screen_expectation.h"

namespace {

using CuaKeys = EditorTest;

std::string status_row() { return screen_row_text(screen_rows() - 1); }

TEST_F(CuaKeys, CopyCutPasteSaveAndSelectAllHaveTheKeysOfToday) {
  write_file("NOTE.TXT", "abc\n");
  start({"NOTE.TXT"});
  Window window = program_windows().at(0);
  key('A', MOD_CTRL);
  EXPECT_TRUE(text_marked(window));
  EXPECT_EQ(edit_cursor_line(window), 1) << "the cursor goes to the end";
  key('C', MOD_CTRL);
  EXPECT_EQ(clipboard(), "abc\n");
  EXPECT_FALSE(text_marked(window));
  key('V', MOD_CTRL);
  EXPECT_EQ(window_text(window), "abc\nabc\n");
  key('A', MOD_CTRL);
  key('X', MOD_CTRL);
  EXPECT_EQ(window_text(window), "");
  EXPECT_EQ(clipboard(), "abc\nabc\n");
  key(VK_INS, MOD_SHIFT);  // the CUA key beside it
  key('S', MOD_CTRL);
  EXPECT_EQ(read_file("NOTE.TXT"), "abc\nabc\n");
  EXPECT_FALSE(text_changed(window));

  key('E', MOD_ALT);
  EXPECT_TRUE(screen_shows({7, 2}, R"(
┌────────────────────────────────┐|
│ Undo        Ctrl+Z             │|
│ Redo        Ctrl+Y             │|
├────────────────────────────────┤|
│ Cut         Ctrl+X  Shift+Del  │|
│ Copy        Ctrl+C  Ctrl+Ins   │|
│ Paste       Ctrl+V  Shift+Ins  │|
├────────────────────────────────┤|
│ Clear                          │|
│ Delete         Del             │|
├────────────────────────────────┤|
│ Select All  Ctrl+A             │|
└────────────────────────────────┘|
)")) << screen_text();
}

struct ForeignKeyCase {
  int key;
  int modifiers;
  const char* note;
};

// The first press says which key does it here; the next says nothing.
TEST_F(CuaKeys, AKeyOfOtherProgramsNamesTheKeyThatDoesItOnce) {
  start();
  const std::vector<ForeignKeyCase> cases = {
      {'W', MOD_CTRL, "Ctrl+W does nothing here: Close is Ctrl+F4"},
      {'O', MOD_CTRL, "Ctrl+O does nothing here: File, Open is Alt+F, O"},
      {'F', MOD_CTRL, "Ctrl+F does nothing here: Search, Search is Alt+S, S"},
      {'G', MOD_CTRL, "Ctrl+G does nothing here: Search, Next is F3"},
      {VK_F4, MOD_ALT, "Alt+F4 does nothing here: File, Exit is Alt+X"},
      {'Z', MOD_CTRL | MOD_SHIFT, "Shift+Ctrl+Z does nothing here: Edit, Redo is Ctrl+Y"},
  };
  command(ID_NEW);
  for (const ForeignKeyCase& c : cases) {
    SCOPED_TRACE(c.note);
    key(c.key, c.modifiers);
    EXPECT_NE(status_row().find(c.note), std::string::npos) << status_row();
    key(c.key, c.modifiers);
    EXPECT_EQ(status_row().find("does nothing"), std::string::npos) << status_row();
  }
  // A key that does something, or that other programs do not use either,
  // gets no word.
  key('S', MOD_CTRL);
  key('B', MOD_CTRL);
  EXPECT_EQ(status_row().find("does nothing"), std::string::npos) << status_row();
}

}  // namespace
