// Fuzzes the compressed decoder and the index builder: the input is written
// as VORNAK.hlp and, separately, as VORNAK.TXT; each is indexed, every topic
// is read through the kit's topic source, and every line read from the start
// must come back the same from the position taken before it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "help/help_file.h"
#include "platform/kit/help.h"
#include "tests/support/scratch_directory.h"

namespace {

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

void exercise(const std::string& directory) {
  load_help_index({directory});
  std::size_t shown = 0;
  for (const HelpIndexEntry& entry : help_index()) {
    HelpTopic topic;
    help_topic_source(entry.name.c_str(), &topic);
    if (++shown == 64) break;
  }
  if (open_help_file()) {
    char line[HELP_LINE_SIZE];
    char again[HELP_LINE_SIZE];
    for (int count = 0; count < 256; ++count) {
      const HelpPosition position = help_position();
      if (!read_help_line(line)) break;
      if (std::strlen(line) >= HELP_LINE_SIZE) __builtin_trap();
      const HelpPosition after = help_position();
      set_help_position(position);
      if (!read_help_line(again) || std::strcmp(line, again) != 0) __builtin_trap();
      set_help_position(after);
    }
    close_help_file();
  }
  release_help_index();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Directories of its own for the run, removed when the fuzzer exits.
  static const ScratchDirectory compressed("help_decoder_fuzz_hlp");
  static const ScratchDirectory text("help_decoder_fuzz_txt");
  if (compressed.path().empty() || text.path().empty()) std::abort();
  write_file(compressed.file(HELP_FILE_NAME), data, size);
  write_file(text.file(HELP_TEXT_FILE_NAME), data, size);
  exercise(compressed.path().string());
  exercise(text.path().string());
  return 0;
}
