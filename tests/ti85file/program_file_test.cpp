#include "ti85file/program_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "ti85file/file_replace.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

FileDate march_seventh() {
  return {1995, 3, 7, 14, 5, 30};
}
FileDate new_year() {
  return {2001, 1, 1, 0, 0, 9};
}

Bytes bytes_of(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes image_of(const Bytes& text, const std::string& path, FileClock clock = march_seventh) {
  Bytes image(MAX_IMAGE_LENGTH);
  const size_t length =
      build_program_image(text.data(), path, text.size(), image.data(), image.size(), clock);
  image.resize(length);
  return image;
}

// A program image around the given data section.
Bytes image_around(const Bytes& data) {
  // Sized once and then written: growing a vector of bytes step by step makes
  // GCC 12 at -O3 report a false -Warray-bounds.
  Bytes image(DATA_SECTION_OFFSET + data.size() + 2, 0);
  std::copy(SIGNATURE, SIGNATURE + SIGNATURE_LENGTH, image.begin());
  image[53] = static_cast<uint8_t>(data.size() & 0xFF);
  image[54] = static_cast<uint8_t>(data.size() >> 8);
  std::copy(data.begin(), data.end(), image.begin() + DATA_SECTION_OFFSET);
  const uint16_t sum = checksum16(data.data(), data.size());
  image[DATA_SECTION_OFFSET + data.size()] = static_cast<uint8_t>(sum & 0xFF);
  image[DATA_SECTION_OFFSET + data.size() + 1] = static_cast<uint8_t>(sum >> 8);
  return image;
}

// Data section of a program named A whose program bytes are given.
Bytes program_data(const Bytes& program) {
  const uint16_t l = static_cast<uint16_t>(program.size());
  const uint16_t v = static_cast<uint16_t>(l + 2);
  const uint8_t header[] = {5,
                            0,
                            static_cast<uint8_t>(v),
                            static_cast<uint8_t>(v >> 8),
                            PROGRAM_TYPE,
                            1,
                            'A',
                            static_cast<uint8_t>(v),
                            static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(l),
                            static_cast<uint8_t>(l >> 8)};
  Bytes data(sizeof header + program.size());
  std::copy(std::begin(header), std::end(header), data.begin());
  std::copy(program.begin(), program.end(), data.begin() + sizeof header);
  return data;
}

struct ReadResult {
  uint16_t code;
  std::string text;
  size_t length;
};

ReadResult read_image(const Bytes& bytes) {
  Bytes image(bytes);  // exactly sized: ASan catches any byte used beyond it
  Bytes text(PROGRAM_BUFFER_SIZE, 0);
  size_t length = 12345;
  const uint16_t code = read_program_image(image, text.data(), &length);
  return {code, std::string(text.begin(), text.begin() + (code == READ_OK ? length : 0)), length};
}

class ProgramFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static Bytes contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void put(const std::string& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  size_t entries() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  ReadResult read_file(const std::string& file) {
    Bytes buffer(PROGRAM_BUFFER_SIZE, 0);
    Bytes text(PROGRAM_BUFFER_SIZE, 0);
    size_t length = 0;
    const uint16_t code = read_program_file(file, buffer.data(), text.data(), &length);
    return {code, std::string(text.begin(), text.begin() + (code == READ_OK ? length : 0)), length};
  }

  ScratchDirectory scratch_{"ti85file"};
  fs::path dir_ = scratch_.path();
};

TEST(FileComment, DateAndTimeCutAfterTheMinutes) {
  char comment[COMMENT_LENGTH];
  std::memset(comment, 0x55, sizeof comment);
  make_file_comment(comment, PROGRAM_TYPE_INDEX, march_seventh);
  EXPECT_STREQ(comment, "Program file dated 03/07/95, 14:05");
  EXPECT_EQ(std::strlen(comment), 34u);
  for (size_t i = 34; i < COMMENT_LENGTH; ++i) EXPECT_EQ(comment[i], 0) << i;

  make_file_comment(comment, 3, new_year);
  EXPECT_STREQ(comment, "GDatabase file dated 01/01/01, 00:00");
  make_file_comment(comment, 13, new_year);
  EXPECT_STREQ(comment, "Range file dated 01/01/01, 00:00");
}

TEST(ProgramImage, ByteLayout) {
  const Bytes image = image_of(bytes_of("A\xD6"
                                        "B"),
                               "/some/dir/PROG.85P");
  const Bytes data = {8, 0, 6, 0, 0x12, 4, 'P', 'R', 'O', 'G', 6, 0, 4, 0, 0x00, 'A', 0xD6, 'B'};
  ASSERT_EQ(image.size(), 57 + data.size());
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 11),
            bytes_of(std::string("**TI85**\x1A\x0C\x00", 11)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[11])),
            "Program file dated 03/07/95, 14:05");
  EXPECT_EQ(image[53], data.size());
  EXPECT_EQ(image[54], 0);
  EXPECT_EQ(Bytes(image.begin() + 55, image.end() - 2), data);
  const uint16_t sum = checksum16(data.data(), data.size());
  EXPECT_EQ(image[image.size() - 2], sum & 0xFF);
  EXPECT_EQ(image[image.size() - 1], sum >> 8);
}

