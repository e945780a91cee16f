#include "link/link_receive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "link/received_files.h"
#include "link/screen_picture.h"
#include "link/testing/link_fixture.h"
#include "link/testing/receive_cases.h"
#include "tests/support/scratch_directory.h"
#include "ti85file/variable_file.h"

namespace {

using LinkReceive = LinkFixture;

const Bytes ACK_FROM_COMPUTER = {0x05, 0x56, 0x00, 0x00};
const Bytes CTS_FROM_COMPUTER = {0x05, 0x09, 0x00, 0x00};
const Bytes ERR_FROM_COMPUTER = {0x05, 0x5A, 0x00, 0x00};
const Bytes SKIP_FROM_COMPUTER = {0x05, 0x36, 0x01, 0x00, 0x02, 0x02, 0x00};

class ReceiveSequence : public LinkFixture, public testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveSequence, TakesWhatFitsAndSkipsTheRest) {
  const ReceiveCase& c = GetParam();
  CalculatorSession session = upload_session(c);
  // The user needs three seconds at the calculator: no time-out meanwhile.
  simulated_start_upload(calculator, session, 3'000'000'000);
  calculator.poll_cost_ns = 10000;

  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), c.result);
  expect_received(c, received);
  EXPECT_EQ(session.skipped, c.skipped);
  EXPECT_EQ(session.errors_asked, c.errors_asked);
  EXPECT_EQ(session.done, c.result == LINK_OK);
  EXPECT_TRUE(link_keys_watched()) << "the caller ends the watch";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiveSequence, testing::ValuesIn(receive_cases()));

TEST_F(LinkReceive, OneProgramExchangedByteForByte) {
  CalculatorSession session;
  session.upload.variables = {program_variable("AB", {'X'})};
  simulated_start_upload(calculator, session);
  TiReceived received;
  ASSERT_EQ(ti_receive_variables(received), LINK_OK);
  EXPECT_EQ(computer_packets(calculator),
            (std::vector<Bytes>{ACK_FROM_COMPUTER, CTS_FROM_COMPUTER, ACK_FROM_COMPUTER,
                                ACK_FROM_COMPUTER}));
}

TEST_F(LinkReceive, RefusalIsASkipPacket) {
  CalculatorSession session;
  session.upload.variables = {backup_variable()};
  simulated_start_upload(calculator, session);
  TiReceived received;
  ASSERT_EQ(ti_receive_variables(received), LINK_OK);
  EXPECT_EQ(computer_packets(calculator),
            (std::vector<Bytes>{ACK_FROM_COMPUTER, SKIP_FROM_COMPUTER, ACK_FROM_COMPUTER}));
  ASSERT_EQ(received.refused.size(), 1u);
  EXPECT_EQ(received.refused[0].why, TiRefusal::Backup);
}

// The data of a peer that declared less is refused before it is
// acknowledged; programs whose length word lies, and names longer than a
// file holds, are told apart from variables too big for a file.
TEST_F(LinkReceive, DataOfAnotherLengthThanDeclaredIsNotAcknowledged) {
  CalculatorSession session;
  session.upload.variables = {declares_less("LIAR")};
  simulated_start_upload(calculator, session);
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_DATA_NOT_DECLARED);
  EXPECT_EQ(computer_packets(calculator),
            (std::vector<Bytes>{ACK_FROM_COMPUTER, CTS_FROM_COMPUTER}));
  EXPECT_TRUE(received.variables.empty());
}

TEST_F(LinkReceive, EachRefusalSaysWhy) {
  CalculatorSession session;
  session.upload.variables = {program_variable("ABCDEFGHI", {'1'}), too_big("HUGE"),
                              program_length_too_long("BAD"), backup_variable()};
  simulated_start_upload(calculator, session);
  TiReceived received;
  ASSERT_EQ(ti_receive_variables(received), LINK_OK);
  EXPECT_TRUE(received.variables.empty());
  EXPECT_EQ(refused_lines(received),
            (std::vector<std::string>{"ABCDEFGHI: name too long (9 bytes, at most 8); skipped",
                                      "HUGE: 33000 bytes, too big for a file; skipped",
                                      "BAD: its program length disagrees with its data; skipped",
                                      "A backup cannot be received; skipped"}));
}

