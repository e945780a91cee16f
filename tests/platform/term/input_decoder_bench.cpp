// Reading keys: a typist's mix of escape sequences and characters, with no
// key strings of the terminal's own and with xterm-256color's (the backend
// reads every sequence against them), and a paste without brackets of 64 KiB
// of program text, which is read a character at a time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/term/cp437_map.h"
#include "platform/term/input_decoder.h"
#include "platform/term/terminal_info.h"

namespace {

std::string typing() {
  std::string keys;
  for (int i = 0; i < 100; ++i)
    keys += "Disp A\r\x1b[A\x1b[1;2C\x1b[3~\x1bOP\x1b[15;5~\x1b[27;6;65~\x1b" "f";
  return keys;
}

InputDecoder decoder_for(const char* term) {
  InputDecoder decoder;
  decoder_set_display_map(&decoder, CP437_DISPLAY_MAP);
  if (term) {
    const int null_fd = open("/dev/null", O_WRONLY);
    decoder_set_terminal_keys(&decoder, load_terminal_info(term, null_fd).keys);
    close(null_fd);
  }
  return decoder;
}

void read_keys(benchmark::State& state, const char* term) {
  InputDecoder decoder = decoder_for(term);
  const std::string keys = typing();
  std::int64_t now = 0;
  for (auto _ : state) benchmark::DoNotOptimize(decode_input(keys, now += 1000, &decoder));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}

void read_unbracketed_paste(benchmark::State& state, const char* term) {
  InputDecoder decoder = decoder_for(term);
  std::string text;
  while (text.size() < 64 * 1024) text += "For(I,1,10)\rDisp I\rEnd\r";
  std::int64_t now = 0;
  for (auto _ : state) benchmark::DoNotOptimize(decode_input(text, now += 1000, &decoder));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(read_keys, fixed_forms, nullptr);
BENCHMARK_CAPTURE(read_keys, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(read_unbracketed_paste, fixed_forms, nullptr);
BENCHMARK_CAPTURE(read_unbracketed_paste, xterm_256color, "xterm-256color");
