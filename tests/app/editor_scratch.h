// A scratch working directory for running the whole editor on the headless
// backend: the data files of this build, program files to open, and a
// configuration path of its own.
#pragma once

#include <string>
#include <vector>

struct EditorScratch {
  std::string dir;
  std::vector<std::string> args;  // "vornak" and one name per program file
  std::vector<char*> argv;
};

// Program texts for the files.
enum class ProgramSize {
  Example,  // a copy of examples/QUADRAT.85P
  Largest,  // a text of close to 32,000 characters
};

// Makes the directory, with count program files, and makes it the working
// directory. Empty dir on failure.
EditorScratch make_editor_scratch(int count, ProgramSize size);
void remove_editor_scratch(const EditorScratch& scratch);

// Starts the editor with the scratch's arguments and runs it until the screen
// is drawn and nothing is left to do. False, with *error set, when it did not
// start or a dialog came up (an error box at start-up would spoil the figure).
bool start_editor_in(EditorScratch& scratch, std::string* error);
// Closes the editor and forgets the state of the run, as a new process would.
void finish_editor_in();

// Number of program windows open.
int open_program_windows();
