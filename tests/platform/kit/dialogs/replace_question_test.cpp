// The question before a file is written over: when it is asked, what it
// says, and what each answer means.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"
#include "tests/support/scratch_directory.h"

namespace {

class ReplaceQuestionTest : public DialogTest {
 protected:
  ScratchDirectory scratch{"vornak-replace-question"};
};

TEST_F(ReplaceQuestionTest, NothingThereAndNoWindowAsksNothing) {
  // A modal box here would fail the test: no step waits for one.
  EXPECT_EQ(ask_replace_file(scratch.file("new.txt"), false), REPLACE_FILE);
}

TEST_F(ReplaceQuestionTest, AFileOrADanglingLinkIsAskedAbout) {
  std::ofstream(scratch.file("notes.txt")) << "kept\n";
  ASSERT_EQ(::symlink("nowhere", scratch.file("link.txt").c_str()), 0);
  struct Case {
    const char* file;
    int key;
    ReplaceAnswer expected;
  };
  for (const Case& c :
       {Case{"notes.txt", 'y', REPLACE_FILE}, Case{"notes.txt", 'n', REPLACE_OTHER_NAME},
        Case{"notes.txt", VK_ESC, REPLACE_CANCEL}, Case{"link.txt", 'y', REPLACE_FILE}}) {
    std::string shown;
    then([&shown, c](Window) {
      shown = screen_text();
      headless_post_key(c.key);
    });
    EXPECT_EQ(ask_replace_file(scratch.file(c.file), false), c.expected) << c.file << " " << c.key;
    EXPECT_NE(shown.find(std::string(c.file) + " already exists."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Replace it?"), std::string::npos) << shown;
  }
}

// A window that holds the file with unsaved changes is asked about even
// where no file is there yet; the question says what the write costs.
TEST_F(ReplaceQuestionTest, AWindowWithUnsavedChangesIsAskedAboutWithItsOwnButtons) {
  constexpr int kOverwrite = 301, kRename = 302, kSkip = 303;
  const ReplaceQuestion three{nullptr,
                              "Replace it, keep both, or skip it?",
                              {"~Overwrite", kOverwrite},
                              {" ~Rename ", kRename},
                              {"  ~Skip  ", kSkip},
                              "~Overwrite and reload"};
  std::ofstream(scratch.file("A.85P")) << "old";
  struct Case {
    const char* file;
    int key;
    ReplaceAnswer expected;
    const char* first_line;
  };
  for (const Case& c :
       {Case{"A.85P", 'o', REPLACE_FILE, "A.85P already exists, and a window holds it"},
        Case{"B.85P", 'r', REPLACE_OTHER_NAME, "A window holds B.85P"},
        Case{"B.85P", 's', REPLACE_SKIP, "A window holds B.85P"},
        Case{"B.85P", VK_ESC, REPLACE_CANCEL, "A window holds B.85P"}}) {
    std::string shown;
    then([&shown, c](Window) {
      shown = screen_text();
      headless_post_key(c.key);
    });
    EXPECT_EQ(ask_replace_file(scratch.file(c.file), true, three), c.expected)
        << c.file << " " << c.key;
    for (const char* part : {c.first_line, "with unsaved changes: writing the file reloads",
                             "that window, and its changes are lost.",
                             "Replace it, keep both, or skip it?", "Overwrite and reload"}) {
      EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
    }
  }
}

}  // namespace
