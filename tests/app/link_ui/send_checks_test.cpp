// File, Send TI85 checks the program first and asks before sending one with
// errors; with Options, Save As Tokens it sends the token form where the text
// has one.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "link/link_driver.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/link_ui/send_fixture.h"
#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"

namespace {

class SendChecks : public SendFixture {
 protected:
  // The program variable's data the calculator got (its length word and the
  // program), from the data packet; empty when nothing was sent.
  Bytes sent_variable() {
    const std::vector<Bytes> packets = computer_packets(calculator);
    if (packets.size() < 3 || packets[2].size() < 4 || packets[2][1] != 0x15) return {};
    const std::optional<std::uint16_t> length = read_le16(packets[2], 2);
    if (!length || packets[2].size() < 4u + *length) return {};
    return Bytes(packets[2].begin() + 4, packets[2].begin() + 4 + *length);
  }

  // The text the calculator would read from the sent variable.
  std::string sent_text() {
    const Bytes data = sent_variable();
    std::vector<std::uint8_t> text(PROGRAM_BUFFER_SIZE);
    std::size_t length = 0;
    if (data.empty() || read_program_data(data, text.data(), &length) != READ_OK)
      return "unreadable";
    return std::string(text.begin(), text.begin() + static_cast<long>(length));
  }

  // The boxes' texts on one line each (they are broken at spaces).
  std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const Shown& box : boxes) {
      std::string text = box.text;
      for (char& c : text) c = c == '\n' ? ' ' : c;
      texts.push_back(text);
    }
    return texts;
  }

  void send_typed(const char* text) {
    start_recording();
    command(ID_NEW);
    type(text);
  }
};

TEST_F(SendChecks, AProgramWithErrorsIsSentOnlyWhenTheUserSaysSo) {
  send_typed(
      "Goto X\x0D"
      "For(I,1,2)");
  // Enter presses No, which has the focus.
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_EQ(box_texts(), std::vector<std::string>{
                             "UNNAMED has 2 errors (first: line 1, there is no Lbl X in the "
                             "program). Send anyway?"});
  EXPECT_FALSE(boxes.at(0).notice_behind) << "asked before anything is sent";
  EXPECT_TRUE(calculator.received.empty());

  script({[](Window) { headless_post_key('Y'); }});
  command(ID_TI_SEND);
  EXPECT_EQ(sent_text(),
            "Goto X\xD6"
            "For(I,1,2)");
}

TEST_F(SendChecks, WarningsAloneAskNothing) {
  send_typed(
      "Lbl A\x0D"
      "Disp 1");
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty()) << box_texts().at(0);
  EXPECT_EQ(sent_text(),
            "Lbl A\xD6"
            "Disp 1");
}

TEST_F(SendChecks, SaveAsTokensSendsTheTokenFormOrTheTextFormAndWhy) {
  send_typed(
      "Disp 1\x0D"
      "For(I,1,3)\x0D"
      "End");
  key('O', MOD_ALT);
  key('O');
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_TRUE(boxes.empty());
  const Bytes tokens = sent_variable();
  ASSERT_FALSE(tokens.empty());
  EXPECT_NE(tokens.at(2), TEXT_FORM) << "token form, no form byte";
  EXPECT_EQ(sent_text(),
            "Disp 1\xD6"
            "For(I,1,3)\xD6"
            "End");

  // A space the token form does not keep: the text form goes, whole.
  calculator.transcript.clear();
  type(
      "\x0D"
      "Disp  2");
  record_boxes(1);
  command(ID_TI_SEND);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"UNNAMED was sent in text form: line 4, column "
                                                  "6: the token form keeps no space here"});
  EXPECT_EQ(sent_variable().at(2), TEXT_FORM);
  EXPECT_EQ(sent_text(),
            "Disp 1\xD6"
            "For(I,1,3)\xD6"
            "End\xD6"
            "Disp  2");
}

}  // namespace
