// The real executable, as a user runs it: `vornak --text` and `--pack`, its
// options and usage, and what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "tests/support/scratch_directory.h"
#include "text_conversion/text_conversion.h"
#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"
#include "ti85file/testing/variable_images.h"
#include "ti85file/variable_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class CommandLine : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The options --pack follows are the scratch directory's, never the user's.
  int run(const std::string& arguments) {
    const std::string command = "env XDG_CONFIG_HOME=" + path("config") + " " +
                                std::string(VORNAK_BINARY_DIR) + "/vornak " + arguments + " > " +
                                path("stdout") + " 2> " + path("stderr");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ScratchDirectory scratch_{"vornak-cli"};
  fs::path dir_ = scratch_.path();
};

TEST_F(CommandLine, TextAndPackKeepEveryCode) {
  Bytes codes(256);
  std::iota(codes.begin(), codes.end(), std::uint8_t{0});  // every code
  ASSERT_EQ(write_program_file(codes.data(), path("ALL.85P"), codes.size()), WRITE_OK);
  ASSERT_EQ(run("--text " + path("ALL.85P")), 0) << contents(path("stderr"));
  fs::copy_file(path("stdout"), path("all.txt"));
  ASSERT_EQ(run("--pack " + path("all.txt") + " " + path("BACK.85P")), 0)
      << contents(path("stderr"));

  Bytes file_buffer(PROGRAM_BUFFER_SIZE, 0);
  Bytes text(PROGRAM_BUFFER_SIZE, 0);
  size_t length = 0;
  ASSERT_EQ(read_program_file(path("BACK.85P"), file_buffer.data(), text.data(), &length), READ_OK);
  EXPECT_EQ(Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length)), codes);
  // The program name comes from the output file's name.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file_buffer[61]), 4), "BACK");
}

TEST_F(CommandLine, RefusedFilesAndTexts) {
  const Bytes text = {'A'};
  ASSERT_EQ(write_program_file(text.data(), path("BAD.85P"), 1), WRITE_OK);
  {
    std::fstream file(path("BAD.85P"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-1, std::ios::end);
    file.put('\x7F');  // spoil the checksum
  }
  EXPECT_EQ(run("--text " + path("BAD.85P")), 1);
  EXPECT_NE(contents(path("stderr")).find("Checksum Error Detected"), std::string::npos);
  EXPECT_EQ(contents(path("stdout")), "");

  // The editor's message for the same fault.
  EXPECT_EQ(run("--text " + path("NONE.85P")), 1);
  EXPECT_EQ(contents(path("stderr")), "No such file as " + path("NONE.85P") + "\n");

  {
    std::ofstream out(path("euro.txt"));
    out << "Disp 1\n3€\n";
  }
  EXPECT_EQ(run("--pack " + path("euro.txt") + " " + path("EURO.85P")), 1);
  EXPECT_NE(contents(path("stderr")).find("line 2, column 2"), std::string::npos);
  EXPECT_FALSE(fs::exists(path("EURO.85P")));

  EXPECT_EQ(run("--pack " + path("euro.txt")), 2);
}

// --help, --version, unknown options and "--", as Unix tools have them.
TEST_F(CommandLine, OptionsAndUsage) {
  struct Case {
    const char* arguments;
    int status;
    const char* out;  // found in standard output
    const char* err;  // found in standard error ("" when it must be empty)
  } cases[] = {
      {"--help", 0, "Usage: vornak [--] [FILE | PATTERN]...\n  or:  vornak --text FILE.85P\n", ""},
      {"-h", 0, "--pack TEXTFILE OUT.85P", ""},
      {"a.85P --help", 0, "--version", ""},
      {"--version", 0, "vornak 1.00\nCopyright (C) ", ""},
      {"-x", 2, "", "vornak: unknown option '-x'\nTry 'vornak --help' for more information.\n"},
      {"--frobnicate a.85P", 2, "", "unknown option '--frobnicate'"},
      {"--text", 2, "", "--text takes one program file"},
      {"--pack only.txt", 2, "", "--pack takes a text file and a program file"},
      {"-h", 0, "--check FILE...", ""},
      {"--tokens --text a.85P", 2, "", "--tokens goes with --pack"},
      {"--text --pack a b", 2, "", "do not go together"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.arguments), c.status) << c.arguments;
    EXPECT_NE(contents(path("stdout")).find(c.out), std::string::npos) << c.arguments;
    if (*c.err) {
      EXPECT_NE(contents(path("stderr")).find(c.err), std::string::npos)
          << c.arguments << ": " << contents(path("stderr"));
    } else {
      EXPECT_EQ(contents(path("stderr")), "") << c.arguments;
    }
  }
  // After "--" a name that starts with '-' is a file.
  const Bytes text = {'A'};
  ASSERT_EQ(write_program_file(text.data(), path("-x.85P"), 1), WRITE_OK);
  EXPECT_EQ(run("--text -- " + path("-x.85P")), 0) << contents(path("stderr"));
  EXPECT_EQ(contents(path("stdout")), "A\n");
}

