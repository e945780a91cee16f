// Files that others touch while a window has them: another program writes
// to a file, replaces it or removes it; a link or a file is planted where a
// new window's file was not yet; a second editor opens a file one already
// holds. Nothing is written over unasked, and the bytes on disk are
// compared before and after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/io/file_identity.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/support/holder_process.h"

namespace {

namespace fs = std::filesystem;
using ChangedOnDisk = EditorTest;

constexpr const char* kChanged = " was changed on disk since it was opened.";

enum class Change { WrittenTo, Replaced, Removed };

TEST_F(ChangedOnDisk, AnotherProgramsChangesAreNeverSavedOverUnasked) {
  struct Case {
    const char* name;
    Change change;
    const char* detail;
  };
  const Case cases[] = {
      {"written.txt", Change::WrittenTo, "Another program has written to it."},
      {"replaced.txt", Change::Replaced, "Now a file has its name."},
      {"removed.txt", Change::Removed, "It has been removed."},
      {"WRITTEN.85P", Change::WrittenTo, "Another program has written to it."},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool program = is_program_file_name(c.name);
    write_file(c.name, program ? program_image_of("Disp 1", c.name) : "mine\n");
    Window w = open_named_file(application_window(), (dir / c.name).string());
    kit_run_until_idle();
    ASSERT_NE(w, nullptr);
    type("x");
    const std::string theirs =
        program ? program_image_of("Disp 2", c.name) : "changed by other program\n";
    switch (c.change) {
      case Change::WrittenTo:
        write_file(c.name, theirs);
        break;
      case Change::Replaced:
        write_file("new-copy", theirs);
        fs::rename(dir / "new-copy", dir / c.name);
        break;
      case Change::Removed:
        fs::remove(dir / c.name);
        break;
    }
    const auto on_disk = [&] { return fs::exists(dir / c.name) ? read_file(c.name) : "(none)"; };
    const std::string before = on_disk();

    // Esc, and the Cancel button, write nothing and keep the text changed.
    std::string shown;
    script({answer(&shown, VK_ESC)});
    command(ID_SAVE);
    EXPECT_NE(shown.find(std::string(c.name) + kChanged), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.detail), std::string::npos) << shown;
    EXPECT_NE(shown.find("Save As..."), std::string::npos) << shown;
    script({answer(nullptr, 'C')});
    command(ID_SAVE);
    EXPECT_EQ(on_disk(), before);
    EXPECT_TRUE(text_changed(w));

    // Overwrite writes the window's text; the next save asks nothing.
    script({answer(nullptr, 'O')});
    command(ID_SAVE);
    EXPECT_EQ(program ? program_text_of(dir / c.name) : read_file(c.name),
              program ? "xDisp 1" : "xmine\n");
    EXPECT_FALSE(text_changed(w));
    type("y");
    script({});
    command(ID_SAVE);
    EXPECT_EQ(program ? program_text_of(dir / c.name) : read_file(c.name),
              program ? "xyDisp 1" : "xymine\n");
    send_message(w, MSG_CLOSE);
    kit_run_until_idle();
  }
}

// Save As at the question writes the other name; the window then holds
// that file as written, and a change to it is noticed in turn.
TEST_F(ChangedOnDisk, SaveAsAtTheQuestionMovesTheWindowToTheNewFile) {
  write_file("a.txt", "mine\n");
  start({"a.txt"});
  Window w = program_windows().at(0);
  type("x");
  write_file("a.txt", "theirs\n");
  script({answer(nullptr, 'S'), type_file_name("b.txt")});
  command(ID_SAVE);
  EXPECT_EQ(read_file("a.txt"), "theirs\n");
  EXPECT_EQ(read_file("b.txt"), "xmine\n");
  EXPECT_STREQ(window_title(w), "b.txt");

  type("y");
  write_file("b.txt", "someone else's b\n");
  std::string shown;
  script({answer(&shown, VK_ESC)});
  command(ID_SAVE);
  EXPECT_NE(shown.find(std::string("b.txt") + kChanged), std::string::npos) << shown;
  EXPECT_EQ(read_file("b.txt"), "someone else's b\n");
}