TEST_F(LinkReceive, ChecksumErrorAsksAgainWithErr) {
  CalculatorSession session;
  session.upload.variables = {program_variable("AB", {'X'})};
  session.upload.bad_data_checksums = 1;
  simulated_start_upload(calculator, session);
  TiReceived received;
  ASSERT_EQ(ti_receive_variables(received), LINK_OK);
  EXPECT_EQ(computer_packets(calculator),
            (std::vector<Bytes>{ACK_FROM_COMPUTER, CTS_FROM_COMPUTER, ERR_FROM_COMPUTER,
                                ACK_FROM_COMPUTER, ACK_FROM_COMPUTER}));
}

TEST_F(LinkReceive, TimeOutInTheMiddleOfAPacket) {
  CalculatorSession session;
  session.upload.variables = {program_variable("AB", {'X'})};
  simulated_start_upload(calculator, session);
  calculator.stop_after_bits = 20;  // two bytes and a half of the header
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_TIMEOUT);
  EXPECT_TRUE(received.variables.empty());
}

TEST_F(LinkReceive, EscWhileWaitingForTheCalculator) {
  type_key(2.0, LINK_KEY_ESC);
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_ABORTED);
  EXPECT_TRUE(calculator.received.empty()) << "nothing sent";
}

TEST_F(LinkReceive, PacketOfTheWrongKind) {
  simulated_send(calculator, {0x85, 0x15, 0x01, 0x00, 0x07, 0x07, 0x00});
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_BAD_COMMAND);
}

TEST_F(LinkReceive, CalculatorQuits) {
  simulated_send(calculator, calculator_skip(1));
  TiReceived received;
  EXPECT_EQ(ti_receive_variables(received), LINK_CALC_EXIT);
  EXPECT_EQ(computer_packets(calculator), (std::vector<Bytes>{ACK_FROM_COMPUTER}));
}

TEST_F(LinkReceive, ScreenCapture) {
  CalculatorSession session;
  for (std::size_t i = 0; i < session.upload.screen.size(); ++i)
    session.upload.screen[i] = static_cast<std::uint8_t>(i * 7);
  for (bool bad : {false, true}) {
    session.upload.bad_screen_checksum = bad;
    session.done = false;
    calculator.session = &session;
    std::uint8_t picture[TI_SCREEN_BYTES] = {};
    bool checksum_ok = !bad;
    ASSERT_EQ(ti_capture_screen(picture, &checksum_ok), LINK_OK);
    EXPECT_EQ(checksum_ok, !bad) << "the picture comes with a bad checksum too";
    EXPECT_EQ(Bytes(picture, picture + TI_SCREEN_BYTES), session.upload.screen);
    EXPECT_TRUE(session.done);
  }
  EXPECT_EQ(computer_packets(calculator)[0], (Bytes{0x05, 0x6D, 0x00, 0x00}));
}

// --- the files -----------------------------------------------------------

class ReceivedFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }
  ScratchDirectory scratch{"vornak-received"};
  std::filesystem::path dir = scratch.path();
};

Bytes file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ReceivedFiles, NamesAndExtensionsByType) {
  struct Case {
    std::uint8_t type;
    std::string name;
    const char* file;
  };
  for (const Case& c : {Case{0x12, "PROG1", "PROG1.85P"}, Case{0x00, "x", "x.85N"},
                        Case{0x0C, "Str1", "Str1.85S"}, Case{0x06, "MAT", "MAT.85M"},
                        Case{0x09, "cc", "cc.85C"}, Case{0x11, "PIC", "PIC.85I"},
                        Case{0x12, "a\xC1" "b", "a_b.85P"}, Case{0x12, "", "VAR.85P"},
                        Case{0x42, "Q", "Q.85U"}}) {
    EXPECT_EQ(received_file_name({c.type, c.name, {}}), c.file);
  }
}

