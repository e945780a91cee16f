// Detokenizing, tokenizing, checking and reading programs of the largest
// size a file can hold.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ti85file/detokenizer.h"
#include "ti85file/program_checker.h"
#include "ti85file/program_file.h"
#include "ti85file/tokenizer.h"

namespace {

// A token-form program of about 32 KB: a realistic mix of commands, names,
// numbers, strings and line ends.
std::vector<uint8_t> token_program(size_t size) {
  const std::vector<uint8_t>
      line =
          {
              0xD8, 0x33, 'A',  0x51, 0x44, '3',  '.',  '5',  0x00, 0x6F,  // If A<3.5
              0xE9, 0x2D, 'R',  'E',  'S',  'U',  'L',  'T',  0x00, 0x2F, 0x34, 'X',
              '1',  0x6F,  // Disp "RESULT",X1
              0x44, '2',  0x00, 0x70, 0xAA, 0x33, 'X',  0x60, 0x3D, 0x04, 0x0B, 0x33,
              'Y',  0x6F, 0xDD, 0x10, 0x33, 'I',  0x2F, 0x44, '1',  0x00, 0x2F, 0x44,
              '1',  '0',  0x00, 0x11, 0x6F, 0x3E, 0x34, 'f',  't',  0x34, 'i',  'n',
              0x6F, 0xE0, 0xFF, 'L',  'O',  'O',  'P',  0x00, 0x6F, 0xDE, 0x6F,
          };
  std::vector<uint8_t> program;
  while (program.size() + line.size() <= size)
    program.insert(program.end(), line.begin(), line.end());
  return program;
}

void BM_DetokenizeProgram(benchmark::State& state) {
  const std::vector<uint8_t> program = token_program(32000);
  std::vector<uint8_t> text(PROGRAM_BUFFER_SIZE);
  for (auto _ : state) {
    const size_t length =
        detokenize(program.data(), program.data() + program.size(), text.data(), text.size());
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * program.size()));
}
BENCHMARK(BM_DetokenizeProgram);

// The text of the same mix, about 32 KB of tokens.
std::vector<uint8_t> program_text() {
  const std::vector<uint8_t> program = token_program(32000);
  std::vector<uint8_t> text(PROGRAM_BUFFER_SIZE);
  text.resize(
      detokenize(program.data(), program.data() + program.size(), text.data(), text.size()));
  return text;
}

void BM_TokenizeProgram(benchmark::State& state) {
  const std::vector<uint8_t> text = program_text();
  std::vector<uint8_t> tokens(PROGRAM_BUFFER_SIZE);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tokenize(text, tokens.data(), tokens.size()).length);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokenizeProgram);

void BM_CheckProgram(benchmark::State& state) {
  const std::vector<uint8_t> text = program_text();
  for (auto _ : state) {
    benchmark::DoNotOptimize(check_program(text).findings.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckProgram);

FileDate fixed_date() {
  return {1995, 3, 7, 14, 5, 30};
}

void BM_ReadProgramImage(benchmark::State& state) {
  const std::vector<uint8_t> text(32000, 'A');
  std::vector<uint8_t> image(MAX_IMAGE_LENGTH);
  image.resize(build_program_image(text.data(), "PROGRAM.85P", text.size(), image.data(),
                                   image.size(), fixed_date));
  std::vector<uint8_t> out(PROGRAM_BUFFER_SIZE);
  for (auto _ : state) {
    size_t length = 0;
    benchmark::DoNotOptimize(read_program_image(image, out.data(), &length));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ReadProgramImage);

void BM_ReadProgramFile(benchmark::State& state) {
  const std::vector<uint8_t> text(32000, 'A');
  const std::string path = "/tmp/vornak-bench-read.85P";
  if (write_program_file(text.data(), path, text.size(), fixed_date) != WRITE_OK) {
    state.SkipWithError("cannot write the program file");
    return;
  }
  std::vector<uint8_t> buffer(PROGRAM_BUFFER_SIZE);
  std::vector<uint8_t> out(PROGRAM_BUFFER_SIZE);
  for (auto _ : state) {
    size_t length = 0;
    benchmark::DoNotOptimize(read_program_file(path, buffer.data(), out.data(), &length));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (text.size() + 76)));
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadProgramFile);

// Saving over the file read, unchecked (0, as --pack does) and held to the
// file as last written (1, as a window does): the check's stat and link
// look-up against the write, sync and rename.
void BM_SaveProgramFile(benchmark::State& state) {
  const bool checked = state.range(0) != 0;
  const std::vector<uint8_t> text(32000, 'A');
  const std::string path = "/tmp/vornak-bench-save.85P";
  std::remove(path.c_str());
  FileEntry on_disk = entry_at(path);
  for (auto _ : state) {
    FileIdentity written;
    const ReplaceCheck check{checked ? &on_disk : nullptr, false, &written};
    if (write_program_file(text.data(), path, text.size(), check, fixed_date) != WRITE_OK) {
      state.SkipWithError("cannot write the program file");
      break;
    }
    on_disk.file = written;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (text.size() + 76)));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveProgramFile)->Arg(0)->Arg(1);

}  // namespace
