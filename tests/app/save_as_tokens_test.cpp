// Options, Save As Tokens through the whole editor: the toggle and its place
// in the configuration record, and Save writing token form where the text
// has one and text form, whole, where it has none.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"
#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

namespace {

class SaveAsTokens : public EditorTest {
 protected:
  // Starts on LOOP.85P holding the text (TI-85 codes) in text form.
  void start_on(const std::string& text) {
    write_file("LOOP.85P", program_image_of(text.c_str(), "LOOP.85P"));
    start({"LOOP.85P"});
    ASSERT_EQ(program_windows().size(), 1u);
  }

  void choose_save_as_tokens() {
    key('O', MOD_ALT);
    key('O');
  }

  // The program's bytes after its length word, as the file holds them.
  std::vector<std::uint8_t> program_bytes(const std::string& name) {
    const std::string image = read_file(name);
    std::vector<FileVariable> variables;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(image.data()),
                                              image.size());
    if (read_file_variables(bytes, &variables) != READ_OK || variables.size() != 1) return {};
    const std::span<const std::uint8_t> data = variables[0].data;
    const std::optional<std::uint16_t> length = read_le16(data, 0);
    if (!length || data.size() < 2u + *length) return {};
    return std::vector<std::uint8_t>(data.begin() + 2, data.begin() + 2 + *length);
  }
};

TEST_F(SaveAsTokens, TheToggleIsKeptInTheHighByteAt35AndSaveWritesTokenForm) {
  start_on(
      "Disp \"HI\"\xD6"
      "For(I,1,3)\xD6"
      "End");
  EXPECT_FALSE(menu_item_checked(main_menu_bar(), ID_SAVEASTOKENS)) << "off by default";
  command(ID_SAVE);
  ASSERT_EQ(program_bytes("LOOP.85P").at(0), TEXT_FORM);

  choose_save_as_tokens();
  EXPECT_TRUE(menu_item_checked(main_menu_bar(), ID_SAVEASTOKENS));
  type("x");
  key(VK_BACKSPACE);
  command(ID_SAVE);
  const std::vector<std::uint8_t> tokens = program_bytes("LOOP.85P");
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens[0], 0xE9) << "Disp's token, not the form byte of text form";
  EXPECT_EQ(program_text_of(dir / "LOOP.85P"),
            "Disp \"HI\"\xD6"
            "For(I,1,3)\xD6"
            "End");
  EXPECT_FALSE(text_changed(program_windows()[0]));

  // The reserved field's low byte stays as earlier files have it.
  command(ID_SAVEOPTIONS);
  const std::string saved = read_file("config/VORNAK.cfg");
  ASSERT_EQ(saved.size(), std::size_t{CONFIGURATION_SIZE});
  EXPECT_EQ(static_cast<unsigned char>(saved[35]), 66);
  EXPECT_EQ(static_cast<unsigned char>(saved[36]), 0x01);

  finish_editor();
  started = false;
  reset_configuration_state();
  reset_main_menu_bar();
  start();
  EXPECT_TRUE(menu_item_checked(main_menu_bar(), ID_SAVEASTOKENS)) << "as saved";
  EXPECT_TRUE(editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS));
}

// A file that holds another program's name (a copy of LOOP.85P) keeps it in
// token form as in text form.
TEST_F(SaveAsTokens, TheTokenFormKeepsTheProgramNameTheFileHolds) {
  write_file("COPY.85P", program_image_of("Disp 1", "LOOP.85P"));
  start({"COPY.85P"});
  choose_save_as_tokens();
  type("2");
  command(ID_SAVE);
  const std::string image = read_file("COPY.85P");
  std::vector<FileVariable> variables;
  ASSERT_EQ(read_file_variables({reinterpret_cast<const std::uint8_t*>(image.data()), image.size()},
                                &variables),
            READ_OK);
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0].name, "LOOP");
  EXPECT_NE(program_bytes("COPY.85P").at(0), TEXT_FORM);
  EXPECT_EQ(program_text_of(dir / "COPY.85P"), "2Disp 1");
}

// Never half a token form: the text form, whole, and a message saying why.
TEST_F(SaveAsTokens, AProgramWithoutATokenFormIsSavedInTextFormWithTheReason) {
  start_on("Disp  1");
  choose_save_as_tokens();
  type("2");
  std::string shown;
  script({answer(&shown, VK_ENTER)});
  command(ID_SAVE);
  EXPECT_NE(shown.find("LOOP.85P is saved in text form:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("line 1, column 7: the token form keeps no space here"), std::string::npos)
      << shown;
  EXPECT_EQ(program_bytes("LOOP.85P").at(0), TEXT_FORM);
  EXPECT_EQ(program_text_of(dir / "LOOP.85P"), "2Disp  1");
  EXPECT_FALSE(text_changed(program_windows()[0]));
}

// The token form goes only over the file the window read, as the text form
// does: another program's changes are asked about first.
TEST_F(SaveAsTokens, SavingTokensOverAFileChangedOnDiskAsksFirst) {
  start_on("Disp 1");
  choose_save_as_tokens();
  type("x");
  const std::string theirs = program_image_of("Disp 2", "LOOP.85P");
  write_file("LOOP.85P", theirs);
  std::string shown;
  script({answer(&shown, VK_ESC)});
  command(ID_SAVE);
  EXPECT_NE(shown.find("LOOP.85P was changed on disk since it was opened."), std::string::npos)
      << shown;
  EXPECT_EQ(read_file("LOOP.85P"), theirs);
}

}  // namespace
