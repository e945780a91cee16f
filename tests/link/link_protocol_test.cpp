#include "link/link_protocol.h"

#include <gtest/gtest.h>

#include "link/testing/images.h"
#include "link/testing/link_fixture.h"
#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"

namespace {

using LinkProtocol = LinkFixture;

FileDate fixed_date() {
  return {1995, 3, 7, 14, 5, 30};
}

// The program PROG1 holding the text "AB".
Bytes prog1_image() {
  const std::uint8_t text[] = {'A', 'B'};
  Bytes image(128);
  image.resize(build_program_image(text, "PROG1.85P", 2, image.data(), image.size(), fixed_date));
  return image;
}

const Bytes PROG1_HEADER = {0x05, 0x06, 0x09, 0x00, 0x05, 0x00, 0x12, 0x05,
                            'P',  'R',  'O',  'G',  '1',  0x85, 0x01};
const Bytes PROG1_DATA = {0x05, 0x15, 0x05, 0x00, 0x03, 0x00, 0x00, 'A', 'B', 0x86, 0x00};
const Bytes ACK_FROM_COMPUTER = {0x05, 0x56, 0x00, 0x00};
const Bytes END_FROM_COMPUTER = {0x05, 0x92, 0x00, 0x00};
const Bytes ACK = calculator_packet(0x56);
const Bytes CTS = calculator_packet(0x09);

std::vector<WirePacket> wire(std::initializer_list<std::pair<bool, Bytes>> packets) {
  std::vector<WirePacket> out;
  for (const auto& [from_calculator, bytes] : packets) out.push_back({from_calculator, bytes});
  return out;
}

void expect_wire(const SimulatedCalculator& calculator, const std::vector<WirePacket>& expected) {
  ASSERT_EQ(calculator.transcript.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calculator.transcript[i].from_calculator, expected[i].from_calculator)
        << "packet " << i;
    EXPECT_EQ(calculator.transcript[i].bytes, expected[i].bytes) << "packet " << i;
  }
}

constexpr bool CALC = true;
constexpr bool PC = false;

int send(const Bytes& image) {
  return ti_send_image(image.data(), image.size());
}

TEST_F(LinkProtocol, SendsOneProgramByteForByte) {
  calculator.script.answer_delay_ns = 3'000'000'000;  // the user takes a while to accept
  calculator.poll_cost_ns = 10000;
  EXPECT_EQ(send(prog1_image()), LINK_OK);
  expect_wire(calculator, wire({{PC, PROG1_HEADER},
                                {CALC, ACK},
                                {CALC, CTS},
                                {PC, ACK_FROM_COMPUTER},
                                {PC, PROG1_DATA},
                                {CALC, ACK},
                                {PC, END_FROM_COMPUTER},
                                {CALC, ACK}}));
  EXPECT_TRUE(link_keys_watched()) << "the caller ends the watch";
}

TEST_F(LinkProtocol, SendsEveryEntryOfAnImageThenOneEnd) {
  const Bytes image = image_of({{0x12, "A", {0x01, 0x00, 0x00}},
                                {0x00, "XYZZY12345", {0xFF, 0xFE, 0x10, 0x20}},
                                {0x04, "L1", {}}});
  EXPECT_EQ(send(image), LINK_OK);
  expect_wire(calculator,
              wire({{PC, {0x05, 0x06, 0x05, 0x00, 0x03, 0x00, 0x12, 0x01, 'A', 0x57, 0x00}},
                    {CALC, ACK},
                    {CALC, CTS},
                    {PC, ACK_FROM_COMPUTER},
                    {PC, {0x05, 0x15, 0x03, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00}},
                    {CALC, ACK},
                    {PC, {0x05, 0x06, 0x0E, 0x00, 0x04, 0x00, 0x00, 0x0A, 'X',  'Y',
                          'Z',  'Z',  'Y',  '1',  '2',  '3',  '4',  '5',  0xCB, 0x02}},
                    {CALC, ACK},
                    {CALC, CTS},
                    {PC, ACK_FROM_COMPUTER},
                    {PC, {0x05, 0x15, 0x04, 0x00, 0xFF, 0xFE, 0x10, 0x20, 0x2D, 0x02}},
                    {CALC, ACK},
                    {PC, {0x05, 0x06, 0x06, 0x00, 0x00, 0x00, 0x04, 0x02, 'L', '1', 0x83, 0x00}},
                    {CALC, ACK},
                    {CALC, CTS},
                    {PC, ACK_FROM_COMPUTER},
                    {PC, {0x05, 0x15, 0x00, 0x00, 0x00, 0x00}},
                    {CALC, ACK},
                    {PC, END_FROM_COMPUTER},
                    {CALC, ACK}}));
}

