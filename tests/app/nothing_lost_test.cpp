// Files keep their names and their bytes: a save writes the file that was
// opened or exactly the name typed, a window that does not hold all of its
// file is never saved over it, Esc at the close question keeps the window, a
// failed save renames nothing, and a file that cannot be read opens no window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using NothingLost = EditorTest;

// Two files whose names differ only in case are two files.
TEST_F(NothingLost, LoopAndLOOPAreTwoFiles) {
  const std::string lower = program_image_of("Disp 1", "loop.85P");
  const std::string upper = program_image_of("Disp 2", "LOOP.85P");
  write_file("loop.85P", lower);
  write_file("LOOP.85P", upper);
  ASSERT_EQ(read_file("LOOP.85P"), upper) << "this directory must tell case apart";
  start({"loop.85P"});
  Window w = program_windows().at(0);
  EXPECT_STREQ(window_title(w), "loop.85P");
  type("x");
  command(ID_SAVE);
  EXPECT_FALSE(text_changed(w));
  EXPECT_EQ(program_text_of(dir / "loop.85P"), "xDisp 1");
  EXPECT_EQ(read_file("LOOP.85P"), upper) << "the other file is untouched";

  // Opening LOOP.85P while loop.85P is open opens it, not loop.85P's window.
  script({type_file_name("LOOP.85P")});
  command(ID_OPEN);
  ASSERT_EQ(program_windows().size(), 2u);
  EXPECT_STREQ(window_title(program_windows()[1]), "LOOP.85P");
  EXPECT_EQ(window_text(program_windows()[1]), "Disp 2");
}

TEST_F(NothingLost, SaveAsWritesExactlyTheNameTyped) {
  start();
  command(ID_NEW);
  type("abc");
  script({type_file_name("notes.txt")});
  command(ID_SAVEAS);
  EXPECT_EQ(read_file("notes.txt"), "abc");
  EXPECT_FALSE(fs::exists(dir / "NOTES.TXT"));
  EXPECT_STREQ(window_title(program_windows()[0]), "notes.txt");

  // A name part without an extension gets ".85P"; one with any extension keeps it.
  type("1");
  script({type_file_name("sub.dir/../prog")});
  fs::create_directories(dir / "sub.dir");
  command(ID_SAVEAS);
  EXPECT_EQ(program_text_of(dir / "prog.85P"), "abc1");

  // Another file already there is replaced only when the user says Yes.
  write_file("other.txt", "other\n");
  type("2");
  std::string shown;
  script({type_file_name("other.txt"), answer(&shown, 'N'), answer(nullptr, VK_ESC)});
  command(ID_SAVEAS);
  EXPECT_NE(shown.find("other.txt already exists."), std::string::npos) << shown;
  EXPECT_EQ(read_file("other.txt"), "other\n");
  EXPECT_STREQ(window_title(program_windows()[0]), "prog.85P");
  // Esc at the question cancels the save: no second dialog, nothing written.
  script({type_file_name("other.txt"), answer(nullptr, VK_ESC)});
  command(ID_SAVEAS);
  EXPECT_EQ(editor_modal_index(), 2u) << "the dialog and the question, nothing after";
  EXPECT_EQ(read_file("other.txt"), "other\n");
  EXPECT_TRUE(text_changed(program_windows()[0]));
  script({type_file_name("other.txt"), answer(nullptr, 'Y')});
  command(ID_SAVEAS);
  EXPECT_EQ(read_file("other.txt"), "abc12");
}

// Save As never takes a file that another window holds: the two windows
// would each save over the other.
TEST_F(NothingLost, SaveAsLeavesAFileAnotherWindowHolds) {
  write_file("a.txt", "a\n");
  write_file("b.txt", "b\n");
  start({"a.txt", "b.txt"});
  Window b = program_windows()[1];
  type("x");
  std::string shown;
  script({type_file_name("a.txt"), answer(&shown, VK_ENTER), answer(nullptr, VK_ESC)});
  command(ID_SAVEAS);
  EXPECT_NE(shown.find("a.txt is open in another window"), std::string::npos) << shown;
  EXPECT_EQ(read_file("a.txt"), "a\n");
  EXPECT_EQ(read_file("b.txt"), "b\n");
  EXPECT_STREQ(window_title(b), "b.txt");
  EXPECT_TRUE(text_changed(b));
}

