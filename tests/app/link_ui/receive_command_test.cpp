// File, Receive TI85 and Capture TI85 Screen through the whole editor, with
// the simulated calculator on the link driver's wires.
#include "link_ui/receive_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "link/link_driver.h"
#include "link/testing/receive_cases.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/link_ui/send_fixture.h"
#include "ti85file/program_file.h"

namespace {

using ReceiveCommand = SendFixture;

Bytes file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The data part of the example token-form program, as a calculator sends it.
SentVariable example_loop() {
  std::vector<SentVariable> variables;
  file_variables(file_bytes(std::filesystem::path(VORNAK_SOURCE_DIR) / "examples" / "LOOP.85P"),
                 variables);
  return variables.at(0);
}

TEST_F(ReceiveCommand, ProgramsOpenAsTextAndTheRestIsListed) {
  CalculatorSession session;
  const SentVariable loop = example_loop();
  session.upload.variables = {loop, {0x00, "x", Bytes(10, 0x01)}, backup_variable()};
  simulated_start_upload(calculator, session, 2'000'000'000);
  start_recording();
  record_boxes(2);
  command(ID_TI_RECEIVE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Receive TI85");
  EXPECT_EQ(boxes[0].text, "Saved x.85N (real number)\nA backup cannot be received; skipped");
  EXPECT_NE(screen_during_transfer.find("2nd LINK, SEND, PRGM"), std::string::npos)
      << screen_during_transfer;

  // The program file holds the calculator's bytes; its window the text.
  const Bytes file = file_bytes(dir / "LOOP.85P");
  ASSERT_GT(file.size(), 57u);
  EXPECT_EQ(Bytes(file.end() - 2 - static_cast<long>(loop.data.size()), file.end() - 2), loop.data);
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_EQ(window_text(program_windows()[0]).substr(0, 6), "ClLCD\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "x.85N"));
  EXPECT_FALSE(link_keys_watched());
}

struct ExistingCase {
  const char* label;
  int button;  // the answer to "exists"
};

void PrintTo(const ExistingCase& c, std::ostream* out) { *out << c.label; }

class ReceiveExisting : public SendFixture, public testing::WithParamInterface<ExistingCase> {};

TEST_P(ReceiveExisting, AsksOverwriteRenameOrSkip) {
  const ExistingCase& c = GetParam();
  std::ofstream(dir / "A.85P") << "old";
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'})};
  simulated_start_upload(calculator, session);
  start_recording();
  std::string asked;
  script({[&](Window dialog) {
    asked = screen_text();
    send_message(dialog, MSG_COMMAND, c.button, 0);
  }});
  command(ID_TI_RECEIVE);
  EXPECT_NE(asked.find("A.85P already exists."), std::string::npos) << asked;
  const bool overwritten = file_bytes(dir / "A.85P") != Bytes{'o', 'l', 'd'};
  EXPECT_EQ(overwritten, c.button == ID_OVERWRITE);
  // Rename keeps both, the new one named as its file: a name the calculator
  // can use.
  EXPECT_EQ(std::filesystem::exists(dir / "A2.85P"), c.button == ID_RENAME);
  if (c.button == ID_RENAME) {
    EXPECT_EQ(program_name_in(dir / "A2.85P"), "A2");
  }
  EXPECT_EQ(program_windows().size(), c.button == ID_SKIP ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReceiveExisting,
                         testing::Values(ExistingCase{"Overwrite", ID_OVERWRITE},
                                         ExistingCase{"Rename", ID_RENAME},
                                         ExistingCase{"Skip", ID_SKIP}),
                         [](const testing::TestParamInfo<ExistingCase>& info) {
                           return std::string(info.param.label);
                         });

// A program received over a file that a window holds: with unsaved
// changes the question says so, and Overwrite reloads the window, so that
// its next Save cannot put the old text back over the program; without
// changes the window is reloaded after writing.
struct OpenCase {
  const char* label;
  bool on_disk;     // the window's file exists (else it is a new window's name)
  bool changed;     // the window holds unsaved changes
  int key;          // the answer to the question
  bool written;     // the file then holds the program received
  const char* shown;  // the window's text afterwards
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.label; }

class ReceiveOverAWindow : public SendFixture, public testing::WithParamInterface<OpenCase> {};

TEST_P(ReceiveOverAWindow, AsksAndReloadsTheWindow) {
  const OpenCase& c = GetParam();
  if (c.on_disk) {
    ASSERT_EQ(write_program_file(reinterpret_cast<const std::uint8_t*>("OLD"), (dir / "A.85P").string(), 3),
              WRITE_OK);
  }
  const Bytes before = file_bytes(dir / "A.85P");
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'})};
  simulated_start_upload(calculator, session);
  start_recording({"A.85P"});
  Window window = program_windows().at(0);
  if (c.changed) type("x");
  std::string asked;
  script({answer(&asked, c.key)});
  command(ID_TI_RECEIVE);
  const char* first_line = !c.changed   ? "A.85P already exists."
                           : c.on_disk ? "A.85P already exists, and a window holds it"
                                       : "A window holds A.85P";
  EXPECT_NE(asked.find(first_line), std::string::npos) << asked;
  EXPECT_EQ(asked.find("Overwrite and reload") != std::string::npos, c.changed) << asked;

  EXPECT_EQ(file_bytes(dir / "A.85P") != before, c.written);
  if (c.written) {
    EXPECT_EQ(program_text_of(dir / "A.85P"), "1");
  }
  ASSERT_TRUE(window_exists(window));
  EXPECT_EQ(window_text(window), c.shown);
  EXPECT_EQ(text_changed(window), !c.written && c.changed);
  EXPECT_EQ(std::filesystem::exists(dir / "A2.85P"), c.key == 'r');
  if (c.written) {
    // The next Save writes the program received, not the old text.
    command(ID_SAVE);
    EXPECT_EQ(program_text_of(dir / "A.85P"), "1");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveOverAWindow,
    testing::Values(OpenCase{"ChangedOverwrite", true, true, 'o', true, "1"},
                    OpenCase{"ChangedRename", true, true, 'r', false, "xOLD"},
                    OpenCase{"ChangedSkip", true, true, 's', false, "xOLD"},
                    OpenCase{"UnchangedOverwrite", true, false, 'o', true, "1"},
                    OpenCase{"NewWindowChangedOverwrite", false, true, 'o', true, "1"},
                    OpenCase{"NewWindowChangedSkip", false, true, 's', false, "x"}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.label); });

// Esc at "exists" does not drop the program: the calculator was told it
// arrived. It is kept, and the save dialog asks where it goes; only a yes to
// "Discard?" lets it go.
TEST_F(ReceiveCommand, EscAtTheQuestionKeepsTheProgramAndAsksWhereToSaveIt) {
  std::ofstream(dir / "A.85P") << "old";
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'}), program_variable("B", {'2'})};
  std::ofstream(dir / "B.85P") << "old";
  simulated_start_upload(calculator, session);
  start_recording();
  std::string discard;
  script({answer(nullptr, VK_ESC),      // A exists: Esc
          answer(nullptr, VK_ESC),      // the save dialog cancelled
          answer(&discard, 'N'),        // not discarded: the dialog again
          type_file_name("KEPT.85P"),
          answer(nullptr, VK_ESC),      // B exists: Esc
          answer(nullptr, VK_ESC),      // cancelled
          answer(nullptr, 'Y')});       // discarded
  command(ID_TI_RECEIVE);
  EXPECT_NE(discard.find("Discard A.85P?"), std::string::npos) << discard;
  EXPECT_EQ(program_text_of(dir / "KEPT.85P"), "1");
  EXPECT_EQ(file_bytes(dir / "A.85P"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(file_bytes(dir / "B.85P"), (Bytes{'o', 'l', 'd'}));
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_STREQ(window_title(program_windows()[0]), "KEPT.85P");
}

// A file the disk refuses (here a directory stands where the file would go)
// is never dropped silently: Save As is offered until it is written or the
// user agrees to let it go.
TEST_F(ReceiveCommand, ARefusedFileIsKeptUntilSavedElsewhere) {
  std::filesystem::create_directories(dir / "A.85P");
  std::ofstream(dir / "OLD.85P") << "old";
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'})};
  simulated_start_upload(calculator, session);
  start_recording();
  std::string refused, discard, replace;
  script({[](Window dialog) { send_message(dialog, MSG_COMMAND, ID_OVERWRITE, 0); },
          answer(&refused, VK_ENTER),
          answer(nullptr, VK_ESC),  // Save As cancelled: asked whether to discard
          answer(&discard, 'N'),    // no: Save As again
          type_file_name("OLD.85P"),
          answer(&replace, 'N'),    // a file that is there is not replaced: Save As again
          type_file_name("KEPT.85P")});
  command(ID_TI_RECEIVE);
  EXPECT_NE(refused.find(" A.85P: "), std::string::npos) << refused;
  EXPECT_NE(refused.find(" Permission denied "), std::string::npos) << refused;
  EXPECT_NE(refused.find("The variable is kept"), std::string::npos) << refused;
  EXPECT_NE(discard.find("Discard A.85P?"), std::string::npos) << discard;
  EXPECT_NE(replace.find("OLD.85P already exists."), std::string::npos) << replace;
  EXPECT_EQ(file_bytes(dir / "OLD.85P"), (Bytes{'o', 'l', 'd'}));
  const Bytes kept = file_bytes(dir / "KEPT.85P");
  ASSERT_GT(kept.size(), 4u);
  EXPECT_EQ(Bytes(kept.end() - 6, kept.end() - 2), (Bytes{0x02, 0x00, 0x00, '1'}));
  ASSERT_EQ(program_windows().size(), 1u);
  EXPECT_STREQ(window_title(program_windows()[0]), "KEPT.85P");
}

TEST_F(ReceiveCommand, ARefusedFileIsDroppedOnlyWhenTheUserSaysSo) {
  std::filesystem::create_directories(dir / "A.85P");
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'})};
  simulated_start_upload(calculator, session);
  start_recording();
  std::string question;
  script({[](Window dialog) { send_message(dialog, MSG_COMMAND, ID_OVERWRITE, 0); },
          answer(nullptr, VK_ENTER),   // the refusal
          answer(nullptr, VK_ESC),     // Save As cancelled
          answer(&question, 'Y')});    // discard it
  command(ID_TI_RECEIVE);
  EXPECT_NE(question.find("Discard A.85P?"), std::string::npos) << question;
  EXPECT_NE(question.find("It has not been saved anywhere."), std::string::npos) << question;
  EXPECT_TRUE(program_windows().empty());
}

TEST_F(ReceiveCommand, EscIsReportedAsCancelled) {
  start_recording();
  keys_from_second = 1.0;
  headless_post_key(VK_ESC);
  record_boxes(1);
  command(ID_TI_RECEIVE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Shown{"Receive TI85", "Receive Cancelled"}));
  EXPECT_EQ(boxes[0].window_class, MESSAGEBOX) << "not the error box";
}

TEST_F(ReceiveCommand, FailuresHaveTheirMessages) {
  CalculatorSession session;
  session.upload.variables = {program_variable("P", {'Q'})};
  session.upload.bad_data_checksums = 99;
  simulated_start_upload(calculator, session);
  start_recording();
  record_boxes(1);
  command(ID_TI_RECEIVE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Shown{"Error", "A packet kept failing its checksum; gave up"}));
}

// A peer that sends more data than its header declared is refused at that
// packet with what happened, not with a disk that is full for every name.
TEST_F(ReceiveCommand, DataLongerThanDeclaredIsRefusedWithATrueMessage) {
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'}), declares_less("LIAR")};
  simulated_start_upload(calculator, session);
  start_recording();
  record_boxes(2);
  command(ID_TI_RECEIVE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Shown{"Error",
                             "The data sent was not as long as its header said; refused\n"
                             "1 variable(s) received before it were kept"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "A.85P"));
  EXPECT_FALSE(std::filesystem::exists(dir / "LIAR.85P"));
  EXPECT_EQ(program_windows().size(), 1u);
}

// Ports set in a file others could change: Send, Receive and Capture refuse
// alike, with the box start-up showed (the file's name and mode), not with a
// port "not found" although the file names it; nothing crosses the link.
TEST_F(ReceiveCommand, EveryTransferRefusesADistrustedPortsFileAlike) {
  ASSERT_EQ(chmod((dir / "config" / "vornak" / "ports").c_str(), 0666), 0);
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'})};
  simulated_start_upload(calculator, session);
  start_recording();
  ASSERT_EQ(boxes.size(), 1u);
  const Shown at_start = boxes[0];
  EXPECT_NE(at_start.text.find("is writable by others (mode 0666)"), std::string::npos) << at_start.text;
  command(ID_NEW);
  for (const int transfer : {ID_TI_SEND, ID_TI_RECEIVE, ID_TI_CAPTURE}) {
    SCOPED_TRACE(transfer);
    boxes.clear();
    record_boxes(2);
    command(transfer);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], at_start);
    EXPECT_EQ(boxes[0].window_class, ERRORBOX);
  }
  EXPECT_TRUE(calculator.received.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "A.85P"));
}

TEST_F(ReceiveCommand, CaptureShowsThePictureInBlocks) {
  CalculatorSession session;
  session.upload.screen[0] = 0xC0;   // two dots top left
  session.upload.screen[16] = 0x80;  // and one below the first
  calculator.session = &session;
  start_recording();
  std::string shown;
  script({[&](Window) {
    shown = screen_text();
    headless_post_key(VK_ESC);
  }});
  command(ID_TI_CAPTURE);
  EXPECT_NE(shown.find("TI-85 Screen"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\u2588\u2580 "), std::string::npos) << shown;
  EXPECT_TRUE(session.done);
}

// Save... in the picture's box over a file that is there asks first: Esc
// and No leave the file's bytes as they were, Yes replaces them; a file that
// cannot be written is named with the reason. A name of a kind of picture
// it does not write is refused before anything is asked.
TEST_F(ReceiveCommand, CaptureSaveAsksBeforeReplacingAFile) {
  std::ofstream(dir / "old.pbm") << "my notes\n";
  std::ofstream(dir / "shot.gif") << "gif";
  std::filesystem::create_symlink("/dev/null", dir / "device.pbm");
  CalculatorSession session;
  session.upload.screen[0] = 0x80;
  calculator.session = &session;
  start_recording();
  const auto save = [](Window dialog) { send_message(dialog, MSG_COMMAND, ID_SCREENSAVE, 0); };
  std::string asked, offered, failed, kind, offered_again;
  const auto offered_name = [](std::string* name) {
    return [name](Window dialog) {
      *name = control_text(dialog, ID_FILENAME);
      headless_post_key(VK_ESC);
    };
  };
  script({save, type_file_name("old.pbm"), answer(&asked, VK_ESC),  // cancelled
          save, type_file_name("old.pbm"), answer(nullptr, 'N'),    // another name
          offered_name(&offered),
          save, type_file_name("shot.gif"), answer(&kind, VK_ENTER), offered_name(&offered_again),
          save, type_file_name("device.pbm"), answer(nullptr, 'Y'), answer(&failed, VK_ENTER),
          answer(nullptr, VK_ESC)});  // the picture's box
  command(ID_TI_CAPTURE);
  EXPECT_NE(asked.find("old.pbm already exists."), std::string::npos) << asked;
  EXPECT_NE(asked.find("Replace it?"), std::string::npos) << asked;
  EXPECT_EQ(offered, "old.pbm") << "the name refused is offered to mend";
  EXPECT_NE(kind.find(" shot.gif: "), std::string::npos) << kind;
  EXPECT_NE(kind.find(" Screen pictures are .png or .pbm files "), std::string::npos) << kind;
  EXPECT_EQ(offered_again, "shot.gif");
  EXPECT_EQ(file_bytes(dir / "shot.gif"), (Bytes{'g', 'i', 'f'}));
  EXPECT_NE(failed.find(" device.pbm: "), std::string::npos) << failed;
  EXPECT_NE(failed.find(" Permission denied "), std::string::npos) << failed;
  EXPECT_EQ(file_bytes(dir / "old.pbm"), (Bytes{'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n'}));

  calculator.session = &session;
  session.done = false;
  script({save, type_file_name("old.pbm"), answer(nullptr, 'Y'), answer(nullptr, VK_ESC)});
  command(ID_TI_CAPTURE);
  const Bytes replaced = file_bytes(dir / "old.pbm");
  ASSERT_GT(replaced.size(), 3u);
  EXPECT_EQ(Bytes(replaced.begin(), replaced.begin() + 3), (Bytes{'P', '4', '\n'}));
}

TEST(ScreenBlocks, TwoDotRowsACell) {
  std::uint8_t picture[TI_SCREEN_BYTES] = {};
  picture[0] = 0xE0;   // row 0: dots 0, 1, 2
  picture[16] = 0xA0;  // row 1: dots 0 and 2
  const std::string text = screen_block_text(picture);
  EXPECT_EQ(text.size(), 32u * 129u);
  EXPECT_EQ(text.substr(0, 4), "\xDB\xDF\xDB ");
}

}  // namespace
