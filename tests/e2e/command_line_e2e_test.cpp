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

#include "tests/support/scratch_directory.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class CommandLine : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  int run(const std::string& arguments) {
    const std::string command = std::string(VORNAK_BINARY_DIR) + "/vornak " + arguments + " > " +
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
      {"9lives.85P", "9lives.85P: Bad Program Name (a program name starts with a letter)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("--pack " + path("q.txt") + " " + path(c.out)), 1) << c.out;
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

}  // namespace