TEST(ProgramImage, NameIsTheNamePartCutToEightCharacters) {
  EXPECT_EQ(program_name_of("/a.b/c/PROGRAM1.85P"), "PROGRAM1");
  EXPECT_EQ(program_name_of("NAME"), "NAME");
  EXPECT_EQ(program_name_of("dir/LONGERNAME.85P"), "LONGERNA");
  EXPECT_EQ(program_name_of("dir/"), "");
}

TEST(ProgramImage, TheStoredNameIsUpperCaseWhateverTheCaseOnDisk) {
  for (const char* path : {"dir/loop.85P", "dir/Loop.85p", "LOOP.85P"}) {
    const Bytes image = image_of(bytes_of("1"), path);
    ASSERT_GT(image.size(), 65u);
    EXPECT_EQ(image[60], 4) << path;  // name length
    EXPECT_EQ(std::string(image.begin() + 61, image.begin() + 65), "LOOP") << path;
  }
}

TEST(ProgramImage, EmptyProgram) {
  const Bytes image = image_of({}, "P.85P");
  const Bytes data = {5, 0, 3, 0, 0x12, 1, 'P', 3, 0, 1, 0, 0x00};
  EXPECT_EQ(Bytes(image.begin() + 55, image.end() - 2), data);
  const ReadResult read = read_image(image);
  EXPECT_EQ(read.code, READ_OK);
  EXPECT_EQ(read.length, 0u);
}

TEST(ProgramImage, ImagesOfDifferentTimesDifferOnlyInTheComment) {
  const Bytes first = image_of(bytes_of("Disp 1"), "P.85P", march_seventh);
  const Bytes second = image_of(bytes_of("Disp 1"), "P.85P", new_year);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    if (i < 11 || i >= 53) {
      EXPECT_EQ(first[i], second[i]) << i;
    }
  }
  EXPECT_NE(Bytes(first.begin() + 11, first.begin() + 53),
            Bytes(second.begin() + 11, second.begin() + 53));
}

TEST(ProgramImage, RefusesWhatDoesNotFit) {
  Bytes out(100);
  const Bytes text(44, 'x');
  EXPECT_EQ(build_program_image(text.data(), "P", text.size(), out.data(), 100, march_seventh),
            0u);  // 57 + 1 + 11 + 44 = 113
  EXPECT_EQ(build_program_image(text.data(), "P", 31, out.data(), 100, march_seventh), 100u);
  const Bytes huge(MAX_PROGRAM_TEXT + 1, 'x');
  Bytes big(MAX_IMAGE_LENGTH + 100);
  EXPECT_EQ(build_program_image(huge.data(), "P", huge.size(), big.data(), big.size()), 0u);
}

TEST(ReadImage, TextAndTokenForm) {
  const ReadResult text = read_image(image_of(bytes_of("A\xD6"
                                                       "B"),
                                              "PROG"));
  EXPECT_EQ(text.code, READ_OK);
  EXPECT_EQ(text.text,
            "A\xD6"
            "B");

  // Token form: If A<3 is 6 characters from 7 program bytes.
  const ReadResult tokens =
      read_image(image_around(program_data({0xD8, 0x33, 'A', 0x51, 0x44, '3', 0x00})));
  EXPECT_EQ(tokens.code, READ_OK);
  EXPECT_EQ(tokens.text, "If A<3");
  EXPECT_EQ(tokens.length, 6u);

  const ReadResult empty = read_image(image_around(program_data({})));
  EXPECT_EQ(empty.code, READ_OK);
  EXPECT_EQ(empty.length, 0u);
}