// --pack applies the editor's program-name rules before anything is written.
TEST_F(CommandLine, PackRefusesNamesTheCalculatorCannotTake) {
  std::ofstream(path("q.txt")) << "Disp 1\n";
  struct Case {
    const char* out;
    const char* message;
  } cases[] = {
      {"sin.85P", "sin.85P: Reserved File Name\n"},
      {"SIN.85P", "SIN.85P: Reserved File Name\n"},
      {"verylongname.85P", "verylongname.85P: Program Name Too Long (a program name has at most 8 characters)\n"},
      {"9lives.85P", "9lives.85P: Bad Program Name (a letter, then letters or digits: A-Z, a-z, 0-9)\n"},
      {"MY PROG.85P", "MY PROG.85P: Bad Program Name (a letter, then letters or digits: A-Z, a-z, 0-9)\n"},
      {"A+B.85P", "A+B.85P: Bad Program Name (a letter, then letters or digits: A-Z, a-z, 0-9)\n"},
      {"A:B.85P", "A:B.85P: Bad Program Name (a letter, then letters or digits: A-Z, a-z, 0-9)\n"},
      {"A\"B.85P", "A\"B.85P: Bad Program Name (a letter, then letters or digits: A-Z, a-z, 0-9)\n"},
      {"A-.85P", "A-.85P: Bad Program Name (a letter, then letters or digits: A-Z, a-z, 0-9)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("--pack " + path("q.txt") + " '" + path(c.out) + "'"), 1) << c.out;
    EXPECT_EQ(contents(path("stderr")), path("") + c.message);
    EXPECT_FALSE(fs::exists(path(c.out))) << c.out;
  }
  // The name on disk keeps its case; the name inside is upper case.
  ASSERT_EQ(run("--pack " + path("q.txt") + " " + path("quad.85P")), 0) << contents(path("stderr"));
  const std::string image = contents(path("quad.85P"));
  ASSERT_GT(image.size(), 65u);
  EXPECT_EQ(image.substr(61, 4), "QUAD");
  EXPECT_FALSE(fs::exists(path("QUAD.85P")));
}

// A named pipe or /dev/zero as input is refused at once (reading either
// would hang this test until ctest's time-out).
TEST_F(CommandLine, PipesAndDevicesAreRefused) {
  ASSERT_EQ(::mkfifo(path("PIPE.85P").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(path("PIPE.TXT").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("zero.txt"));
  for (const std::string& arguments :
       {"--text " + path("PIPE.85P"), "--pack " + path("PIPE.TXT") + " " + path("OUT.85P"),
        "--pack " + path("zero.txt") + " " + path("OUT.85P")}) {
    EXPECT_EQ(run(arguments), 1) << arguments;
    EXPECT_NE(contents(path("stderr")).find("Not a regular file"), std::string::npos)
        << contents(path("stderr"));
  }
  EXPECT_FALSE(fs::exists(path("OUT.85P")));
}

// Names reach the user's terminal escaped: a name holding ESC ] ... BEL or
// ESC [ 2J must not retitle or clear it.
TEST_F(CommandLine, ControlCharactersInNamesAreEscaped) {
  const std::string name = "ti\x1b]0;owned\x07tle\x1b[2J\xc2\x9b.85P";
  std::ofstream(path(name)) << "not a program";
  EXPECT_EQ(run("--text '" + path(name) + "'"), 1);
  const std::string errors = contents(path("stderr"));
  EXPECT_EQ(errors.find('\x1b'), std::string::npos) << errors;
  EXPECT_EQ(errors.find('\x07'), std::string::npos) << errors;
  EXPECT_NE(errors.find("ti\\x1B]0;owned\\x07tle\\x1B[2J\\xC2\\x9B.85P: Bad Header Section"),
            std::string::npos)
      << errors;
}

// A file size limit fails the write (EFBIG) instead of killing the program
// (SIGXFSZ), and the old file stays.
TEST_F(CommandLine, AFileSizeLimitIsReportedAndTheOldFileKept) {
  const Bytes old_text = {'A'};
  ASSERT_EQ(write_program_file(old_text.data(), path("BIG.85P"), 1), WRITE_OK);
  const std::string old_file = contents(path("BIG.85P"));
  std::ofstream(path("big.txt")) << std::string(20000, 'x');
  const std::string command = "ulimit -f 8; " + std::string(VORNAK_BINARY_DIR) + "/vornak --pack " +
                              path("big.txt") + " " + path("BIG.85P") + " 2> " + path("stderr");
  const int status = std::system(("sh -c '" + command + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(contents(path("stderr")).find("Disk Drive Full"), std::string::npos)
      << contents(path("stderr"));
  EXPECT_EQ(contents(path("BIG.85P")), old_file);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// Every program of a file of several variables, each under its header line;
// what is not a program is named on standard error. Stripped of its header,
// each part is what --text prints for that program alone, so it packs back.
TEST_F(CommandLine, TextOfAFileOfSeveralVariablesPrintsEveryProgram) {
  const Bytes group = variables_image({test_program("GAMES", "Disp \"G\""),
                                       {0x00, "X", Bytes(10, 0)},
                                       test_program("A\xD6"
                                                    "B",
                                                    "1\x1C"
                                                    "A\xD6"),
                                       {0x04, "L1", Bytes(5, 0)}});
  std::ofstream(path("GAMES.85P"), std::ios::binary)
      .write(reinterpret_cast<const char*>(group.data()),
             static_cast<std::streamsize>(group.size()));
  const std::string before = contents(path("GAMES.85P"));
  EXPECT_EQ(run("--text " + path("GAMES.85P")), 0) << contents(path("stderr"));
  const std::string out = contents(path("stdout"));
  EXPECT_EQ(out, "\\program GAMES\nDisp \"G\"\n\\program A\\x{D6}B\n1→A\n\n");
  EXPECT_EQ(contents(path("stderr")),
            path("GAMES.85P") + ": skipped, not programs: X (real number), L1 (real list)\n");
  EXPECT_EQ(contents(path("GAMES.85P")), before);

  const std::size_t second = out.find(GROUP_PROGRAM_HEADER, 1);
  std::ofstream(path("b.txt")) << out.substr(out.find('\n', second) + 1);
  ASSERT_EQ(run("--pack " + path("b.txt") + " " + path("B.85P")), 0) << contents(path("stderr"));
  std::ofstream(path("whole.txt")) << out;
  EXPECT_EQ(run("--pack " + path("whole.txt") + " " + path("W.85P")), 1)
      << "a header is no program text";
  Bytes file_buffer(PROGRAM_BUFFER_SIZE, 0), text(PROGRAM_BUFFER_SIZE, 0);
  size_t length = 0;
  ASSERT_EQ(read_program_file(path("B.85P"), file_buffer.data(), text.data(), &length), READ_OK);
  EXPECT_EQ(std::string(text.begin(), text.begin() + static_cast<long>(length)),
            "1\x1C"
            "A\xD6");

  // One program among other variables, as in a real group backup: no header.
  fs::copy_file(fs::path(VORNAK_SOURCE_DIR) / "tests/ti85file/fixtures/RND.85g", path("RND.85g"));
  EXPECT_EQ(run("--text " + path("RND.85g")), 0) << contents(path("stderr"));
  EXPECT_EQ(contents(path("stdout")).rfind("0→A\n0→B\n", 0), 0u);
  EXPECT_EQ(contents(path("stderr")), "");

  const Bytes no_program = variables_image({{0x00, "X", Bytes(10, 0)}, {0x0C, "S", {'h', 'i'}}});
  std::ofstream(path("DATA.85P"), std::ios::binary)
      .write(reinterpret_cast<const char*>(no_program.data()),
             static_cast<std::streamsize>(no_program.size()));
  EXPECT_EQ(run("--text " + path("DATA.85P")), 1);
  EXPECT_EQ(contents(path("stdout")), "");
  EXPECT_EQ(contents(path("stderr")),
            path("DATA.85P") + ": holds no program; skipped X (real number), S (string)\n");
}

// The program bytes of a file's first variable, after its length word.
Bytes first_program(const std::string& file) {
  const Bytes image(file.begin(), file.end());
  std::vector<FileVariable> variables;
  if (read_file_variables(image, &variables) != READ_OK || variables.empty()) return {};
  return Bytes(variables[0].data.begin() + 2, variables[0].data.end());
}

// --text of a real backup's program, packed with --tokens, gives the
// calculator's own bytes, and reads back as the same text.
TEST_F(CommandLine, PackTokensGivesTheCalculatorsOwnBytes) {
  const std::string backup = std::string(VORNAK_SOURCE_DIR) + "/tests/ti85file/fixtures/RND.85g";
  ASSERT_EQ(run("--text " + backup), 0) << contents(path("stderr"));
  fs::copy_file(path("stdout"), path("rnd.txt"));
  ASSERT_EQ(run("--pack --tokens " + path("rnd.txt") + " " + path("RND.85P")), 0);
  EXPECT_EQ(contents(path("stderr")), "");
  const Bytes program = first_program(contents(path("RND.85P")));
  ASSERT_EQ(program.size(), 255u);
  EXPECT_EQ(program, first_program(contents(backup)));
  ASSERT_EQ(run("--text " + path("RND.85P")), 0);
  EXPECT_EQ(contents(path("stdout")), contents(path("rnd.txt")));
}

// A text whose token form would not give it back goes in text form, whole,
// and standard error says why.
TEST_F(CommandLine, PackTokensKeepsTextFormWhereTokensWouldChangeTheText) {
  struct Case {
    const char* text;
    const char* why;
  } cases[] = {
      {"Disp  1\n", "line 1, column 6: the token form keeps no space here"},
      {"A\nDisp \"HI\n",
       "line 2, column 9: the string has no closing quote, which the token form adds"},
      {"A#2\n", "line 1, column 2: '#' has no token"},
      {"Disp \"A\":\\x{00}\n", "line 1, column 10: '\\x{00}' has no token"},
      // Columns of the text: ⁻¹ is one calculator character, two of the text.
      {"A⁻¹→B:Disp  1\n", "line 1, column 12: the token form keeps no space here"},
  };
  for (const Case& c : cases) {
    std::ofstream(path("in.txt"), std::ios::trunc) << c.text;
    ASSERT_EQ(run("--pack --tokens " + path("in.txt") + " " + path("OUT.85P")), 0) << c.text;
    EXPECT_EQ(contents(path("stderr")), path("in.txt") + ": " + c.why + "; " + path("OUT.85P") +
                                            " is written in text form\n");
    const Bytes program = first_program(contents(path("OUT.85P")));
    ASSERT_FALSE(program.empty()) << c.text;
    EXPECT_EQ(program[0], 0x00) << c.text;  // the form byte of text form
    ASSERT_EQ(run("--text " + path("OUT.85P")), 0);
    EXPECT_EQ(contents(path("stdout")), c.text);
  }
}

// Options, Save As Tokens saved in the editor makes --pack write token form
// as --tokens does; without it --pack keeps the text form.
TEST_F(CommandLine, PackFollowsSaveAsTokensSavedInTheEditor) {
  std::ofstream(path("in.txt")) << "Disp \"HI\"\n";
  const auto form_written = [&]() {
    EXPECT_EQ(run("--pack " + path("in.txt") + " " + path("OUT.85P")), 0)
        << contents(path("stderr"));
    EXPECT_EQ(contents(path("stderr")), "");
    const Bytes program = first_program(contents(path("OUT.85P")));
    return program.empty() ? -1 : program[0];
  };
  EXPECT_EQ(form_written(), TEXT_FORM) << "no configuration: text form";
  Configuration options = default_configuration();
  for (const bool on : {true, false}) {
    options.editor_flags = static_cast<std::int16_t>(on ? 66 | EDITOR_FLAG_SAVE_AS_TOKENS : 66);
    const auto image = encode_configuration(options);
    fs::create_directories(path("config/vornak"));
    std::ofstream(path("config/vornak/VORNAK.cfg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(form_written(), on ? 0xE9 : TEXT_FORM) << "Save As Tokens " << on;
  }
  ASSERT_EQ(run("--pack --tokens " + path("in.txt") + " " + path("OUT.85P")), 0);
  EXPECT_EQ(first_program(contents(path("OUT.85P"))).at(0), 0xE9) << "--tokens, whatever the option";
  ASSERT_EQ(run("--text " + path("OUT.85P")), 0);
  EXPECT_EQ(contents(path("stdout")), "Disp \"HI\"\n");
}

// A file of two programs, as a group file holds them.
std::string group_file(const std::string& first, const std::string& second) {
  Bytes image(PROGRAM_BUFFER_SIZE, 0);
  size_t at = DATA_SECTION_OFFSET;
  int number = 1;
  for (const std::string& text : {first, second}) {
    const std::string name = "P" + std::to_string(number++);
    at += write_entry_head(&image[at], PROGRAM_TYPE, name, text.size() + 3);
    write_le16(&image[at], static_cast<uint16_t>(text.size() + 1));
    image[at + 2] = TEXT_FORM;
    std::copy(text.begin(), text.end(), image.begin() + static_cast<long>(at + 3));
    at += 3 + text.size();
  }
  image.resize(finish_image(image.data(), at - DATA_SECTION_OFFSET));
  return std::string(image.begin(), image.end());
}

// --check prints findings as compilers do, then each program's sizes, and
// its status tells errors (1) from warnings (0) and misuse (2).
TEST_F(CommandLine, CheckTellsFindingsSizesAndStatus) {
  struct Case {
    std::string file, contents;
    int status;
    std::string out;
  } cases[] = {
      {"clean.txt", "Disp 1\n", 0,
       "clean.txt: CLEAN: size on the calculator: 6 bytes in token form, 9 bytes in text form\n"},
      {"warn.txt", "Lbl A\nDisp 1\n", 0,
       "warn.txt:1:5: warning: nothing goes to Lbl A\n"
       "warn.txt: WARN: size on the calculator: 10 bytes in token form, 15 bytes in text form\n"},
      {"err.txt", "Goto A\nDisp \"€\"\n", 1,
       "err.txt:2:7: error: character U+20AC has no TI-85 code\n"},
      {"inverse.txt", "A⁻¹→B:Goto C\n", 1,  // a column of the text, after the two of ⁻¹
       "inverse.txt:1:12: error: there is no Lbl C in the program\n"
       "inverse.txt: INVERSE: size on the calculator: 14 bytes in token form, 14 bytes in text "
       "form\n"},
      {"notoken.txt", "If B:Goto A\nA#B\n", 1,
       "notoken.txt:1:11: error: there is no Lbl A in the program\n"
       "notoken.txt:2:2: error: '#' has no token\n"
       "notoken.txt: NOTOKEN: size on the calculator: 18 bytes in text form; it has no token "
       "form\n"},
      {"GROUP.85g", group_file("Disp 1", "End"), 1,
       "GROUP.85g: P1: size on the calculator: 6 bytes in token form, 9 bytes in text form\n"
       "GROUP.85g: in program P2:\n"
       "GROUP.85g:1:1: error: End without an open If-Then, For(, While or Repeat\n"
       "GROUP.85g: P2: size on the calculator: 3 bytes in token form, 6 bytes in text form\n"},
  };
  for (const Case& c : cases) {
    std::ofstream(path(c.file), std::ios::binary) << c.contents;
    EXPECT_EQ(run("--check " + path(c.file)), c.status) << c.file;
    std::string out = contents(path("stdout"));
    for (size_t at; (at = out.find(path(""))) != std::string::npos;) out.erase(at, path("").size());
    EXPECT_EQ(out, c.out) << c.file;
    EXPECT_EQ(contents(path("stderr")), "") << c.file;
  }
  // One error among several files is enough for status 1; a file that
  // cannot be read counts as one.
  EXPECT_EQ(run("--check " + path("clean.txt") + " " + path("err.txt")), 1);
  EXPECT_EQ(run("--check " + path("clean.txt") + " " + path("NONE.85P")), 1);
  EXPECT_EQ(contents(path("stderr")), "No such file as " + path("NONE.85P") + "\n");
  EXPECT_EQ(run("--check " + path("clean.txt") + " " + path("warn.txt")), 0);
  EXPECT_EQ(run("--check"), 2);
  EXPECT_EQ(run("--check --port Com1 " + path("clean.txt")), 2);
  EXPECT_EQ(run("--tokens " + path("clean.txt")), 2);
}

// The example programs and the real backup hold nothing to report.
TEST_F(CommandLine, CheckIsCleanOnTheExamples) {
  const std::string source = VORNAK_SOURCE_DIR;
  EXPECT_EQ(run("--check " + source + "/examples/*.85P " + source + "/tests/ti85file/fixtures/RND.85g"),
            0);
  EXPECT_EQ(contents(path("stdout")).find(": error:"), std::string::npos)
      << contents(path("stdout"));
  EXPECT_EQ(contents(path("stdout")).find(": warning:"), std::string::npos);
}

}  // namespace