// A window whose file did not exist creates it only where there is still
// nothing: a link planted there is never followed, a file planted there
// never written into, unasked or after Overwrite.
TEST_F(ChangedOnDisk, NamesPlantedWhereANewWindowsFileWasNotAreNotWrittenThrough) {
  write_file("important.txt", "keep me\n");
  start({"notes.txt", "other.txt"});
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  fs::create_symlink(dir / "important.txt", dir / "notes.txt");
  write_file("other.txt", "planted\n");
  fs::permissions(
      dir / "other.txt",
      fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));

  send_message(windows[0], MSG_SETFOCUS, 1);
  type("B's notes");
  std::string shown;
  script({answer(&shown, 'C')});
  command(ID_SAVE);
  EXPECT_NE(shown.find(std::string("notes.txt") + kChanged), std::string::npos) << shown;
  EXPECT_NE(shown.find("It was not there then; now it is a link to"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/important.txt."), std::string::npos) << shown;
  EXPECT_EQ(read_file("important.txt"), "keep me\n");
  EXPECT_TRUE(fs::is_symlink(dir / "notes.txt"));
  // Overwrite replaces the link itself.
  script({answer(nullptr, 'O')});
  command(ID_SAVE);
  EXPECT_FALSE(fs::is_symlink(dir / "notes.txt"));
  EXPECT_EQ(read_file("notes.txt"), "B's notes");
  EXPECT_EQ(read_file("important.txt"), "keep me\n");

  send_message(windows[1], MSG_SETFOCUS, 1);
  type("B's other");
  shown.clear();
  script({answer(&shown, VK_ESC)});
  command(ID_SAVE);
  EXPECT_NE(shown.find("It was not there then; now a file has its name."), std::string::npos)
      << shown;
  EXPECT_EQ(read_file("other.txt"), "planted\n");
  EXPECT_TRUE(text_changed(windows[1]));
}

// Another process holds the file open: opening it says who (process and
// user) and offers it anyway or read-only; the mark goes with the holder,
// even when it is killed.
TEST_F(ChangedOnDisk, ASecondEditorIsToldWhoHoldsTheFile) {
  write_file("a.txt", "shared\n");
  ::chmod(dir.c_str(), 0755);
  ::chmod((dir / "a.txt").c_str(), 0644);
  const uid_t holder_user = ::geteuid() == 0 ? 65534 : ::geteuid();
  HolderProcess holder((dir / "a.txt").string(), holder_user);
  ASSERT_GT(holder.pid(), 0);
  start();
  const std::string path = (dir / "a.txt").string();
  const auto open_file = [&] {
    open_named_file(application_window(), path);
    kit_run_until_idle();
  };

  std::string shown;
  script({answer(&shown, 'C')});
  open_file();
  const std::string who =
      "process " + std::to_string(holder.pid()) + " of " + user_name(holder_user);
  EXPECT_NE(shown.find("a.txt is open in"), std::string::npos) << shown;
  EXPECT_NE(shown.find(who), std::string::npos) << shown;
  EXPECT_NE(shown.find("Open it anyway, or read-only?"), std::string::npos) << shown;
  EXPECT_TRUE(program_windows().empty()) << "Cancel opens nothing";

  // Read-only: the window never writes over the file.
  script({answer(nullptr, 'R')});
  open_file();
  ASSERT_EQ(program_windows().size(), 1u);
  Window w = program_windows()[0];
  type("x");
  shown.clear();
  script({answer(&shown, 'N')});
  command(ID_SAVE);
  EXPECT_NE(shown.find("a.txt was opened read-only."), std::string::npos) << shown;
  EXPECT_EQ(read_file("a.txt"), "shared\n");
  script({answer(nullptr, 'N')});
  send_message(w, MSG_CLOSE);
  kit_run_until_idle();

  // Anyway: an ordinary window, which saves.
  script({answer(nullptr, 'A')});
  open_file();
  ASSERT_EQ(program_windows().size(), 1u);
  type("y");
  command(ID_SAVE);
  EXPECT_EQ(read_file("a.txt"), "yshared\n");
  send_message(program_windows()[0], MSG_CLOSE);
  kit_run_until_idle();

  // The holder is killed: the file opens without a question.
  holder.kill();
  script({});
  open_file();
  EXPECT_EQ(program_windows().size(), 1u) << "a question was asked";
}

}  // namespace
