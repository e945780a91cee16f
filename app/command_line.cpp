#include "app/command_line.h"

#include <string_view>

#include "app/configuration.h"
#include "app/link_command_line.h"
#include "app/startup.h"
#include "link/screen_picture.h"
#include "platform/io/printable_name.h"
#include "platform/kit/window_classes.h"
#include "text_conversion/check_command_line.h"
#include "text_conversion/file_messages.h"
#include "text_conversion/text_conversion.h"

namespace {

// The form help2man reads for the manual page: "Usage:" and "  or:" lines
// become its synopsis, the text before "Options:" its description, and each
// option line an entry (a description goes on at column 27).
constexpr const char* kUsage =
    "Usage: vornak [--] [FILE | PATTERN]...\n"
    "  or:  vornak --text FILE.85P\n"
    "  or:  vornak --pack [--tokens] TEXTFILE OUT.85P\n"
    "  or:  vornak --check FILE...\n"
    "  or:  vornak --send [--port COMn] [--timeout SECONDS] FILE...\n"
    "  or:  vornak --receive [--port COMn] [--timeout SECONDS] [DIR]\n"
    "  or:  vornak --capture [--port COMn] [--timeout SECONDS] OUT.png|OUT.pbm\n"
    "  or:  vornak --help | --version\n"
    "Edit TI-85 calculator programs in the terminal, convert and check program\n"
    "files, and move programs to and from the calculator over a link cable.\n"
    "\n"
    "Without options the editor opens every FILE in a window of its own; a\n"
    "PATTERN with * or ? (quote it for the shell) opens every file it matches.\n"
    "A FILE that does not exist opens an empty window that Save creates.\n"
    "Files ending in .85P are TI-85 programs, in .85g groups of TI-85 variables;\n"
    "any other file is plain text.\n"
    "\n"
    "Options:\n"
    "  --text FILE.85P          print a program as UTF-8 text (of a file of several,\n"
    "                           every program, each after a line \\program NAME)\n"
    "  --pack TEXTFILE OUT.85P  build a program file from UTF-8 text (the program\n"
    "                           name is the name part of OUT.85P, in upper case)\n"
    "  --tokens                 with --pack: write the calculator's token form\n"
    "                           (text form, with a message, where it has none);\n"
    "                           Options, Save As Tokens in the editor asks for it too\n"
    "  --check FILE...          check programs (.85P, group files, text) before\n"
    "                           they go to the calculator; status 1 on an error\n"
    "  --send FILE...           send programs (and other variable files) to a\n"
    "                           TI-85 in one transmission\n"
    "  --receive [DIR]          write what the calculator sends into DIR (or .),\n"
    "                           printing each file name\n"
    "  --capture OUT            save the calculator's screen as PNG or PBM\n"
    "  --port COMn              the link's port (Com1 to Com4, as the ports file\n"
    "                           names them); default: the configured port\n"
    "  --timeout SECONDS        with --send, --receive or --capture: how long to\n"
    "                           wait for the calculator's first answer\n"
    "  -h, --help               print this text\n"
    "  --version                print the version\n"
    "  --                       end of options: what follows are file names\n";

constexpr const char* kCopyright = "Copyright (C) 2026-2027 The VORNAK developers";
// The window's title names the same version as --version and the package.
static_assert(std::string_view(APPLICATION_TITLE).ends_with(" " VORNAK_VERSION));

constexpr const char* kHint = "Try 'vornak --help' for more information.";
// Only the link commands use a port.
constexpr const char* kPortWithoutLink = "--port goes with --send, --receive or --capture";
constexpr const char* kTokensWithoutPack = "--tokens goes with --pack";

// Starts from a fresh record, so files and a port read before the error are dropped.
CommandLine misuse(std::string error) {
  CommandLine line;
  line.mode = RunMode::MISUSE;
  line.error = std::move(error);
  return line;
}

struct ModeOption {
  std::string_view name;
  RunMode mode;
};

constexpr ModeOption kModeOptions[] = {
    {"--text", RunMode::TEXT}, {"--pack", RunMode::PACK},       {"--check", RunMode::CHECK},
    {"--send", RunMode::SEND}, {"--receive", RunMode::RECEIVE}, {"--capture", RunMode::CAPTURE},
};

const ModeOption* mode_option(std::string_view name) {
  for (const ModeOption& option : kModeOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

CommandLine parse_command_line(int argc, char** argv) {
  CommandLine line;
  std::vector<std::string> options;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
      if (argument == "-h" || argument == "--help") {
        line.mode = RunMode::HELP;
        return line;
      }
      if (argument == "--version") {
        line.mode = RunMode::VERSION;
        return line;
      }
      if (argument == "--port" || argument.rfind("--port=", 0) == 0) {
        if (argument == "--port") {
          if (i + 1 >= argc) return misuse("--port takes a port name (Com1 to Com4)");
          line.port = argv[++i];
        } else {
          line.port = std::string(argument.substr(7));
        }
        continue;
      }
      if (argument == "--tokens") {
        line.tokens = true;
        continue;
      }
      options.emplace_back(argument);
    } else {
      line.files.emplace_back(argument);
    }
  }
  if (options.empty()) {
    if (!line.port.empty()) return misuse(kPortWithoutLink);
    if (line.tokens) return misuse(kTokensWithoutPack);
    return line;
  }
  // An option the program does not know is named as such, before any rule
  // on which options go together.
  for (const std::string& given : options) {
    if (!mode_option(given)) return misuse("unknown option '" + given + "'");
  }
  if (options.size() > 1) {
    return misuse("'" + options[0] + "' and '" + options[1] + "' do not go together");
  }
  const RunMode mode = mode_option(options.front())->mode;
  if (!line.port.empty() &&
      (mode == RunMode::TEXT || mode == RunMode::PACK || mode == RunMode::CHECK)) {
    return misuse(kPortWithoutLink);
  }
  if (line.tokens && mode != RunMode::PACK) return misuse(kTokensWithoutPack);
  switch (mode) {
    case RunMode::TEXT:
      if (line.files.size() != 1) return misuse("--text takes one program file");
      break;
    case RunMode::PACK:
      if (line.files.size() != 2) return misuse("--pack takes a text file and a program file");
      break;
    case RunMode::CHECK:
      if (line.files.empty()) return misuse("--check takes one or more program files");
      break;
    case RunMode::SEND:
      if (line.files.empty()) return misuse("--send takes one or more program files");
      break;
    case RunMode::RECEIVE:
      if (line.files.size() > 1) return misuse("--receive takes at most one directory");
      break;
    case RunMode::CAPTURE:
      if (line.files.size() != 1) return misuse("--capture takes one picture file (.png or .pbm)");
      // Refused before the calculator is asked: what it sends is not kept.
      if (!screen_file_name_known(line.files[0])) {
        return misuse("--capture " + line.files[0] + ": " + SCREEN_FILE_KINDS);
      }
      break;
    default:
      break;
  }
  line.mode = mode;
  return line;
}

namespace {

// The usage text (for --help on standard output).
void print_usage(std::FILE* to) { std::fputs(kUsage, to); }

// --pack writes token form with --tokens, or when Options, Save As Tokens is
// saved on.
bool pack_as_tokens(const CommandLine& line) {
  if (line.tokens) return true;
  load_configuration();
  if (const std::string notice = take_configuration_notice(); !notice.empty()) {
    std::fprintf(stderr, "vornak: %s\n", printable_name(one_line(notice)).c_str());
  }
  return editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS);
}

}  // namespace

int run_command_line(const CommandLine& line) {
  switch (line.mode) {
    case RunMode::HELP:
      print_usage(stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case RunMode::VERSION:
      std::printf("vornak %s\n%s\n", VORNAK_VERSION, kCopyright);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case RunMode::TEXT:
      return convert_to_text(line.files[0]);
    case RunMode::PACK:
      return pack_text(line.files[0], line.files[1], pack_as_tokens(line));
    case RunMode::CHECK:
      return run_check(line.files);
    case RunMode::SEND:
      return run_link_send(line.files, line.port);
    case RunMode::RECEIVE:
      return run_link_receive(line.files.empty() ? "." : line.files[0], line.port);
    case RunMode::CAPTURE:
      return run_link_capture(line.files[0], line.port);
    case RunMode::MISUSE:
      std::fprintf(stderr, "vornak: %s\n%s\n", printable_name(line.error).c_str(), kHint);
      return 2;
    case RunMode::EDITOR:
      break;
  }
  return 0;
}
