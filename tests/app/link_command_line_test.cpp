// The link's command-line modes as the parser reads them, and a ports file the
// link refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/app/parse_words.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/special_files.h"
#include "ti85file/program_file.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;  // the exit status, -1 when it did not exit
  std::string errors;
};

// The real vornak with HOME and its configuration in dir; prefix goes before
// the command (another user).
Outcome run_vornak(const fs::path& dir, const std::string& arguments,
                   const std::string& prefix = "") {
  const std::string command =
      prefix + "env HOME=" + dir.string() + " XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
      VORNAK_BINARY_DIR + "/vornak " + arguments + " 2> " + (dir / "errors").string();
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "errors");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// One command line and what the parser must make of it; `port` is empty when none is named and
// keeps its letter case, as with Com3 and com1.
struct ParseCase {
  std::vector<std::string> words;
  RunMode mode;
  std::vector<std::string> files;
  std::string port;
};

// The port may stand before or after the mode, as a word of its own or joined by an equals sign.
// After a bare -- a word is a file even if it starts with dashes, as --odd.85P does.
TEST(LinkCommandLine, ModesFilesAndPort) {
  const ParseCase cases[] = {
      {{"--send", "A.85P", "B.85P"}, RunMode::SEND, {"A.85P", "B.85P"}, ""},
      {{"--send", "A.85P", "--port", "Com3"}, RunMode::SEND, {"A.85P"}, "Com3"},
      {{"--port=com1", "--receive"}, RunMode::RECEIVE, {}, "com1"},
      {{"--receive", "backups"}, RunMode::RECEIVE, {"backups"}, ""},
      {{"--capture", "--port", "COM4", "screen.png"}, RunMode::CAPTURE, {"screen.png"}, "COM4"},
      {{"--send", "--", "--odd.85P"}, RunMode::SEND, {"--odd.85P"}, ""},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = parse_words(c.words);
    EXPECT_EQ(line.mode, c.mode) << c.words[0];
    EXPECT_EQ(line.files, c.files) << c.words[0];
    EXPECT_EQ(line.port, c.port) << c.words[0];
  }
}

TEST(LinkCommandLine, MisusesAreRefused) {
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"--send"},
                                             {"--receive", "a", "b"},
                                             {"--capture"},
                                             {"--capture", "a.png", "b.png"},
                                             {"--send", "A.85P", "--port"},
                                             {"--port", "Com2", "PROG.85P"},
                                             {"--text", "A.85P", "--port", "Com2"},
                                             {"--send", "A.85P", "--receive"},
                                             {"--capture", "out.gif"}}) {
    EXPECT_EQ(parse_words(words).mode, RunMode::MISUSE) << words[0] << " " << words.size();
  }
  // Only the kinds of picture it writes, in any case, and said before the
  // calculator is asked.
  EXPECT_EQ(parse_words({"--capture", "shot.PBM"}).mode, RunMode::CAPTURE);
  EXPECT_EQ(parse_words({"--capture", "out.gif"}).error,
            "--capture out.gif: Screen pictures are .png or .pbm files");
}

// A ports file others can change names no device for the link either: each
// mode refuses it, naming the file and its mode.
TEST(LinkCommandLine, APortsFileOthersCanChangeIsRefused) {
  char pattern[] = "/tmp/vornak-link-cli-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "config/vornak");
  std::ofstream(dir / "config/vornak/ports") << "Com1 = /dev/null\n";
  ASSERT_EQ(chmod((dir / "config/vornak/ports").c_str(), 0666), 0);
  std::ofstream(dir / "p.txt") << "Disp 1\n";
  ASSERT_EQ(run_vornak(dir, "--pack " + (dir / "p.txt").string() + " " + (dir / "P.85P").string()).status, 0);
  for (const std::string& mode : {"--receive --port Com1 " + dir.string(),
                                  "--capture --port Com1 " + (dir / "s.png").string(),
                                  "--send " + (dir / "P.85P").string() + " --port Com1"}) {
    const Outcome outcome = run_vornak(dir, mode);
    EXPECT_EQ(outcome.status, 1) << mode;
    EXPECT_EQ(outcome.errors, "vornak: The ports file " + (dir / "config/vornak/ports").string() +
                                  " is writable by others (mode 0666): its ports are not used\n")
        << mode;
  }
  EXPECT_FALSE(fs::exists(dir / "s.png"));
  fs::remove_all(dir);
}