TEST_F(LinkProtocol, DamagedImagesAreRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    Bytes image;
  };
  std::vector<Case> cases;
  const Bytes good = prog1_image();
  Bytes image = good;
  image[10] = 0x01;
  cases.push_back({"byte 10 of the signature not zero", image});
  image = good;
  image[2] = 't';
  cases.push_back({"signature letter", image});
  image = good;
  ++image[image.size() - 2];
  cases.push_back({"checksum off by one", image});
  image = good;
  image.pop_back();
  cases.push_back({"checksum cut off", image});
  cases.push_back({"shorter than a signature", Bytes(good.begin(), good.begin() + 9)});
  cases.push_back({"no data-section length", Bytes(good.begin(), good.begin() + 54)});
  image = good;
  write_le16(image.data() + DATA_LENGTH_OFFSET, 0x7FFF);
  cases.push_back({"data section beyond the image", image});
  image = good;
  image.push_back(0x00);
  cases.push_back({"a byte after the checksum", image});
  cases.push_back({"entry header beyond the data section",
                   image_with_section({0x0E, 0x00, 0x01, 0x00, 0x12, 0x09})});
  cases.push_back({"entry cut inside its header length", image_with_section({0x05})});
  // PROG1's entry: header length, data length, type, name length, the five
  // letters of its name, then the data length again.
  const std::size_t entry = DATA_SECTION_OFFSET;
  const std::size_t second_data_length = entry + 2 + 4 + 5;
  image = good;
  write_le16(image.data() + entry, 0xF0);
  fix_checksum(image);
  cases.push_back({"entry header beyond the data section", image});
  image = good;
  write_le16(image.data() + second_data_length, 0x40);
  fix_checksum(image);
  cases.push_back({"entry data beyond the data section", image});
  image = good;
  write_le16(image.data() + entry, 3);
  fix_checksum(image);
  cases.push_back({"entry header shorter than its fixed fields", image});
  cases.push_back({"name of 11 characters", image_of({{0x12, "ABCDEFGHIJK", {1, 0, 0}}})});

  for (const Case& c : cases) {
    link_unwatch_keys();
    EXPECT_EQ(send(c.image), LINK_BAD_IMAGE) << c.what;
    EXPECT_FALSE(link_keys_watched()) << c.what;
  }
  EXPECT_TRUE(calculator.received.empty());
}

TEST_F(LinkProtocol, AnImageWithNoEntriesSendsOnlyTheEnd) {
  EXPECT_EQ(send(image_of({})), LINK_OK);
  expect_wire(calculator, wire({{PC, END_FROM_COMPUTER}, {CALC, ACK}}));
}

struct ReplyCase {
  const char* what;
  Bytes header_reply;
  Bytes answer;
  Bytes data_reply;
  int result;
};

class LinkProtocolReplies : public LinkFixture, public testing::WithParamInterface<ReplyCase> {};

TEST_P(LinkProtocolReplies, ClassifiesTheCalculatorsReply) {
  const ReplyCase& c = GetParam();
  calculator.script.header_reply = c.header_reply;
  calculator.script.answer = c.answer;
  calculator.script.data_reply = c.data_reply;
  EXPECT_EQ(send(prog1_image()), c.result) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkProtocolReplies,
    testing::Values(
        ReplyCase{"machine id 05 accepted everywhere", calculator_packet(0x56, 0x05),
                  calculator_packet(0x09, 0x05), calculator_packet(0x56, 0x05), LINK_OK},
        ReplyCase{
            "clear to send with bytes 2 and 3 set", ACK, {0x85, 0x09, 0x12, 0x34}, ACK, LINK_OK},
        ReplyCase{"error in place of the header's acknowledge", calculator_packet(0x5A), CTS, ACK,
                  LINK_CALC_ERROR},
        ReplyCase{"error in place of the data's acknowledge", ACK, CTS, calculator_packet(0x5A),
                  LINK_CALC_ERROR},
        ReplyCase{"header acknowledged by another machine", calculator_packet(0x56, 0x95), CTS, ACK,
                  LINK_BAD_MACHINE},
        ReplyCase{"header acknowledged by the computer's id with the top bit off",
                  calculator_packet(0x56, 0x04), CTS, ACK, LINK_BAD_MACHINE},
        ReplyCase{"clear to send from another machine", ACK, calculator_packet(0x09, 0x00), ACK,
                  LINK_BAD_MACHINE},
        ReplyCase{"data acknowledged by another machine", ACK, CTS, calculator_packet(0x56, 0x86),
                  LINK_BAD_MACHINE},
        ReplyCase{"clear to send in place of an acknowledge", CTS, CTS, ACK, LINK_BAD_COMMAND},
        ReplyCase{"acknowledge in place of clear to send", ACK, ACK, ACK, LINK_BAD_COMMAND},
        ReplyCase{"skip/exit too long for the reply buffer",
                  ACK,
                  {0x85, 0x36, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02, 0x00},
                  ACK,
                  LINK_BAD_COMMAND}));

