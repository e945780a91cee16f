#include "ti85file/program_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNames, UnixRulesNotDosOnes) {
  struct Case {
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {"PROGRAM1.85P", FILE_NAME_VALID},
      {"my_long_notes_file.txt", FILE_NAME_VALID},
      {"PROGRAM12.85P", FILE_NAME_VALID},  // the name's length is the system's business
      {"A.85PX", FILE_NAME_VALID},
      {" A.85P", FILE_NAME_VALID},
      {"loop.85P", FILE_NAME_VALID},
      {"progs/ABS1.85P", FILE_NAME_VALID},
      {"sub/", FILE_NAME_VALID},  // a directory to go into
      {"*.85P", FILE_NAME_VALID},
      {"A?.TXT", FILE_NAME_VALID},
      {"", FILE_NAME_INVALID},
      {"tab\there", FILE_NAME_INVALID},
      {"line\nend.txt", FILE_NAME_INVALID},
      {"dir\x1B[2J/x", FILE_NAME_INVALID},
      {"del\x7F", FILE_NAME_INVALID},
      {std::string(255, 'n'), FILE_NAME_VALID},
      {std::string(256, 'n'), FILE_NAME_INVALID},
      {"dir/" + std::string(256, 'n') + "/x", FILE_NAME_INVALID},
      {std::string(2000, 'd') + "/" + std::string(2000, 'd') + "/" + std::string(200, 'n'),
       FILE_NAME_INVALID},  // longer than PATH_MAX
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_file_name(c.text), c.expected) << c.text;
}

TEST(ProgramNames, TheNameStoredIsTheNamePartInUpperCase) {
  EXPECT_EQ(program_name_for("/home/u/progs/loop.85P"), "LOOP");
  EXPECT_EQ(program_name_for("Quad2.85p"), "QUAD2");
  EXPECT_EQ(program_name_for("dir.d/x"), "X");
}

TEST(ProgramNames, ANameThatCannotBeAProgramNameSaysWhy) {
  struct Case {
    const char* path;
    const char* problem;
  };
  const Case cases[] = {
      {"loop.85P", nullptr},
      {"dir/ABCDEFGH.85P", nullptr},
      {"a1.85p", nullptr},
      {"Q10.85P", nullptr},
      {"sin.85P", PROGRAM_NAME_RESERVED},
      {"SIN.85P", PROGRAM_NAME_RESERVED},
      {"dir/qi1.85P", PROGRAM_NAME_RESERVED},
      {"verylongname.85P", PROGRAM_NAME_TOO_LONG},
      {"ABCDEFGHI.85P", PROGRAM_NAME_TOO_LONG},
      {"1st.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"_x.85P", PROGRAM_NAME_BAD_CHARACTER},
      // Past the first letter only letters and digits: none of what the
      // calculator's own name entry cannot type.
      {"MY PROG.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"A+B.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"A:B.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"A\"B.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"A-.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"GREEK-2.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"a.b.85P", PROGRAM_NAME_BAD_CHARACTER},
      // Characters before length: four letters in UTF-8 are five bytes.
      {"\xC3\x9C" "BER.85P", PROGRAM_NAME_BAD_CHARACTER},
      {"UBER\xC3\x9C" "XYZ.85P", PROGRAM_NAME_BAD_CHARACTER},
      {".85P", PROGRAM_NAME_EMPTY},
      {"dir/.85P", PROGRAM_NAME_EMPTY},
  };
  for (const Case& c : cases) {
    const char* problem = program_name_problem(c.path);
    EXPECT_STREQ(problem ? problem : "", c.problem ? c.problem : "") << c.path;
  }
  // A name as a file holds it keeps its case; reserved names are refused
  // in any case.
  EXPECT_EQ(problem_with_program_name("loop"), nullptr);
  EXPECT_STREQ(problem_with_program_name("Sin"), PROGRAM_NAME_RESERVED);
}

TEST(ProgramNames, ANumberGoesAtTheEndWithinEightCharacters) {
  EXPECT_EQ(numbered_name("GREEK", 2), "GREEK2");
  EXPECT_EQ(numbered_name("ABCDEFG", 2), "ABCDEFG2");
  EXPECT_EQ(numbered_name("PROGRAMS", 2), "PROGRAM2");
  EXPECT_EQ(numbered_name("PROGRAMS", 10), "PROGRA10");
  EXPECT_EQ(numbered_name("", 3), "3");
}

TEST(ReservedNames, CommandsAndDifferentialEquationVariables) {
  for (const char* name : {"SIN", "ABS", "LBL", "GOTO", "ZTRIG", "AND", "XYLINE", "Q1", "Q9", "QI1",
                           "QI9", "DER1", "P2REG"}) {
    EXPECT_EQ(is_reserved_name(name), 1) << name;
  }
  for (const char* name :
       {"ABS1", "LABEL", "Q10", "QI10", "Q", "QI", "sin", "", "ZZZ", "AAA", "SINH1", "PROGRAM"}) {
    EXPECT_EQ(is_reserved_name(name), 0) << name;
  }
}

}  // namespace