// --receive finds out before it waits for the calculator that it could not
// keep what comes: a directory that is missing, is a file, or takes no new
// file (as another user where the tests run as root, who may write anywhere).
TEST(LinkCommandLine, ReceiveRefusesADirectoryItCannotWriteInBeforeWaiting) {
  const ScratchDirectory scratch("vornak-link-receive");
  const fs::path& dir = scratch.path();
  ASSERT_FALSE(dir.empty());
  fs::permissions(dir, fs::perms(0755));
  std::ofstream(dir / "file") << "x";
  fs::create_directories(dir / "closed");
  fs::permissions(dir / "closed", fs::perms(0555));
  const std::string as_other_user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const struct {
    const char* directory;
    const char* message;
  } cases[] = {
      {"missing", "missing: no such directory"},
      {"file", "file: not a directory"},
      {"closed", "closed: no files can be made there (Permission denied)"},
  };
  for (const auto& c : cases) {
    const Outcome outcome =
        run_vornak(dir, "--receive --port Com1 " + (dir / c.directory).string(), as_other_user);
    EXPECT_EQ(outcome.status, 1) << c.directory;
    EXPECT_EQ(outcome.errors, "vornak: " + (dir / c.message).string() + "\n") << c.directory;
  }
  EXPECT_TRUE(fs::is_empty(dir / "closed"));
}

// The files to send are read before any port is opened, and only when they
// are regular files: a named pipe without a writer or /dev/zero must not
// block or fill memory (a hang here ends in ctest's time-out).
TEST(LinkCommandLine, SendReadsOnlyRegularFilesOfAProgramsSize) {
  const ScratchDirectory scratch("vornak-link-send");
  const fs::path& dir = scratch.path();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(make_pipe_and_endless_file(dir / "PIPE.85P", dir / "ZERO.85P"));
  std::ofstream(dir / "HUGE.85P") << std::string(40000, 'x');
  std::ofstream(dir / "TEXT.85P") << "not a variable file\n";
  // A program file with a byte after its checksum, which no reader takes.
  std::uint8_t image[128];
  const std::size_t length = build_program_image(reinterpret_cast<const std::uint8_t*>("A"),
                                                 "TAIL.85P", 1, image, sizeof image);
  std::ofstream(dir / "TAIL.85P", std::ios::binary)
      .write(reinterpret_cast<const char*>(image), static_cast<std::streamsize>(length))
      .put('\0');
  // An older VORNAK made such a file from its name.
  ASSERT_EQ(write_named_program_file(reinterpret_cast<const std::uint8_t*>("1"),
                                     (dir / "A-B.85P").string(), "A-B", 1, ReplaceCheck{}),
            WRITE_OK);
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"PIPE.85P", "Cannot Open File"},
      {"ZERO.85P", "Cannot Open File"},
      {"MISSING.85P", "Cannot Open File"},
      {"HUGE.85P", "Program Too Big"},
      {"TEXT.85P", "not a TI-85 variable file (Bad Header Section)"},
      {"TAIL.85P", "not a TI-85 variable file (Bad File Format)"},
      {"A-B.85P", "program A-B: Bad Program Name (a letter, then letters or digits"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run_vornak(dir, "--send " + (dir / c.file).string());
    EXPECT_EQ(outcome.status, 1) << c.file;
    EXPECT_NE(outcome.errors.find(std::string(c.file) + ": " + c.message), std::string::npos)
        << outcome.errors;
  }
}

}  // namespace
