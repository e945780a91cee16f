// The command line: options in the usual Unix form, then the editor's files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

enum class RunMode {
  EDITOR,   // files and patterns in program windows
  TEXT,     // --text FILE.85P
  PACK,     // --pack [--tokens] TEXTFILE OUT.85P
  CHECK,    // --check FILE...
  SEND,     // --send FILE.85P... [--port COM2]
  RECEIVE,  // --receive [--port COM2] [DIR]
  CAPTURE,  // --capture [--port COM2] OUT.png|OUT.pbm
  HELP,     // --help, -h
  VERSION,  // --version
  MISUSE,   // an unknown option or a wrong number of files: error holds why
};

struct CommandLine {
  RunMode mode = RunMode::EDITOR;
  std::vector<std::string> files;  // after the options; "--" ends the options
  std::string port;                // --port COM2: the link's port for this run
  bool tokens = false;             // --tokens: --pack writes the token form
  std::string error;
};

// Reads argv[1..]: -h/--help and --version win over everything else; an
// argument starting with '-' before "--" is an option.
CommandLine parse_command_line(int argc, char** argv);

// Runs what the command line asks for, other than the editor; returns the
// exit status: 0, 1 when a file failed (or --check found an error), 2 for a
// misuse.
int run_command_line(const CommandLine& line);
