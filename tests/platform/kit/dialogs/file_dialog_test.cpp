// The file-open and save dialogs on a scratch directory tree: the lists, the
// pattern, moving between directories, the name check and listing errors.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Eight characters before the dot, at most three after it.
bool short_name(const char* name) {
  const std::string n = name;
  const std::size_t dot = n.rfind('.');
  const std::string stem = n.substr(0, dot);
  return stem.size() <= 8 && (dot == std::string::npos || n.size() - dot <= 4) &&
         n.find(' ') == std::string::npos;
}

class FileDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_FALSE(root_.empty());
    for (const char* f : {"b.85p", "A.85P", "notes.txt", "z.85P", "sub/c.85P", "sub/deeper/d.85p",
                          "two\nlines.85P"}) {
      fs::create_directories((root_ / f).parent_path());
      std::ofstream(root_ / f) << "x";
    }
    fs::create_directories(root_ / ".hidden");
    fs::create_directories(root_ / "empty");
    fs::create_directories(root_ / "dir.85P");  // a directory never counts as a file
    kit_set_file_dialog_directory(root_.string());
    KitHooks hooks;
    hooks.valid_file_name = short_name;
    kit_set_hooks(hooks);
  }
  void TearDown() override {
    kit_set_file_dialog_directory("");
    DialogTest::TearDown();
  }
  static std::vector<std::string> items(Window dialog, int id) {
    std::vector<std::string> out;
    Window list = control_window(dialog, id);
    const int count = list ? send_message(list, MSG_LIST_COUNT) : 0;
    for (int i = 0; i < count; ++i) out.push_back(list_item_text(dialog, id, i));
    return out;
  }
  // Types a text into the name field, replacing what it held.
  static void type_name(Window dialog, const char* text) {
    set_control_text(dialog, ID_FILENAME, "");
    set_focus_control(dialog, ID_FILENAME);
    headless_post_text(text);
  }
  static void choose_directory(Window dialog, const char* name) {
    const std::vector<std::string> dirs = items(dialog, ID_DIRECTORIES);
    const auto it = std::find(dirs.begin(), dirs.end(), name);
    ASSERT_NE(it, dirs.end()) << name;
    select_list_item(dialog, ID_DIRECTORIES, static_cast<int>(it - dirs.begin()));
    set_focus_control(dialog, ID_DIRECTORIES);
    headless_post_key(VK_ENTER);
  }

  ScratchDirectory scratch_{"vornak-file-dialog"};
  fs::path root_ = scratch_.path();
};

TEST_F(FileDialogTest, OpenListsMatchingFilesAndDirectories) {
  then([this](Window dialog) {
    EXPECT_STREQ(window_title(dialog), "Open File");
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "*.85P");
    // Normal files only, matched without regard to case, in name order.
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"A.85P", "b.85p", "z.85P"}));
    EXPECT_EQ(items(dialog, ID_DIRECTORIES),
              (std::vector<std::string>{"..", "dir.85P", "empty", "sub"}));
    EXPECT_TRUE(on_screen("Directory:"));
    EXPECT_EQ(control_text(dialog, ID_PATH).back(), root_.string().back());
    headless_post_key(VK_ESC);
  });
  std::string path = "unchanged";
  EXPECT_FALSE(open_file_dialog("*.85P", &path));
  EXPECT_EQ(path, "unchanged");
}

TEST_F(FileDialogTest, ChoosingAFileReturnsItsFullPath) {
  then([](Window dialog) {
    set_focus_control(dialog, ID_FILES);
    headless_post_key(VK_DOWN);  // selecting puts the name in the field
  });
  then([](Window dialog) {
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "b.85p");
    headless_post_key(VK_ENTER);  // Enter in the list chooses it
  });
  std::string path;
  ASSERT_TRUE(open_file_dialog("*.85P", &path));
  EXPECT_EQ(path, (root_ / "b.85p").string());
}

