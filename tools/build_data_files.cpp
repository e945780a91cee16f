// Builds a data file of the function menus ("Commset.Dat", "Charset.Dat")
// from its text source in data/.
//
//   build_data_files <source> <output> <entries>
//
// The source holds one entry per line, `<position> "<text>"`, positions in
// order from 0; blank lines and lines starting with # are skipped, and a #
// after the closing quote starts a comment. The text is written in TI-85
// characters: printable ASCII stands for itself, \" and \\ for the quote and
// the backslash, \xHH for the TI-85 code HH, and every other character is the
// Unicode character of one TI-85 code (the table below). The output holds
// each entry converted to screen codes by the code swap table, with one
// zero byte after it, and nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "charset/code_swap.h"

namespace {

constexpr std::size_t ENTRY_LIMIT = 79;    // the menu dialogs' 80-byte buffers
constexpr std::size_t FILE_LIMIT = 32768;  // a data file is shorter than this

struct Spelling {
  const char* utf8;
  std::uint8_t code;  // TI-85 code
};

// One Unicode spelling per TI-85 character that has an unambiguous one. Codes
// whose look-alike another code already uses (D3 and D4, the unit variants of
// ² and °; the cursor shapes D9-DB, DE, DF) are written as \xHH.
constexpr Spelling SPELLINGS[] = {
    {"𝐛", 0x01}, {"𝐨", 0x02}, {"𝐝", 0x03},       {"𝐡", 0x04}, {"▸", 0x05}, {"⬆", 0x06}, {"⬇", 0x07},
    {"∫", 0x08}, {"×", 0x09}, {"𝐀", 0x0A},       {"𝐁", 0x0B}, {"𝐂", 0x0C}, {"𝐃", 0x0D}, {"𝐄", 0x0E},
    {"𝐅", 0x0F}, {"√", 0x10}, {"⁻¹", 0x11},      {"²", 0x12}, {"∠", 0x13}, {"°", 0x14}, {"ʳ", 0x15},
    {"ᵀ", 0x16}, {"≤", 0x17}, {"≠", 0x18},       {"≥", 0x19}, {"⁻", 0x1A}, {"ᴇ", 0x1B}, {"→", 0x1C},
    {"⏨", 0x1D}, {"↑", 0x1E}, {"↓", 0x1F},       {"⌸", 0x7F}, {"₀", 0x80}, {"₁", 0x81}, {"₂", 0x82},
    {"₃", 0x83}, {"₄", 0x84}, {"₅", 0x85},       {"₆", 0x86}, {"₇", 0x87}, {"₈", 0x88}, {"₉", 0x89},
    {"Á", 0x8A}, {"À", 0x8B}, {"Â", 0x8C},       {"Ä", 0x8D}, {"á", 0x8E}, {"à", 0x8F}, {"â", 0x90},
    {"ä", 0x91}, {"É", 0x92}, {"È", 0x93},       {"Ê", 0x94}, {"Ë", 0x95}, {"é", 0x96}, {"è", 0x97},
    {"ê", 0x98}, {"ë", 0x99}, {"Í", 0x9A},       {"Ì", 0x9B}, {"Î", 0x9C}, {"Ï", 0x9D}, {"í", 0x9E},
    {"ì", 0x9F}, {"î", 0xA0}, {"ï", 0xA1},       {"Ó", 0xA2}, {"Ò", 0xA3}, {"Ô", 0xA4}, {"Ö", 0xA5},
    {"ó", 0xA6}, {"ò", 0xA7}, {"ô", 0xA8},       {"ö", 0xA9}, {"Ú", 0xAA}, {"Ù", 0xAB}, {"Û", 0xAC},
    {"Ü", 0xAD}, {"ú", 0xAE}, {"ù", 0xAF},       {"û", 0xB0}, {"ü", 0xB1}, {"Ç", 0xB2}, {"ç", 0xB3},
    {"Ñ", 0xB4}, {"ñ", 0xB5}, {"´", 0xB6},       {"ˋ", 0xB7}, {"¨", 0xB8}, {"¿", 0xB9}, {"¡", 0xBA},
    {"α", 0xBB}, {"β", 0xBC}, {"γ", 0xBD},       {"Δ", 0xBE}, {"δ", 0xBF}, {"ε", 0xC0}, {"θ", 0xC1},
    {"λ", 0xC2}, {"μ", 0xC3}, {"π", 0xC4},       {"ρ", 0xC5}, {"Σ", 0xC6}, {"σ", 0xC7}, {"τ", 0xC8},
    {"ϕ", 0xC9}, {"Ω", 0xCA}, {"x\u0304", 0xCB}, {"ȳ", 0xCC}, {"ˣ", 0xCD}, {"…", 0xCE}, {"◂", 0xCF},
    {"▪", 0xD0}, {"∕", 0xD1}, {"‐", 0xD2},       {"³", 0xD5}, {"►", 0xD7}, {"▮", 0xD8}, {"▁", 0xDC},
    {"↥", 0xDD}, {"▒", 0xE0},
};

struct SourceError {
  std::string text;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes the quoted text starting after the opening quote at `at`; leaves
// `at` behind the closing quote. Returns TI-85 codes.
std::string decode_text(std::string_view line, std::size_t& at) {
  std::string codes;
  while (true) {
    if (at >= line.size()) throw SourceError{"the text has no closing quote"};
    char c = line[at];
    if (c == '"') {
      ++at;
      return codes;
    }
    if (c == '\\') {
      char next = at + 1 < line.size() ? line[at + 1] : '\0';
      if (next == '"' || next == '\\') {
        codes += next;
        at += 2;
        continue;
      }
      if (next == 'x' && at + 3 < line.size() && hex_digit(line[at + 2]) >= 0 &&
          hex_digit(line[at + 3]) >= 0) {
        int code = hex_digit(line[at + 2]) * 16 + hex_digit(line[at + 3]);
        if (code == 0) throw SourceError{"\\x00 cannot stand in an entry"};
        codes += static_cast<char>(code);
        at += 4;
        continue;
      }
      throw SourceError{"unknown escape; use \\\", \\\\ or \\xHH"};
    }
    // Longest spelling first, so that ⁻¹ wins over ⁻ and x̄ over x.
    const Spelling* best = nullptr;
    for (const Spelling& spelling : SPELLINGS) {
      std::string_view utf8(spelling.utf8);
      if (line.substr(at, utf8.size()) == utf8 &&
          (best == nullptr || utf8.size() > std::strlen(best->utf8))) {
        best = &spelling;
      }
    }
    if (best != nullptr) {
      codes += static_cast<char>(best->code);
      at += std::strlen(best->utf8);
      continue;
    }
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      codes += c;
      ++at;
      continue;
    }
    char shown[16];
    std::snprintf(shown, sizeof shown, "0x%02X", byte);
    throw SourceError{std::string("no TI-85 character is spelled with the byte ") + shown +
                      "; write it as \\xHH"};
  }
}

struct Entry {
  long position;
  std::string screen_codes;
};

// Returns false for a line that holds no entry.
bool parse_line(std::string_view line, Entry& entry) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos || line[at] == '#') return false;
  std::size_t digits = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  if (at == digits) throw SourceError{"a line must start with a position"};
  if (at - digits > 6) throw SourceError{"position too large"};
  entry.position = std::strtol(std::string(line.substr(digits, at - digits)).c_str(), nullptr, 10);
  std::size_t gap = at;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at == gap || at >= line.size() || line[at] != '"') {
    throw SourceError{"the position must be followed by a quoted text"};
  }
  ++at;
  std::string codes = decode_text(line, at);
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && line[at] != '#') throw SourceError{"text after the closing quote"};
  if (codes.size() > ENTRY_LIMIT) {
    throw SourceError{"the entry is " + std::to_string(codes.size()) + " bytes long, more than " +
                      std::to_string(ENTRY_LIMIT)};
  }
  entry.screen_codes.clear();
  for (char code : codes) {
    entry.screen_codes += static_cast<char>(swap_code(static_cast<std::uint8_t>(code)));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <source> <output> <entries>\n", argv[0]);
    return 2;
  }
  const char* source_name = argv[1];
  const char* output_name = argv[2];
  long expected = std::strtol(argv[3], nullptr, 10);

  std::ifstream source(source_name, std::ios::binary);
  if (!source) {
    std::fprintf(stderr, "%s: cannot open\n", source_name);
    return 1;
  }
  std::string bytes;
  std::string line;
  long line_number = 0;
  long count = 0;
  while (std::getline(source, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Entry entry;
    try {
      if (!parse_line(line, entry)) continue;
      if (entry.position != count) {
        throw SourceError{"position " + std::to_string(entry.position) + " where " +
                          std::to_string(count) + " is due"};
      }
    } catch (const SourceError& error) {
      std::fprintf(stderr, "%s:%ld: %s\n", source_name, line_number, error.text.c_str());
      return 1;
    }
    bytes += entry.screen_codes;
    bytes += '\0';
    ++count;
  }
  if (count != expected) {
    std::fprintf(stderr, "%s: %ld entries, %ld expected\n", source_name, count, expected);
    return 1;
  }
  if (bytes.size() >= FILE_LIMIT) {
    std::fprintf(stderr, "%s: %zu bytes, a data file must be shorter than %zu\n", source_name,
                 bytes.size(), FILE_LIMIT);
    return 1;
  }

  // Written under a temporary name first, so that a failed run leaves no
  // half-written data file for the build to take as up to date.
  std::string temporary = std::string(output_name) + ".tmp";
  {
    std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!output.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output_name) != 0) {
    std::fprintf(stderr, "%s: cannot rename to %s\n", temporary.c_str(), output_name);
    return 1;
  }
  return 0;
}
