#include "ti85file/program_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ti85file/program_file.h"
#include "ti85file/variable_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

ProgramCheck checked(const std::string& text) {
  return check_program(Bytes(text.begin(), text.end()));
}

std::string listed(const ProgramCheck& check) {
  std::string out;
  for (const CheckFinding& finding : check.findings) {
    out += std::to_string(finding.line) + ":" + std::to_string(finding.column) + ": " +
           program_message_text(finding.message,
                                std::string(finding.subject.begin(), finding.subject.end())) +
           "\n";
  }
  return out;
}

struct FaultCase {
  const char* program;  // TI-85 codes; \xD6 ends a line
  size_t line, column;
  ProgramMessage message;
  const char* subject;
};

// One fault each: where it is reported and what is said.
TEST(ProgramChecker, FindsEachFault) {
  const FaultCase cases[] = {
      // Errors.
      {"Goto A\xD6Lbl B\xD6Goto B", 1, 6, ProgramMessage::NO_LABEL, "A"},
      {"Lbl A\xD6Menu(1,\"GO\",A,2,\"NO\",B)", 2, 22, ProgramMessage::NO_LABEL, "B"},
      {"Disp 1\xD6"
       "End",
       2, 1, ProgramMessage::END_WITHOUT_BLOCK, ""},
      {"For(I,1,3):End:End", 1, 16, ProgramMessage::END_WITHOUT_BLOCK, ""},
      {"Disp 1\xD6"
       "For(I,1,3)\xD6"
       "Disp I",
       2, 1, ProgramMessage::BLOCK_NOT_CLOSED, "For("},
      {"While 1\xD6"
       "Disp 1",
       1, 1, ProgramMessage::BLOCK_NOT_CLOSED, "While"},
      {"Repeat A\xD6"
       "Disp 1",
       1, 1, ProgramMessage::BLOCK_NOT_CLOSED, "Repeat"},
      {"Disp 0\xD6If A\xD6Then\xD6"
       "Disp 1",
       2, 1, ProgramMessage::BLOCK_NOT_CLOSED, "If"},
      {"Disp 1\xD6"
       "Else\xD6"
       "Disp 2",
       2, 1, ProgramMessage::ELSE_OUTSIDE_IF, ""},
      {"For(I,1,2)\xD6"
       "Else\xD6"
       "End",
       2, 1, ProgramMessage::ELSE_OUTSIDE_IF, ""},
      {"Disp 1\xD6Then\xD6"
       "End",
       2, 1, ProgramMessage::THEN_NOT_AFTER_IF, ""},
      {"If A\xD6"
       "Disp 1\xD6Then\xD6"
       "End",
       3, 1, ProgramMessage::THEN_NOT_AFTER_IF, ""},
      {"If A Then\xD6"
       "Disp 1",
       1, 6, ProgramMessage::THEN_NOT_AFTER_IF, ""},
      {"Disp 1\xD6If A", 2, 1, ProgramMessage::IF_LAST, ""},
      {"Outpt(9,1,\"A\")", 1, 7, ProgramMessage::OUTPT_ROW, "9"},
      {"Outpt(0,1,A", 1, 7, ProgramMessage::OUTPT_ROW, "0"},
      {"Outpt(\x1A"
       "1,1,A",
       1, 7, ProgramMessage::OUTPT_ROW,
       "\x1A"
       "1"},
      {"Outpt(1,22,A", 1, 9, ProgramMessage::OUTPT_COLUMN, "22"},
      {"Menu(1,\"GO\")", 1, 1, ProgramMessage::MENU_ARGUMENTS, ""},
      {"Menu(\"GO\",1,A)", 1, 1, ProgramMessage::MENU_ARGUMENTS, ""},
      {"Menu(1,\"GO\",\"A\")", 1, 1, ProgramMessage::MENU_ARGUMENTS, ""},
      {"Menu()", 1, 1, ProgramMessage::MENU_ARGUMENTS, ""},
      {"ABCDEFGHI\x1C"
       "A",
       1, 1, ProgramMessage::NAME_TOO_LONG, "ABCDEFGHI"},
      {"Disp A#2", 1, 7, ProgramMessage::NO_TOKEN, "#"},
      {"Disp 2\x05"
       "Foo",
       1, 7, ProgramMessage::NO_TOKEN,
       "\x05"
       "Foo"},
      // Warnings.
      {"Lbl A\xD6Lbl A\xD6Goto A", 2, 5, ProgramMessage::LABEL_TWICE, "A"},
      {"Lbl A\xD6"
       "Disp 1",
       1, 5, ProgramMessage::LABEL_UNUSED, "A"},
      {"Disp \"0123456789012345678901\"", 1, 6, ProgramMessage::TEXT_PAST_EDGE, ""},
      {"Disp 1,\"0123456789012345678901\"", 1, 8, ProgramMessage::TEXT_PAST_EDGE, ""},
      {"Outpt(1,20,\"ABC\")", 1, 12, ProgramMessage::TEXT_PAST_EDGE, ""},
      {"Disp 1\xD6Stop\xD6"
       "Disp 2\xD6"
       "Disp 3",
       3, 1, ProgramMessage::UNREACHABLE, "Stop"},
      {"Return:Disp 2", 1, 8, ProgramMessage::UNREACHABLE, "Return"},
      {"Lbl A\xD6Goto A\xD6"
       "Disp 2",
       3, 1, ProgramMessage::UNREACHABLE, "Goto"},
      {"If A\xD6Then\xD6Stop\xD6"
       "Disp 1\xD6"
       "End",
       4, 1, ProgramMessage::UNREACHABLE, "Stop"},
  };
  for (const FaultCase& c : cases) {
    const ProgramCheck check = checked(c.program);
    ASSERT_EQ(check.findings.size(), 1u) << c.program << "\n" << listed(check);
    const CheckFinding& finding = check.findings[0];
    EXPECT_EQ(finding.message, c.message) << c.program << "\n" << listed(check);
    EXPECT_EQ(finding.line, c.line) << c.program;
    EXPECT_EQ(finding.column, c.column) << c.program;
    EXPECT_EQ(std::string(finding.subject.begin(), finding.subject.end()), c.subject) << c.program;
    EXPECT_EQ(finding.severity, program_message(c.message).severity);
    EXPECT_EQ(check.errors + check.warnings, 1u);
  }
}

