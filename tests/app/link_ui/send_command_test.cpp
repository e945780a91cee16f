// File, Send TI85 through the whole editor, with a simulated calculator on
// the link driver's wires.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "link/link_driver.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/link_ui/send_fixture.h"
#include "tests/support/screen_expectation.h"
#include "ti85file/program_file.h"

namespace {

using SendCommand = SendFixture;

const char* const NO_WINDOW = "Edit Window Must Be\nOpen to Send a Program";
const char* const NOT_A_PROGRAM = "Edit Window Must Be\nOpen to a Valid Program";
const char* const NO_PORT_SELECTED = "No Comm Port selected";
const char* const FAILED = "Transmission Error\nPlease Check TI-85";

// The bytes a computer sends for one program: header, acknowledge of the
// clear to send, data packet, end of transmission.
std::vector<Bytes> program_exchange(const std::string& name, const Bytes& ti_text) {
  const std::size_t data_length = ti_text.size() + 3;
  Bytes header = {0x05, 0x06};
  append_le16(header, 4 + name.size());
  Bytes header_data;
  append_le16(header_data, data_length);
  header_data.push_back(0x12);
  header_data.push_back(static_cast<std::uint8_t>(name.size()));
  header_data.insert(header_data.end(), name.begin(), name.end());
  header.insert(header.end(), header_data.begin(), header_data.end());
  append_le16(header, sum_of(header_data));

  Bytes variable;
  append_le16(variable, ti_text.size() + 1);
  variable.push_back(0x00);  // text form
  variable.insert(variable.end(), ti_text.begin(), ti_text.end());
  Bytes data = {0x05, 0x15};
  append_le16(data, data_length);
  data.insert(data.end(), variable.begin(), variable.end());
  append_le16(data, sum_of(variable));
  return {header, {0x05, 0x56, 0x00, 0x00}, data, {0x05, 0x92, 0x00, 0x00}};
}

// --- the checks before anything is sent -----------------------------------

struct RefusedCase {
  const char* label;
  const char* port_text;      // the configured comm-port text
  unsigned present_ports;     // COM ports the machine has
  bool cable;                 // a cable on the port
  const char* open_file;      // a file to open first, or nullptr
  bool new_window;            // a never-saved window
  std::vector<Shown> at_start;
  Shown on_send;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }

class SendRefused : public SendFixture, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SendRefused, ShowsOneBoxAndSendsNothing) {
  const RefusedCase& c = GetParam();
  configure_port(c.port_text);
  calculator.present_ports = c.present_ports;
  if (!c.cable) calculator.hold_dsr_wire = calculator.hold_cts_wire = true;
  if (c.open_file) write_file(c.open_file, "Disp 1\n");
  std::vector<std::string> arguments;
  if (c.open_file) arguments.push_back(c.open_file);
  start_recording(arguments);
  EXPECT_EQ(boxes, c.at_start) << "at start-up";
  boxes.clear();
  if (c.new_window) command(ID_NEW);