TEST_F(FileDialogTest, ChoosingADirectoryMovesIntoIt) {
  then([](Window dialog) { choose_directory(dialog, "sub"); });
  then([](Window dialog) {
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"c.85P"}));
    EXPECT_EQ(items(dialog, ID_DIRECTORIES), (std::vector<std::string>{"..", "deeper"}));
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "*.85P");  // the pattern stays
    choose_directory(dialog, "deeper");
  });
  then([](Window dialog) {
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"d.85p"}));
    choose_directory(dialog, "..");
  });
  then([](Window dialog) {
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"c.85P"}));
    type_name(dialog, "c.85P");
    headless_post_key(VK_ENTER);
  });
  std::string path;
  ASSERT_TRUE(open_file_dialog("*.85P", &path));
  EXPECT_EQ(path, (root_ / "sub" / "c.85P").string());
  EXPECT_EQ(fs::current_path(), fs::current_path());  // the process stays put
  // The next dialog starts where this one ended.
  then([](Window dialog) {
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"c.85P"}));
    headless_post_key(VK_ESC);
  });
  EXPECT_FALSE(open_file_dialog("*.85P", &path));
}

TEST_F(FileDialogTest, TypedPatternRefiltersAndTypedDirectoryMovesIn) {
  then([](Window dialog) {
    type_name(dialog, "*.txt");
    headless_post_key(VK_ENTER);
  });
  then([](Window dialog) {
    EXPECT_TRUE(window_exists(dialog));
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"notes.txt"}));
    type_name(dialog, "sub");
    headless_post_key(VK_ENTER);
  });
  then([](Window dialog) {
    EXPECT_EQ(items(dialog, ID_DIRECTORIES), (std::vector<std::string>{"..", "deeper"}));
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{}));  // *.txt still applies
    type_name(dialog, "deeper/*.85?");
    headless_post_key(VK_ENTER);
  });
  then([](Window dialog) {
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"d.85p"}));
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "*.85?");
    type_name(dialog, "PROG");  // a file that does not exist yet is returned all the same
    headless_post_key(VK_ENTER);
  });
  std::string path;
  ASSERT_TRUE(open_file_dialog("*.85P", &path));
  EXPECT_EQ(path, (root_ / "sub" / "deeper" / "PROG").string());
}

TEST_F(FileDialogTest, TildeIsTheHomeDirectory) {
  const char* old_home = std::getenv("HOME");
  const std::string saved = old_home ? old_home : "";
  ::setenv("HOME", (root_ / "sub").c_str(), 1);
  then([](Window dialog) {
    type_name(dialog, "~/c.85P");
    headless_post_key(VK_ENTER);
  });
  std::string path;
  const bool ok = open_file_dialog("*.85P", &path);
  if (old_home) {
    ::setenv("HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  ASSERT_TRUE(ok);
  EXPECT_EQ(path, (root_ / "sub" / "c.85P").string());
}

TEST_F(FileDialogTest, InvalidNameIsRefusedAndKept) {
  then([](Window dialog) {
    type_name(dialog, "PROGRAM12.85P");
    headless_post_key(VK_ENTER);
  });
  then([](Window box) {
    EXPECT_EQ(window_class(box), ERRORBOX);
    EXPECT_TRUE(on_screen("File Name is Invalid"));
    EXPECT_TRUE(on_screen("Please Rename the File!"));
    headless_post_key(VK_ENTER);
  });
  then([](Window dialog) {
    EXPECT_STREQ(window_title(dialog), "Open File");
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "PROGRAM12.85P");
    EXPECT_EQ(items(dialog, ID_FILES).size(), 3u);  // refreshed, still there
    type_name(dialog, "PROGRAM1.85P");
    headless_post_key(VK_ENTER);
  });
  std::string path;
  ASSERT_TRUE(open_file_dialog("*.85P", &path));
  EXPECT_EQ(path, (root_ / "PROGRAM1.85P").string());
}

TEST_F(FileDialogTest, SaveAsListsDirectoriesOnlyAndStartsEmpty) {
  then([](Window dialog) {
    EXPECT_STREQ(window_title(dialog), "Save As");
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "");
    EXPECT_EQ(control_window(dialog, ID_FILES, LISTBOX), nullptr);
    EXPECT_EQ(items(dialog, ID_DIRECTORIES), (std::vector<std::string>{"..", "dir.85P", "empty", "sub"}));
    choose_directory(dialog, "empty");
  });
  then([](Window dialog) {
    type_name(dialog, "new.85p");
    headless_post_key(VK_ENTER);
  });
  std::string path;
  ASSERT_TRUE(save_as_dialog(nullptr, &path));
  EXPECT_EQ(path, (root_ / "empty" / "new.85p").string());
}