// A text file longer than a window holds is shown up to the limit, and Save
// never writes the part over the whole file.
TEST_F(NothingLost, ACutTextIsNeverSavedOverItsFile) {
  std::string big;
  for (int i = 0; big.size() < 39464; ++i) big += "line " + std::to_string(i) + "\n";
  big.resize(39464);
  write_file("big.txt", big);
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start({"big.txt"});
  EXPECT_NE(shown.find("big.txt is longer than a window holds"), std::string::npos) << shown;
  EXPECT_NE(shown.find("it has 39,464 bytes"), std::string::npos) << shown;
  Window w = program_windows().at(0);
  EXPECT_TRUE(window_text(w) == big.substr(0, EDIT_MAX_TEXT));

  // Save: the question offers Save As; No saves nothing. (The full window
  // cannot grow: an edit takes a character away.)
  key(VK_DEL);
  shown.clear();
  script({answer(&shown, 'N')});
  command(ID_SAVE);
  EXPECT_NE(shown.find("big.txt was not read whole"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Save it under another name?"), std::string::npos) << shown;
  EXPECT_TRUE(read_file("big.txt") == big);
  EXPECT_TRUE(text_changed(w));

  // Save As the same name is refused the same way; Yes and another name saves there.
  script({type_file_name("big.txt"), answer(nullptr, 'Y'), type_file_name("part.txt")});
  command(ID_SAVEAS);
  EXPECT_TRUE(read_file("big.txt") == big);
  EXPECT_TRUE(read_file("part.txt") == big.substr(1, EDIT_MAX_TEXT - 1));
  EXPECT_STREQ(window_title(w), "part.txt");
  EXPECT_FALSE(text_changed(w));

  // Saved whole under its new name, it saves there without a question.
  type("y");
  command(ID_SAVE);
  EXPECT_EQ(read_file("part.txt").substr(0, 3), "yin");
}

// NUL bytes cannot be held in a window: they are not dropped silently, and
// the file is never saved over. Much invalid UTF-8 warns, and Save asks.
TEST_F(NothingLost, NonTextFilesWarnAndAreNotSavedOverUnasked) {
  const std::string with_nul = std::string("abc\0def\n\0", 9);
  std::string binary;
  for (int i = 0; i < 200; ++i) binary += static_cast<char>(0x80 + (i * 7) % 0x7F);
  write_file("nul.txt", with_nul);
  write_file("bin.dat", binary);
  std::string shown;
  script({answer(&shown, VK_ENTER), answer(&shown, VK_ENTER)});
  start({"nul.txt", "bin.dat"});
  EXPECT_NE(shown.find("nul.txt is not a text file"), std::string::npos) << shown;
  EXPECT_NE(shown.find("its 2 NUL bytes are not in this window"), std::string::npos) << shown;
  EXPECT_NE(shown.find("bin.dat does not look like a text file"), std::string::npos) << shown;
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(window_text(windows[0]), "abcdef\n");

  for (Window w : windows) {
    send_message(w, MSG_SETFOCUS, 1);
    type("x");
    shown.clear();
    script({answer(&shown, 'N')});
    command(ID_SAVE);
    EXPECT_TRUE(text_changed(w));
  }
  EXPECT_NE(shown.find("Save over it?"), std::string::npos) << shown;
  EXPECT_EQ(read_file("nul.txt"), with_nul);
  EXPECT_EQ(read_file("bin.dat"), binary);

  // Asked and answered Yes, the binary file is written as shown.
  script({answer(nullptr, 'Y')});
  command(ID_SAVE);
  EXPECT_EQ(read_file("bin.dat"), "x" + binary);
}

// Esc, or closing the question box, cancels the whole close, Close all or
// Exit: windows stay with their texts and nothing more is closed.
TEST_F(NothingLost, EscAtTheCloseQuestionKeepsEverything) {
  write_file("a.txt", "a\n");
  write_file("b.txt", "b\n");
  start({"a.txt", "b.txt"});
  for (Window w : program_windows()) {
    send_message(w, MSG_SETFOCUS, 1);
    type("x");
  }
  std::string shown;
  script({answer(&shown, VK_ESC)});
  send_message(program_windows()[0], MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_NE(shown.find("Text changed. Save it?"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Esc: cancel"), std::string::npos) << shown;
  EXPECT_EQ(program_windows().size(), 2u);

  script({answer(nullptr, VK_ESC)});
  command(ID_CLOSEALL);
  EXPECT_EQ(program_windows().size(), 2u);

  // Exit: Yes at "Exit VORNAK?", then Esc at the first question.
  script({answer(nullptr, 'Y'), answer(nullptr, VK_ESC)});
  command(ID_EXIT);
  ASSERT_NE(application_window(), nullptr);
  EXPECT_TRUE(dispatch_messages()) << "the editor goes on";
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(window_text(windows[0]), "xa\n");
  EXPECT_EQ(window_text(windows[1]), "xb\n");

  // Closing the box through its system menu (Ctrl+F4) cancels too.
  script({[](Window) { headless_post_key(VK_F4, MOD_CTRL); }});
  send_message(windows[1], MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_EQ(program_windows().size(), 2u);

  // No keeps its meaning: the window closes unsaved.
  script({answer(nullptr, 'N')});
  send_message(windows[1], MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(read_file("a.txt"), "a\n");
  EXPECT_EQ(read_file("b.txt"), "b\n");
}

// Exit with three windows, one changed: every question comes before any
// window closes, so Esc at the last keeps all three as they were, and an
// answer given is not asked again when the windows close.
TEST_F(NothingLost, ExitAsksEveryWindowBeforeItClosesAny) {
  write_file("a.txt", "a\n");
  write_file("b.txt", "b\n");
  write_file("c.txt", "c\n");
  start({"a.txt", "b.txt", "c.txt"});
  auto windows = program_windows();
  for (Window w : {windows[0], windows[2]}) {
    send_message(w, MSG_SETFOCUS, 1);
    type("x");
  }
  std::vector<std::string> asked;
  const auto reply = [&asked](int key) {
    return [&asked, key](Window box) {
      for (Window child = first_child(box); child; child = next_sibling(child)) {
        if (window_class(child) == TEXT) asked.push_back(window_text(child));
      }
      headless_post_key(key);
    };
  };
  script({answer(nullptr, 'Y'), reply('N'), reply(VK_ESC)});
  command(ID_EXIT);
  EXPECT_EQ(asked, (std::vector<std::string>{"a.txt\nText changed. Save it?\n(Esc: cancel)",
                                             "c.txt\nText changed. Save it?\n(Esc: cancel)"}));
  ASSERT_NE(application_window(), nullptr);
  ASSERT_EQ(program_windows(), windows) << "the unchanged b.txt is still open too";
  EXPECT_EQ(window_text(windows[0]), "xa\n");
  EXPECT_TRUE(text_changed(windows[0])) << "No is no save, and the window stays";
  EXPECT_EQ(window_text(windows[2]), "xc\n");

  // Yes for a.txt saves it, No leaves c.txt: then every window closes, and
  // nothing is asked twice.
  script({answer(nullptr, 'Y'), answer(nullptr, 'Y'), answer(nullptr, 'N')});
  command(ID_EXIT);
  EXPECT_EQ(editor_modal_index(), 3u) << "Exit VORNAK? and two questions";
  EXPECT_FALSE(dispatch_messages()) << "the editor ends";
  EXPECT_EQ(read_file("a.txt"), "xa\n");
  EXPECT_EQ(read_file("b.txt"), "b\n");
  EXPECT_EQ(read_file("c.txt"), "c\n");
}

TEST_F(NothingLost, AFailedSaveAsKeepsTheOldNameAndTheChangedMark) {
  write_file("keep.txt", "one\n");
  start({"keep.txt"});
  Window w = program_windows().at(0);
  type("x");
  std::string shown, offered;
  script({type_file_name("/nonexistent/dir/P.85P"), answer(&shown, VK_ENTER), [&offered](Window dialog) {
            // The dialog that follows offers the name that failed, to mend.
            offered = control_text(dialog, ID_FILENAME);
            headless_post_key(VK_ESC);
          }});
  command(ID_SAVEAS);
  // A directory on the way is missing: the whole path is named.
  EXPECT_NE(shown.find("/nonexistent/dir/P.85P:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("No such file or directory"), std::string::npos) << shown;
  EXPECT_EQ(offered, "/nonexistent/dir/P.85P");
  EXPECT_STREQ(window_title(w), "keep.txt");
  EXPECT_EQ(program_file_name(w), (dir / "keep.txt").string());
  EXPECT_TRUE(text_changed(w));
  EXPECT_EQ(read_file("keep.txt"), "one\n");
}

// A file the reader refuses opens no window; the message names the file and
// the reason. Named pipes and devices are refused at once (a blocking open
// would hang this test until ctest's time-out).
TEST_F(NothingLost, AFileThatCannotBeReadOpensNoWindow) {
  std::string elf(40000, '\0');
  elf.replace(0, 4, "\x7f" "ELF");
  write_file("x.85P", elf);
  write_file("empty.85P", "");
  ASSERT_EQ(::mkfifo((dir / "PIPE.TXT").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "PIPE.85P").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.txt");
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"x.85P", "Program Too Big"},
      {"empty.85P", "Bad Header Section"},
      {"PIPE.TXT", "Not a regular file"},
      {"PIPE.85P", "Not a regular file"},
      {"zero.txt", "Not a regular file"},
  };
  start();
  for (const Case& c : cases) {
    std::string shown;
    script({answer(&shown, VK_ENTER)});
    open_named_file(application_window(), (dir / c.name).string());
    kit_run_until_idle();
    EXPECT_NE(shown.find(std::string(c.name) + ":"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.reason), std::string::npos) << c.name << "\n" << shown;
    EXPECT_TRUE(program_windows().empty()) << c.name;
  }
  EXPECT_EQ(read_file("x.85P"), elf);
}

TEST_F(NothingLost, APipeNamedOnTheCommandLineIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir / "PIPE.85P").c_str(), 0600), 0);
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start({"PIPE.85P"});
  EXPECT_NE(shown.find("PIPE.85P:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Not a regular file"), std::string::npos) << shown;
  EXPECT_TRUE(program_windows().empty());
}

// A program name the calculator cannot take is refused with the reason
// before anything is written.
TEST_F(NothingLost, ProgramNamesThatCannotBeAreRefusedWithTheReason) {
  start();
  command(ID_NEW);
  type("1");
  struct Case {
    const char* typed;
    const char* file;
    const char* message;
  } cases[] = {
      {"sin", "sin.85P", "Reserved File Name"},
      {"SIN.85p", "SIN.85p", "Reserved File Name"},
      {"verylongname", "verylongname.85P", "Program Name Too Long"},
      {"1st.85P", "1st.85P", "a letter, then letters or digits: A-Z, a-z, 0-9"},
      {"MY PROG", "MY PROG.85P", "A-Z, a-z, 0-9"},
  };
  for (const Case& c : cases) {
    std::string shown;
    script({type_file_name(c.typed), answer(&shown, VK_ENTER), answer(nullptr, VK_ESC)});
    command(ID_SAVEAS);
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.typed << "\n" << shown;
    EXPECT_FALSE(fs::exists(dir / c.file)) << c.typed;
  }
  EXPECT_STREQ(window_title(program_windows()[0]), "Un-Named");
  // A long name is fine for a text file, and the file dialog takes it.
  script({type_file_name("my_long_notes_file.txt")});
  command(ID_SAVEAS);
  EXPECT_EQ(read_file("my_long_notes_file.txt"), "1");
  // Open takes it too (the file is open: its window comes to the front).
  std::string shown;
  script({type_file_name("my_long_notes_file.txt"), answer(&shown, VK_ENTER)});
  command(ID_OPEN);
  EXPECT_EQ(shown.find("File Name is Invalid"), std::string::npos) << shown;
  EXPECT_EQ(program_windows().size(), 1u);
}

TEST_F(NothingLost, CommandLineNamesThatDoNotExistOpenNewWindows) {
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start({"new.txt", "fresh.85P", "none*.85P"});
  EXPECT_NE(shown.find("No file matches"), std::string::npos) << shown;
  EXPECT_NE(shown.find("none*.85P"), std::string::npos) << shown;
  auto windows = program_windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_STREQ(window_title(windows[0]), "new.txt");
  EXPECT_STREQ(window_title(windows[1]), "fresh.85P");
  EXPECT_FALSE(fs::exists(dir / "new.txt")) << "nothing is created until Save";
  type("Disp 3");
  command(ID_SAVE);
  EXPECT_EQ(program_text_of(dir / "fresh.85P"), "Disp 3");
  send_message(windows[0], MSG_SETFOCUS, 1);
  type("n");
  command(ID_SAVE);
  EXPECT_EQ(read_file("new.txt"), "n");
}

// One file named several ways gets one window: two would each save over
// the other's changes.
TEST_F(NothingLost, OneFileNamedSeveralWaysOpensOneWindow) {
  write_file("one.txt", "1\n");
  fs::create_directories(dir / "sub");
  start({"one.txt", "./one.txt", (dir / "one.txt").string(), "sub/../one.txt", "one.*", "*.txt"});
  ASSERT_EQ(program_windows().size(), 1u);
  Window w = program_windows()[0];
  type("2");
  script({type_file_name("./one.txt")});
  command(ID_OPEN);
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(front_document_window(), w);
  command(ID_SAVE);
  EXPECT_EQ(read_file("one.txt"), "21\n");
}

// A pattern in a directory that is not there matches nothing, like any other
// pattern that matches nothing (no drive error, no retry).
TEST_F(NothingLost, APatternInAMissingDirectoryMatchesNothing) {
  std::string shown;
  script({answer(&shown, VK_ENTER), answer(&shown, VK_ENTER)});
  start({"gone/*.85P", "gone/"});
  EXPECT_EQ(shown.find("Error accessing drive"), std::string::npos) << shown;
  EXPECT_NE(shown.find("gone/*.85P"), std::string::npos) << shown;
  const std::size_t first = shown.find("No file matches");
  ASSERT_NE(first, std::string::npos) << shown;
  EXPECT_NE(shown.find("No file matches", first + 1), std::string::npos) << "both say so\n" << shown;
  EXPECT_TRUE(program_windows().empty());
}

// A directory opens the files in it; one with none says that it is a
// directory, not that no file matches.
TEST_F(NothingLost, ADirectoryWithNoFileSaysItIsADirectory) {
  fs::create_directories(dir / "SUBDIR.85P" / "inner");
  fs::create_directories(dir / "full");
  write_file("full/A.85P", program_image_of("1", "A.85P"));
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start({"SUBDIR.85P", "full"});
  EXPECT_NE(shown.find("SUBDIR.85P:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Is a directory, with no file in it to open"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("No file matches"), std::string::npos) << shown;
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_STREQ(window_title(program_windows()[0]), "A.85P");
}

// Files the editor reads at start that are named pipes block nothing: the
// data file is reported, the configuration is taken as missing.
TEST_F(NothingLost, PipesInPlaceOfTheDataAndConfigurationFilesDoNotBlock) {
  fs::remove(dir / "Charset.Dat");
  ASSERT_EQ(::mkfifo((dir / "Charset.Dat").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "config" / "VORNAK.cfg").c_str(), 0600), 0);
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  start();
  EXPECT_NE(shown.find("Cannot read the data file Charset.Dat"), std::string::npos) << shown;
  EXPECT_NE(application_window(), nullptr);
}

TEST_F(NothingLost, ANameWithPatternCharactersThatExistsIsThatFile) {
  write_file("a[1].txt", "bracket\n");
  write_file("a1.txt", "other\n");
  start({"a[1].txt"});
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(window_text(program_windows()[0]), "bracket\n");
}

}  // namespace