TEST_F(LinkProtocol, SkipWithReasonTwoEndsTheTransmission) {
  calculator.script.answer = calculator_skip(2);
  EXPECT_EQ(send(prog1_image()), LINK_CALC_SKIP);
  expect_wire(calculator, wire({{PC, PROG1_HEADER},
                                {CALC, ACK},
                                {CALC, calculator_skip(2)},
                                {PC, ACK_FROM_COMPUTER},
                                {PC, END_FROM_COMPUTER},
                                {CALC, ACK}}));
}

TEST_F(LinkProtocol, SkipWithTheLastReplyMissingTimesOut) {
  calculator.script.answer = calculator_skip(2);
  calculator.script.end_reply = {};
  calculator.poll_cost_ns = 20000;
  EXPECT_EQ(send(prog1_image()), LINK_TIMEOUT);
  EXPECT_EQ(computer_packets(calculator).back(), END_FROM_COMPUTER);
}

TEST_F(LinkProtocol, QuitWithAnyOtherReasonIsOnlyAcknowledged) {
  for (std::uint8_t reason : {1, 3}) {
    calculator.transcript.clear();
    calculator.script.answer = calculator_skip(reason);
    EXPECT_EQ(send(prog1_image()), LINK_CALC_EXIT) << int(reason);
    expect_wire(calculator, wire({{PC, PROG1_HEADER},
                                  {CALC, ACK},
                                  {CALC, calculator_skip(reason)},
                                  {PC, ACK_FROM_COMPUTER}}));
  }
}

TEST_F(LinkProtocol, EscWhileWaitingForTheCalculatorAbortsWithoutAnEnd) {
  calculator.script.answer_delay_ns = 60'000'000'000;
  calculator.poll_cost_ns = 20000;
  type_key(2.0, 'x');
  type_key(4.0, LINK_KEY_ESC);
  EXPECT_EQ(send(prog1_image()), LINK_ABORTED);
  EXPECT_GE(calculator.now_ns, 4'000'000'000u) << "no time-out while the user decides";
  expect_wire(calculator, wire({{PC, PROG1_HEADER}, {CALC, ACK}}));
  EXPECT_EQ(keyboard.taken, 2);
}

TEST_F(LinkProtocol, TimeOuts) {
  struct Case {
    const char* what;
    long stop_after_bits;
    Bytes end_reply;
  };
  const Case cases[] = {
      {"silent during the header", 20, ACK},
      {"silent during the header's acknowledge", 15 * 8 + 9, ACK},
      {"silent during the data", (15 + 8 + 4) * 8 + 30, ACK},
      {"no acknowledge of the end", -1, {}},
  };
  for (const Case& c : cases) {
    SimulatedCalculator fresh;
    fresh.poll_cost_ns = 20000;
    fresh.stop_after_bits = c.stop_after_bits;
    fresh.script.end_reply = c.end_reply;
    simulated_attach(fresh);
    keyboard.clock = &fresh;
    ASSERT_EQ(link_open_port(2), 0);
    EXPECT_EQ(send(prog1_image()), LINK_TIMEOUT) << c.what;
  }
  link_set_hardware(nullptr);
}

TEST(LinkReplies, ClassifiedByMachineThenCommand) {
  struct Case {
    Bytes reply;
    int result;
  };
  const Case cases[] = {
      {{0x85, 0x56, 0x00, 0x00}, LINK_OK},          {{0x05, 0x56, 0xFF, 0xFF}, LINK_OK},
      {{0x85, 0x5A, 0x00, 0x00}, LINK_CALC_ERROR},  {{0x05, 0x5A, 0x01, 0x00}, LINK_CALC_ERROR},
      {{0x85, 0x09, 0x00, 0x00}, LINK_BAD_COMMAND}, {{0x85, 0x92, 0x00, 0x00}, LINK_BAD_COMMAND},
      {{0x00, 0x56, 0x00, 0x00}, LINK_BAD_MACHINE}, {{0x86, 0x5A, 0x00, 0x00}, LINK_BAD_MACHINE},
  };
  for (const Case& c : cases) EXPECT_EQ(ti_classify_reply(c.reply.data()), c.result);

  EXPECT_EQ(ti_classify_answer(Bytes{0x05, 0x09, 1, 2}.data()), TiAnswer::ClearToSend);
  EXPECT_EQ(ti_classify_answer(Bytes{0x85, 0x36, 1, 0}.data()), TiAnswer::SkipExit);
  EXPECT_EQ(ti_classify_answer(Bytes{0x85, 0x56, 0, 0}.data()), TiAnswer::BadCommand);
  EXPECT_EQ(ti_classify_answer(Bytes{0x25, 0x09, 0, 0}.data()), TiAnswer::BadMachine);
  EXPECT_EQ(ti_skip_result(2), LINK_CALC_SKIP);
  EXPECT_EQ(ti_skip_result(0), LINK_CALC_EXIT);
}

}  // namespace