  record_boxes(2);
  command(ID_TI_SEND);
  ASSERT_EQ(boxes.size(), 1u);
  // The port messages go on to name the device and what is wrong with it.
  EXPECT_EQ(boxes[0].title, c.on_send.title);
  EXPECT_EQ(boxes[0].text.substr(0, c.on_send.text.size()), c.on_send.text);
  EXPECT_EQ(boxes[0].window_class, ERRORBOX);
  EXPECT_FALSE(boxes[0].notice_behind) << "no notice window before the checks pass";
  EXPECT_TRUE(calculator.received.empty());
  EXPECT_FALSE(link_keys_watched());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SendRefused,
    testing::Values(
        RefusedCase{"NoWindow", "Com2", 0x0F, true, nullptr, false, {}, {"Error", NO_WINDOW}},
        RefusedCase{"TextFile", "Com2", 0x0F, true, "NOTES.TXT", false, {},
                    {"Error", NOT_A_PROGRAM}},
        RefusedCase{"NamedPortAbsent", "Com2", 0x01, true, nullptr, true, {},
                    {"Error", "No Comm Port #2"}},
        RefusedCase{"PortNamedNothing", "Com5", 0x0F, true, nullptr, true,
                    {{"Error", NO_PORT_SELECTED}}, {"Error", "No Comm Port #0"}},
        RefusedCase{"EmptyPortText", "", 0x0F, true, nullptr, true,
                    {{"Error", NO_PORT_SELECTED}}, {"Error", "No Comm Port #0"}},
        RefusedCase{"NoCable", "Com2", 0x0F, false, nullptr, true, {},
                    {"Error", "No Hardware on Port #2"}}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

TEST_F(SendCommand, PortMessagesNameTheDeviceAndThePortsFile) {
  configure_port("Com2");
  calculator.present_ports = 0x01;
  start_recording();
  command(ID_NEW);
  record_boxes(2);
  command(ID_TI_SEND);
  ASSERT_EQ(boxes.size(), 1u);
  const std::string ports = (dir / "config" / "vornak" / "ports").string();
  // Broken into lines at spaces, and after a '/' in a path too long for the box.
  std::string text;
  for (char c : boxes[0].text) {
    if (c != '\n') {
      text += c;
    } else if (text.empty() || text.back() != '/') {
      text += ' ';
    }
  }
  EXPECT_EQ(text, "No Comm Port #2 (" + (dir / "no-such-serial").string() +
                      "2): not found. Set ports in " + ports);
}

// --- the transfer and its outcomes -----------------------------------------

TEST_F(SendCommand, ProgramFileIsSentAsItsVariableByteForByte) {
  const std::uint8_t text[] = {'D', 'i', 's', 'p', ' ', '1', 0xD6, 0x1C, '2'};
  ASSERT_EQ(write_program_file(text, (dir / "PROG1.85P").string(), sizeof text), 0);
  start_recording({"PROG1.85P"});
  ASSERT_EQ(program_windows().size(), 1u);
  Window window = program_windows()[0];
  const std::string before = window_text(window);

  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty()) << "a transfer that succeeds shows no box";
  EXPECT_TRUE(screen_shows({46, screen_rows() - 1}, "PROG1 sent to the calculator  INS |"))
      << screen_text();
  EXPECT_EQ(computer_packets(calculator),
            program_exchange("PROG1", Bytes(std::begin(text), std::end(text))));
  // The image in the buffer is the one the file holds.
  std::uint8_t expected[MAX_IMAGE_LENGTH];
  const std::size_t length = build_program_image(text, "PROG1.85P", sizeof text, expected,
                                                 sizeof expected);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(0, std::memcmp(send_image_buffer(), expected, SIGNATURE_LENGTH)) << "signature";
  EXPECT_EQ(0, std::memcmp(send_image_buffer() + DATA_LENGTH_OFFSET, expected + DATA_LENGTH_OFFSET,
                           length - DATA_LENGTH_OFFSET))
      << "data section and checksum";

  EXPECT_EQ(window_text(window), before) << "the window's text is sent from a copy";
  EXPECT_EQ(program_file_name(window), (dir / "PROG1.85P").string());
  EXPECT_FALSE(link_keys_watched());
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE);
}

TEST_F(SendCommand, NoticeShowsDuringTheTransferAndClosesAfter) {
  start_recording();
  command(ID_NEW);
  type("Disp 1");
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_NE(screen_during_transfer.find(SEND_NOTICE_TEXT), std::string::npos)
      << screen_during_transfer;
  EXPECT_EQ(screen_text().find(SEND_NOTICE_TEXT), std::string::npos);
}

TEST_F(SendCommand, NeverSavedWindowGoesAsUnnamedAndStaysWithoutName) {
  start_recording();
  command(ID_NEW);
  type("A\x0D" "B");  // Enter makes a line end, sent as the calculator's newline
  Window window = program_windows().at(0);
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(screen_row_text(screen_rows() - 1).find(" UNNAMED sent to the calculator "),
            std::string::npos);
  EXPECT_EQ(computer_packets(calculator), program_exchange("UNNAMED", {'A', 0xD6, 'B'}));
  EXPECT_EQ(program_file_name(window), "");
  EXPECT_STREQ(window_title(window), "Un-Named");

  // A second send still finds no name on it.
  calculator.transcript.clear();
  command(ID_TI_SEND);
  EXPECT_EQ(computer_packets(calculator), program_exchange("UNNAMED", {'A', 0xD6, 'B'}));
}

TEST_F(SendCommand, EmptyWindowSendsAnEmptyText) {
  start_recording();
  command(ID_NEW);
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty());
  const std::vector<Bytes> packets = computer_packets(calculator);
  EXPECT_EQ(packets, program_exchange("UNNAMED", {}));
  ASSERT_EQ(packets.size(), 4u);
  EXPECT_EQ(packets[2][2], 3) << "variable data length 3";
}

TEST_F(SendCommand, LowerCase85pIsAProgram) {
  const std::uint8_t text[] = {'X'};
  ASSERT_EQ(write_program_file(text, (dir / "prog2.85p").string(), sizeof text), 0);
  start_recording({"prog2.85p"});
  ASSERT_EQ(program_windows().size(), 1u);
  const std::string name = program_file_name(program_windows()[0]);
  ASSERT_EQ(name.substr(name.size() - 4), ".85p") << "opened under the name as given";
  // The calculator gets the program name in upper case.
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(computer_packets(calculator), program_exchange("PROG2", {'X'}));
}