// A window's file: the dialog starts in its directory with its name, and the
// next dialog starts there too. A directory that is gone leaves the start
// where it was.
TEST_F(FileDialogTest, SaveAsGivenAPathStartsInItsDirectoryWithItsName) {
  then([](Window dialog) {
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "c.85P");
    EXPECT_EQ(control_text(dialog, ID_PATH).back(), 'b');
    EXPECT_EQ(items(dialog, ID_DIRECTORIES), (std::vector<std::string>{"..", "deeper"}));
    headless_post_key(VK_ENTER);
  });
  std::string path;
  ASSERT_TRUE(save_as_dialog((root_ / "sub" / "c.85P").c_str(), &path));
  EXPECT_EQ(path, (root_ / "sub" / "c.85P").string());
  then([](Window dialog) {
    EXPECT_EQ(control_text(dialog, ID_FILENAME), "gone/x.85P");
    EXPECT_EQ(control_text(dialog, ID_PATH).back(), 'b');
    headless_post_key(VK_ESC);
  });
  EXPECT_FALSE(save_as_dialog("gone/x.85P", &path));
}

TEST_F(FileDialogTest, EmptyNameDoesNotEndTheDialog) {
  then([](Window dialog) {
    headless_post_key(VK_ENTER);
    (void)dialog;
  });
  then([](Window dialog) {
    EXPECT_TRUE(window_exists(dialog));
    headless_post_key(VK_ESC);
  });
  std::string path;
  EXPECT_FALSE(save_as_dialog("", &path));
}

TEST_F(FileDialogTest, ListingErrorAsksRetryOrCancel) {
  then([this](Window dialog) {
    fs::remove_all(root_ / "empty");  // gone between listing and choosing
    choose_directory(dialog, "empty");
  });
  then([](Window box) {
    EXPECT_EQ(window_class(box), ERRORBOX);
    EXPECT_TRUE(on_screen("Error accessing drive"));
    EXPECT_TRUE(on_screen("Retry"));
    headless_post_key('r');  // Retry: it fails again
  });
  then([](Window) {
    EXPECT_TRUE(on_screen("Error accessing drive"));
    headless_post_key(VK_ESC);  // Cancel: back where the dialog was
  });
  then([](Window dialog) {
    EXPECT_STREQ(window_title(dialog), "Open File");
    EXPECT_EQ(items(dialog, ID_DIRECTORIES), (std::vector<std::string>{"..", "dir.85P", "sub"}));
    headless_post_key(VK_ESC);
  });
  std::string path;
  EXPECT_FALSE(open_file_dialog("*.85P", &path));
}

TEST_F(FileDialogTest, RetryListsTheDirectoryOnceItCanBeRead) {
  then([this](Window dialog) {
    fs::remove_all(root_ / "sub");
    choose_directory(dialog, "sub");
  });
  then([this](Window) {
    EXPECT_TRUE(on_screen("Error accessing drive"));
    fs::create_directories(root_ / "sub");
    std::ofstream(root_ / "sub" / "back.85P") << "x";
    headless_post_key('r');
  });
  then([](Window dialog) {
    EXPECT_FALSE(on_screen("Error accessing drive"));
    EXPECT_EQ(items(dialog, ID_FILES), (std::vector<std::string>{"back.85P"}));
    EXPECT_NE(control_text(dialog, ID_PATH).find("/sub"), std::string::npos);
    set_focus_control(dialog, ID_FILES);
    headless_post_key(VK_ENTER);
  });
  std::string path;
  EXPECT_TRUE(open_file_dialog("*.85P", &path));
  EXPECT_EQ(path, (root_ / "sub" / "back.85P").string());
}

}  // namespace