TEST_F(ReceivedFiles, FileHoldsTheBytesTheCalculatorSent) {
  const SentVariable sent = program_variable("LOOP", {0x8E, 0x30, 0xD6, 0x8F});
  const TiVariable variable{sent.type, sent.name, sent.data};
  const std::string path = (dir / received_file_name(variable)).string();
  ASSERT_EQ(save_received_variable(variable, path), WRITE_OK);
  const Bytes file = file_bytes(path);
  // The data section: header length, size, type, name length, name, size,
  // then the variable's bytes exactly as sent.
  Bytes section = {0x08, 0x00, static_cast<std::uint8_t>(sent.data.size()), 0x00, 0x12, 0x04,
                   'L',  'O',  'O',  'P',  static_cast<std::uint8_t>(sent.data.size()), 0x00};
  section.insert(section.end(), sent.data.begin(), sent.data.end());
  ASSERT_EQ(file.size(), 57 + section.size());
  EXPECT_EQ(Bytes(file.begin() + 55, file.end() - 2), section);
  EXPECT_EQ(std::string(file.begin() + 11, file.begin() + 30), "Program file dated ");
  // And the editor's reader takes it back.
  std::vector<std::uint8_t> work(PROGRAM_BUFFER_SIZE), text(PROGRAM_BUFFER_SIZE);
  std::size_t length = 0;
  EXPECT_EQ(read_program_file(path, work.data(), text.data(), &length), READ_OK);
}

// Where its file is taken a variable is renamed, and its file after it: a
// name the calculator can use, within 8 characters and never reserved.
TEST_F(ReceivedFiles, FreeNameAfterTheTakenOnes) {
  const TiVariable a{PROGRAM_TYPE, "A", {0x01, 0x00, 0x00}};
  std::string path;
  EXPECT_EQ(free_variable(a, dir.string(), &path).name, "A");
  EXPECT_EQ(path, (dir / "A.85P").string());
  for (const char* taken : {"A.85P", "A2.85P", "PROGRAMS.85P", "PROGRAM2.85P", "Q.85P", "x.85N"}) {
    std::ofstream(dir / taken) << "x";
  }
  struct Case {
    TiVariable variable;
    const char* name;
  };
  const Case cases[] = {
      {a, "A3"},
      {{PROGRAM_TYPE, "PROGRAMS", {}}, "PROGRAM3"},
      {{PROGRAM_TYPE, "Q", {}}, "Q10"},  // Q2 to Q9 are the calculator's
      {{0x00, "x", {}}, "x2"},
  };
  for (const Case& c : cases) {
    const TiVariable renamed = free_variable(c.variable, dir.string(), &path);
    EXPECT_EQ(renamed.name, c.name);
    EXPECT_EQ(path, (dir / received_file_name(renamed)).string()) << c.name;
    EXPECT_EQ(renamed.data, c.variable.data);
  }
  // A name that is taken another way (a window holds it) is passed over too.
  const auto third_taken = [](const std::string& name) { return name.ends_with("/A3.85P"); };
  EXPECT_EQ(free_variable(a, dir.string(), &path, third_taken).name, "A4");
  EXPECT_EQ(path, (dir / "A4.85P").string());
}

}  // namespace

namespace {

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

TEST(ScreenPicture, PbmAndPngHoldTheDots) {
  std::uint8_t picture[TI_SCREEN_BYTES] = {};
  picture[0] = 0x80;                    // top left
  picture[TI_SCREEN_BYTES - 1] = 0x01;  // bottom right
  EXPECT_TRUE(screen_dot(picture, 0, 0));
  EXPECT_TRUE(screen_dot(picture, 127, 63));
  EXPECT_FALSE(screen_dot(picture, 1, 0));

  const Bytes pbm = screen_file_bytes("shot.pbm", picture);
  ASSERT_EQ(pbm.size(), 10 + TI_SCREEN_BYTES);
  EXPECT_EQ(std::string(pbm.begin(), pbm.begin() + 10), "P4\n128 64\n");
  EXPECT_EQ(pbm[10], 0x80);

  const Bytes png = screen_file_bytes("SHOT.PNG", picture);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  EXPECT_EQ(be32(png, 16), 128u);
  EXPECT_EQ(be32(png, 20), 64u);
  // IDAT after the 25-byte IHDR chunk: zlib header, one stored block of
  // 64 rows of a filter byte and 16 inverted bytes (1 is white in PNG).
  const std::size_t idat = 8 + 25;
  EXPECT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
  const std::size_t raw = idat + 8 + 2 + 5;
  EXPECT_EQ(png[raw], 0x00) << "filter byte";
  EXPECT_EQ(png[raw + 1], 0x7F) << "the top-left dot dark";
  EXPECT_EQ(png[raw + 63 * 17 + 16], 0xFE) << "the bottom-right dot dark";
}

}  // namespace
