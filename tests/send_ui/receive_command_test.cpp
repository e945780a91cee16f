// File, Receive TI85 and Capture TI85 Screen through the whole editor, with
// the simulated calculator on the link driver's wires.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor_fixture.h"
#include "link/link_driver.h"
#include "link/receive_command.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "send_fixture.h"

namespace {

using ReceiveCommand = SendFixture;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// Bytes, not an error.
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
  // One variable for each path through the receiver: a program that opens in a window, a real
  // number that is only saved, and a backup that is refused. The last two share the single result
  // box.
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
  // The variable's data ends two bytes before the end of the file. With 100 data bytes in a file
  // of 170, the compared range is bytes 68 to 167.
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
  EXPECT_EQ(std::filesystem::exists(dir / "A-2.85P"), c.button == ID_RENAME);
  EXPECT_EQ(program_windows().size(), c.button == ID_SKIP ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReceiveExisting,
                         testing::Values(ExistingCase{"Overwrite", ID_OVERWRITE},
                                         ExistingCase{"Rename", ID_RENAME},
                                         ExistingCase{"Skip", ID_SKIP}),
                         [](const testing::TestParamInfo<ExistingCase>& info) {
                           return std::string(info.param.label);
                         });

// A file the disk refuses (here a directory stands where the file would go)
// is never dropped silently: Save As is offered until it is written or the
// user agrees to let it go.
TEST_F(ReceiveCommand, ARefusedFileIsKeptUntilSavedElsewhere) {
  // A directory of that name exists, so the overwrite question comes first; after Overwrite it
  // cannot be opened as a file for writing, which brings the refusal.
  std::filesystem::create_directories(dir / "A.85P");
  CalculatorSession session;
  session.upload.variables = {program_variable("A", {'1'})};
  simulated_start_upload(calculator, session);
  start_recording();
  std::string refused, discard;
  // The steps answer the windows in the order they appear: exists, refusal, Save As, discard, Save
  // As again. Answering N must lead back to Save As, or the typed name would have nowhere to go.
  script({[](Window dialog) { send_message(dialog, MSG_COMMAND, ID_OVERWRITE, 0); },
          answer(&refused, VK_ENTER),
          answer(nullptr, VK_ESC),  // Save As cancelled: asked whether to discard
          answer(&discard, 'N'),    // no: Save As again
          type_file_name("KEPT.85P")});
  command(ID_TI_RECEIVE);
  EXPECT_NE(refused.find("The variable is kept"), std::string::npos) << refused;
  EXPECT_NE(discard.find("Discard A.85P?"), std::string::npos) << discard;
  const Bytes kept = file_bytes(dir / "KEPT.85P");
  ASSERT_GT(kept.size(), 4u);
  // The four bytes before the last two are the variable itself: the length 2, low byte first,
  // which counts the form byte 0 and the one character.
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
  // Holds the Esc back until a second into the receive. No upload is set up, so the receive is
  // still waiting for the calculator then.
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
  // More bad checksums than the receiver is willing to retry, so it gives up instead of recovering
  // by a repeat.
  session.upload.bad_data_checksums = 99;
  simulated_start_upload(calculator, session);
  start_recording();
  record_boxes(1);
  command(ID_TI_RECEIVE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Shown{"Error", "A packet kept failing its checksum; gave up"}));
}

TEST_F(ReceiveCommand, CaptureShowsThePictureInBlocks) {
  CalculatorSession session;
  // The highest bit is the leftmost dot and sixteen bytes make a row, so byte 16 lies directly
  // under byte 0.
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
  // A character covers two dot rows. Column 0 has both dots and gives a full block, column 1 has
  // only the upper dot and gives an upper half block, column 2 is blank.
  EXPECT_NE(shown.find("\u2588\u2580 "), std::string::npos) << shown;
  EXPECT_TRUE(session.done);
}

TEST(ScreenBlocks, TwoDotRowsACell) {
  std::uint8_t picture[TI_SCREEN_BYTES] = {};
  picture[0] = 0xE0;   // row 0: dots 0, 1, 2
  picture[16] = 0xA0;  // row 1: dots 0 and 2
  const std::string text = screen_block_text(picture);
  // Sixty-four dot rows pair up into 32 lines, each of 128 characters and a line end, hence 129.
  EXPECT_EQ(text.size(), 32u * 129u);
  // The blocks are single bytes here, DB full and DF upper half, where the captured screen has
  // them as Unicode. Dots 0 and 2 are set in both rows, dot 1 in the upper one only.
  EXPECT_EQ(text.substr(0, 4), "\xDB\xDF\xDB ");
}

}  // namespace