// What the calculator accepts is never an error.
TEST(ProgramChecker, AcceptsWhatTheCalculatorRuns) {
  const char* const programs[] = {
      "",
      "Outpt(2,1,A\xD6Outpt(8,21,\"X\"",  // ")" left off
      "Disp sin (A\xD6[[1,2][3,4]\x1C"
      "M",                                 // brackets left off
      "If A:Then:Disp 1:Else:Disp 2:End",  // commands joined with ':'
      "If A\xD6Then\xD6If B\xD6Then\xD6"
      "End\xD6"
      "End",  // nested
      "For(I,1,3)\xD6While I<2\xD6Repeat 1\xD6"
      "End\xD6"
      "End\xD6"
      "End",
      "If A\xD6Stop\xD6"
      "Disp 1",  // a Stop that runs only sometimes
      "If A\xD6Goto B\xD6"
      "Disp 1\xD6Lbl B",
      "IS>(A,3)\xD6Goto B\xD6"
      "Disp 1\xD6Lbl B",
      "A  +  B\x1C"
      "C",  // spaces where the detokenizer writes none
      "Disp  \"A\",   B",
      "Lbl A \xD6Goto  A",  // spaces around a label's name
      "Disp \"OPEN",  // a string closed by the line end
      "Lbl A\xD6Menu(1,\"GO\",A,2,S,A)",
      "Outpt(A,B,\"012345678901234567890\"",
      "Disp \"012345678901234567890\"",  // exactly 21 characters
      "Stop\xD6\xD6",                    // nothing but empty lines after Stop
      "Return",
  };
  for (const char* program : programs) {
    const ProgramCheck check = checked(program);
    EXPECT_EQ(listed(check), "") << program;
  }
}

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The example programs and a program that ran on a real calculator are clean.
TEST(ProgramChecker, ExamplesAndARealProgramAreClean) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(VORNAK_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".85P") files.push_back(entry.path());
  }
  files.push_back(std::filesystem::path(VORNAK_SOURCE_DIR) / "tests/ti85file/fixtures/RND.85g");
  ASSERT_GE(files.size(), 5u);
  for (const auto& path : files) {
    std::vector<FileVariable> variables;
    const Bytes file = read_file(path);
    ASSERT_EQ(read_file_variables(file, &variables), READ_OK) << path;
    ASSERT_EQ(variables.size(), 1u) << path;
    Bytes text(PROGRAM_BUFFER_SIZE);
    size_t length = 0;
    ASSERT_EQ(read_program_text(variables[0].data.subspan(2), text.data(), &length), READ_OK);
    text.resize(length);
    const ProgramCheck check = check_program(text);
    EXPECT_EQ(listed(check), "") << path;
    EXPECT_TRUE(check.token_size.has_value()) << path;
  }
}

// Sizes on the calculator: the program-length word and the program; text
// form adds its form byte.
TEST(ProgramChecker, TellsTheSizeInBothForms) {
  const ProgramCheck check = checked("Disp 12");  // E9 44 '1' '2' 00
  EXPECT_EQ(check.text_size, 2u + 1u + 7u);
  EXPECT_EQ(check.token_size, 2u + 5u);
  const ProgramCheck empty = checked("");
  EXPECT_EQ(empty.text_size, 3u);
  EXPECT_EQ(empty.token_size, 2u);
  EXPECT_FALSE(checked("A#").token_size.has_value());
}

// Several faults come in the order of the text.
TEST(ProgramChecker, ListsFindingsInTextOrder) {
  const ProgramCheck check = checked(
      "Goto X\xD6Lbl Y\xD6"
      "End\xD6While 1\xD6Lbl NINELETTR:Goto NINELETTR");
  EXPECT_EQ(listed(check),
            "1:6: there is no Lbl X in the program\n"
            "2:5: nothing goes to Lbl Y\n"
            "3:1: End without an open If-Then, For(, While or Repeat\n"
            "4:1: While is not closed by an End\n"
            "5:5: the name 'NINELETTR' is longer than 8 characters\n"
            "5:20: the name 'NINELETTR' is longer than 8 characters\n");
  EXPECT_EQ(check.errors, 5u);
  EXPECT_EQ(check.warnings, 1u);
}

}  // namespace