// The program goes by the name Save keeps: the one its file holds (a link's
// target's here), and the calculator gets no name it could not use.
TEST_F(SendCommand, TheProgramGoesByTheNameItsFileHolds) {
  const std::uint8_t text[] = {'X'};
  ASSERT_EQ(write_program_file(text, (dir / "LOOP.85P").string(), sizeof text), 0);
  std::filesystem::create_symlink("LOOP.85P", dir / "LINK.85P");
  start_recording({"LINK.85P", "A-B.85P"});
  ASSERT_EQ(program_windows().size(), 2u);
  record_boxes(2);
  command(ID_TI_SEND);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text.substr(0, 25), "A-B.85P:\nBad Program Name") << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("A-Z, a-z, 0-9"), std::string::npos) << boxes[0].text;
  EXPECT_TRUE(calculator.received.empty());

  boxes.clear();
  send_message(program_windows()[0], MSG_SETFOCUS, 1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(computer_packets(calculator), program_exchange("LOOP", {'X'}));
}

struct OutcomeCase {
  const char* label;
  CalculatorScript script;
  Shown shown;
  std::size_t packets_sent;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.label; }

CalculatorScript answer(Bytes packet) {
  CalculatorScript s;
  s.answer = std::move(packet);
  return s;
}
CalculatorScript header_reply(Bytes packet) {
  CalculatorScript s;
  s.header_reply = std::move(packet);
  return s;
}
CalculatorScript data_reply(Bytes packet) {
  CalculatorScript s;
  s.data_reply = std::move(packet);
  return s;
}

CalculatorScript skip_unacknowledged() {
  CalculatorScript s = answer(calculator_skip(2));
  s.end_reply = {};
  return s;
}

class SendOutcome : public SendFixture, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(SendOutcome, ShowsItsBoxOverTheNotice) {
  const OutcomeCase& c = GetParam();
  calculator.script = c.script;
  start_recording();
  command(ID_NEW);
  type("Disp 1");
  Window window = program_windows().at(0);
  record_boxes(2);
  command(ID_TI_SEND);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], c.shown);
  EXPECT_EQ(boxes[0].window_class, c.shown.title == "Error" ? ERRORBOX : MESSAGEBOX);
  EXPECT_TRUE(boxes[0].notice_behind) << "the notice stays until the box is dismissed";
  EXPECT_FALSE(notice_open());
  EXPECT_EQ(screen_text().find(SEND_NOTICE_TEXT), std::string::npos);
  EXPECT_EQ(computer_packets(calculator).size(), c.packets_sent);
  EXPECT_EQ(screen_row_text(screen_rows() - 1).find("sent to the calculator"), std::string::npos);
  EXPECT_FALSE(link_keys_watched());
  EXPECT_EQ(calculator.control, LINK_CONTROL_RELEASE) << "wires released after any result";
  EXPECT_EQ(window_text(window), "Disp 1");
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, SendOutcome,
    testing::Values(
        // header, acknowledge of the skip, end of transmission
        OutcomeCase{"SkipReason2", answer(calculator_skip(2)),
                    {"Warning", "Send Program Skipped\nFrom Calculator"}, 3},
        OutcomeCase{"SkipWithoutTheLastReply", skip_unacknowledged(),
                    {"Error", FAILED}, 3},
        OutcomeCase{"QuitReason1", answer(calculator_skip(1)),
                    {"Warning", "Send Program Quit\nFrom Calculator"}, 2},
        OutcomeCase{"QuitReason3", answer(calculator_skip(3)),
                    {"Warning", "Send Program Quit\nFrom Calculator"}, 2},
        OutcomeCase{"ErrorReplyToHeader", header_reply(calculator_packet(0x5A)),
                    {"Error", FAILED}, 1},
        OutcomeCase{"ErrorReplyToData", data_reply(calculator_packet(0x5A)), {"Error", FAILED},
                    3},
        OutcomeCase{"OtherMachine", header_reply(calculator_packet(0x56, 0x23)),
                    {"Error", FAILED}, 1},
        OutcomeCase{"NoAnswerToHeader", header_reply({}), {"Error", FAILED}, 1}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.label); });

TEST_F(SendCommand, EscWhileWaitingEndsTheTransferAndKeysNeverReachTheEditor) {
  calculator.script.answer = {};  // the user at the calculator never decides
  start_recording();
  command(ID_NEW);
  type("Disp 1");
  Window window = program_windows().at(0);
  // Typed while the calculator is being waited for, a second into the send.
  keys_from_second = 1.0;
  headless_post_text("xy");
  headless_post_key(VK_ESC);
  record_boxes(2);
  send_message(application_window(), MSG_COMMAND, ID_TI_SEND, 0);
  kit_run_until_idle();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Shown{"Send TI85", "Send Cancelled"})) << "cancelled, not an error";
  EXPECT_EQ(boxes[0].window_class, MESSAGEBOX);
  EXPECT_EQ(computer_packets(calculator).size(), 1u) << "no end of transmission after Esc";
  EXPECT_EQ(window_text(window), "Disp 1") << "keys typed during the transfer are dropped";
  EXPECT_FALSE(link_keys_watched());
  EXPECT_FALSE(link_abort_requested());

  // Keys typed afterwards reach the window again.
  type("z");
  EXPECT_EQ(window_text(window), "Disp 1z");
}

}  // namespace