TEST(ReadImage, OrderOfTests) {
  const Bytes good = image_of(bytes_of("Disp 1"), "PROG");
  ASSERT_EQ(read_image(good).code, READ_OK);

  Bytes bad_byte10 = good;
  bad_byte10[10] = 0x01;
  EXPECT_EQ(read_image(bad_byte10).code, READ_BAD_HEADER);

  Bytes bad_sum_and_type = good;
  bad_sum_and_type[59] = 0x0C;  // another type, checksum left as it was
  EXPECT_EQ(read_image(bad_sum_and_type).code, READ_BAD_CHECKSUM);

  Bytes trailing = good;
  trailing.push_back(0);
  EXPECT_EQ(read_image(trailing).code, READ_BAD_FORMAT);

  Bytes data = program_data({0x00, 'X'});
  data[4] = 0x0C;
  EXPECT_EQ(read_image(image_around(data)).code, READ_BAD_FORMAT);

  Bytes comment_changed = good;
  comment_changed[20] ^= 0xFF;  // the checksum does not cover the comment
  EXPECT_EQ(read_image(comment_changed).code, READ_OK);

  EXPECT_EQ(read_image(Bytes(PROGRAM_BUFFER_SIZE, 0)).code, READ_TOO_BIG);
}

TEST(ReadImage, EveryShortenedImageIsRefusedWithoutReadingPastIt) {
  const Bytes good = image_of(bytes_of("Disp 1"), "PROG");
  for (size_t size = 0; size < good.size(); ++size) {
    const ReadResult read =
        read_image(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_EQ(read.code, size < SIGNATURE_LENGTH ? READ_BAD_HEADER : READ_BAD_CHECKSUM) << size;
  }
}

TEST(ReadImage, LengthsReachingPastTheirSection) {
  // D reaches past the end of the file.
  Bytes long_d = image_of(bytes_of("Disp 1"), "PROG");
  long_d[53] = 0xF0;
  EXPECT_EQ(read_image(long_d).code, READ_BAD_CHECKSUM);

  // Program length past the data section.
  Bytes data = program_data({0x00, 'X'});
  data[9] = 0x40;
  EXPECT_EQ(read_image(image_around(data)).code, READ_BAD_FORMAT);

  // Entry header length past the data section.
  data = program_data({0x00, 'X'});
  data[0] = 0xFF;
  EXPECT_EQ(read_image(image_around(data)).code, READ_BAD_FORMAT);

  // Data sections too short to hold a type byte or a program length.
  EXPECT_EQ(read_image(image_around({})).code, READ_BAD_FORMAT);
  EXPECT_EQ(read_image(image_around({1, 0, 0, 0})).code, READ_BAD_FORMAT);
  EXPECT_EQ(read_image(image_around({1, 0, 3, 0, PROGRAM_TYPE, 0})).code, READ_BAD_FORMAT);
}

TEST(ReadImage, TokenTextTooBigForTheTextBuffer) {
  Bytes program(4096, 0x78);  // DrawLine, 9 characters each with the spaces between
  EXPECT_EQ(read_image(image_around(program_data(program))).code, READ_TOO_BIG);
  program.resize(3276);  // 3276 * 9 - 1 = 29483 characters
  const ReadResult read = read_image(image_around(program_data(program)));
  EXPECT_EQ(read.code, READ_OK);
  EXPECT_EQ(read.length, 3276u * 9 - 1);
}


TEST_F(ProgramFile, WriteThenRead) {
  const Bytes text = bytes_of(
      "Disp \"HI\"\xD6"
      "3\x1C"
      "A");
  ASSERT_EQ(write_program_file(text.data(), path("HELLO.85P"), text.size(), march_seventh),
            WRITE_OK);
  EXPECT_EQ(contents(path("HELLO.85P")), image_of(text, "HELLO.85P"));
  const ReadResult read = read_file(path("HELLO.85P"));
  EXPECT_EQ(read.code, READ_OK);
  EXPECT_EQ(read.text, std::string(text.begin(), text.end()));
  EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(ProgramFile, ReplacingKeepsModeAndLinks) {
  put(path("OLD.85P"), bytes_of("old"));
  ASSERT_EQ(chmod(path("OLD.85P").c_str(), 0640), 0);
  const Bytes text = bytes_of("1");
  ASSERT_EQ(write_program_file(text.data(), path("OLD.85P"), 1, march_seventh), WRITE_OK);
  struct stat info {};
  ASSERT_EQ(stat(path("OLD.85P").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(read_file(path("OLD.85P")).text, "1");

  fs::create_symlink("OLD.85P", path("LINK.85P"));
  const Bytes other = bytes_of("2");
  ASSERT_EQ(write_program_file(other.data(), path("LINK.85P"), 1, march_seventh), WRITE_OK);
  EXPECT_TRUE(fs::is_symlink(path("LINK.85P")));
  EXPECT_EQ(read_file(path("OLD.85P")).text, "2");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(ProgramFile, WriterResults) {
  const Bytes text = bytes_of("1");
  EXPECT_EQ(write_program_file(text.data(), "/dev/null", 1), WRITE_PERMISSION_DENIED);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(write_program_file(text.data(), path("missing/P.85P"), 1), WRITE_NO_SUCH_FILE);
  put(path("FILE"), bytes_of("x"));
  EXPECT_EQ(write_program_file(text.data(), path("FILE/P.85P"), 1), WRITE_PATH_NOT_FOUND);
  fs::create_directory(path("DIR.85P"));
  EXPECT_EQ(write_program_file(text.data(), path("DIR.85P"), 1), WRITE_PERMISSION_DENIED);
  EXPECT_EQ(contents(path("FILE")), bytes_of("x"));
}

// Fault injection for the replacing writer.
int fail_after = 0;
int failure = 0;
ssize_t write_then_fail(int fd, const void* bytes, size_t count) {
  if (fail_after <= 0) {
    errno = failure;
    return -1;
  }
  const size_t part =
      count < static_cast<size_t>(fail_after) ? count : static_cast<size_t>(fail_after);
  fail_after -= static_cast<int>(part);
  return ::write(fd, bytes, part);
}
int failing_fsync(int) {
  errno = failure;
  return -1;
}
int failing_close(int fd) {
  ::close(fd);
  errno = failure;
  return -1;
}

TEST_F(ProgramFile, FailureLeavesTheOldFileAsItWas) {
  const Bytes old_image = image_of(bytes_of("keep me"), "P.85P");
  put(path("P.85P"), old_image);
  const Bytes image = image_of(bytes_of("new text"), "P.85P");

  struct Fault {
    const char* what;
    FileWriteOps ops;
    int error;
    uint16_t expected;
  };
  const Fault faults[] = {
      {"disk full while writing",
       {write_then_fail, POSIX_FILE_WRITE_OPS.fsync, POSIX_FILE_WRITE_OPS.close},
       ENOSPC,
       WRITE_DISK_FULL},
      {"i/o error while writing",
       {write_then_fail, POSIX_FILE_WRITE_OPS.fsync, POSIX_FILE_WRITE_OPS.close},
       EIO,
       WRITE_DISK_FULL},
      {"disk full on sync",
       {POSIX_FILE_WRITE_OPS.write, failing_fsync, POSIX_FILE_WRITE_OPS.close},
       ENOSPC,
       WRITE_DISK_FULL},
      {"close fails",
       {POSIX_FILE_WRITE_OPS.write, POSIX_FILE_WRITE_OPS.fsync, failing_close},
       EBADF,
       WRITE_BAD_FILE_NUMBER},
      {"close fails with i/o error",
       {POSIX_FILE_WRITE_OPS.write, POSIX_FILE_WRITE_OPS.fsync, failing_close},
       EIO,
       8},
  };
  for (const Fault& fault : faults) {
    fail_after = 20;
    failure = fault.error;
    EXPECT_EQ(replace_file_contents(path("P.85P"), image, fault.ops), fault.expected) << fault.what;
    EXPECT_EQ(contents(path("P.85P")), old_image) << fault.what;
    EXPECT_EQ(entries(), 1u) << fault.what;
  }
  EXPECT_EQ(replace_file_contents(path("P.85P"), image), WRITE_OK);
  EXPECT_EQ(contents(path("P.85P")), image);
}

TEST(WriteFully, FullDeviceWritesNothing) {
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0) << "/dev/full is needed for this test";
  const Bytes bytes(100, 1);
  errno = 0;
  EXPECT_EQ(write_fully(fd, bytes, POSIX_FILE_WRITE_OPS), 0u);
  EXPECT_EQ(write_result_for_errno(errno), WRITE_DISK_FULL);
  close(fd);
}

TEST_F(ProgramFile, ReaderResults) {
  EXPECT_EQ(read_file(path("none.85P")).code, READ_CANNOT_OPEN);
  EXPECT_EQ(read_file(dir_.string()).code, READ_CANNOT_OPEN);

  // 32,767 bytes pass the size test and fail a later one; 32,768 and more do not.
  put(path("max"), Bytes(PROGRAM_BUFFER_SIZE - 1, 0));
  EXPECT_EQ(read_file(path("max")).code, READ_BAD_HEADER);
  put(path("big"), Bytes(PROGRAM_BUFFER_SIZE, 0));
  EXPECT_EQ(read_file(path("big")).code, READ_TOO_BIG);
  put(path("bigger"), Bytes(PROGRAM_BUFFER_SIZE + 5000, 0));
  EXPECT_EQ(read_file(path("bigger")).code, READ_TOO_BIG);
  EXPECT_EQ(read_file("/dev/zero").code, READ_CANNOT_OPEN);  // not a regular file

  Bytes bad = image_of(bytes_of("X"), "P");
  bad.back() ^= 1;
  put(path("bad"), bad);
  EXPECT_EQ(read_file(path("bad")).code, READ_BAD_CHECKSUM);
}

}  // namespace
