#include "ti85file/program_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNames, NameAndExtensionLimits) {
  struct Case {
    std::string text;
    int expected;
  };
  const std::string long_directory = "/home/user/" + std::string(80, 'd') + "/";
  const Case cases[] = {
      {"PROGRAM1.85P", FILE_NAME_VALID},
      {"PROGRAM12.85P", FILE_NAME_INVALID},  // nine characters in the name
      {"A.85PX", FILE_NAME_INVALID},         // five characters with the dot
      {" A.85P", FILE_NAME_INVALID},         // begins with a space
      {"progs/ABS1.85P", FILE_NAME_VALID},
      {long_directory + "ABS.85P", FILE_NAME_VALID},
      {long_directory + "TOOLONGNAME.85P", FILE_NAME_INVALID},
      {"dir.with.dots/NAME", FILE_NAME_VALID},
      {"*.85P", FILE_NAME_VALID},  // a pattern
      {"A?.TXT", FILE_NAME_VALID},
      {"ABCDEFGH", FILE_NAME_VALID},
      {"ABCDEFGHI", FILE_NAME_INVALID},
      {"A.B.C", FILE_NAME_VALID},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_file_name(c.text), c.expected) << c.text;
}

TEST(ReservedNames, CommandsAndDifferentialEquationVariables) {
  // ABS, ZTRIG, Q1 and QI9 are the ends of the two tables, where a faulty search range would show
  // first.
  for (const char* name : {"SIN", "ABS", "LBL", "GOTO", "ZTRIG", "AND", "XYLINE", "Q1", "Q9", "QI1",
                           "QI9", "DER1", "P2REG"}) {
    EXPECT_EQ(is_reserved_name(name), 1) << name;
  }
  // AAA and ZZZ sort outside the command table, and sin shows that raising the case is left to the
  // caller.
  for (const char* name :
       {"ABS1", "LABEL", "Q10", "QI10", "Q", "QI", "sin", "", "ZZZ", "AAA", "SINH1", "PROGRAM"}) {
    EXPECT_EQ(is_reserved_name(name), 0) << name;
  }
}

}  // namespace
