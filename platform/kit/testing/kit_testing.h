// The kit's test seams: running the loop until nothing is pending, the hook of
// an idle modal loop, a stand-in for the shell, where the file dialogs start,
// and what a backend of scripted input tells the kit beside its Backend. The
// headless backend and the tests link them; the program never does.
#pragma once

#include <string>

#include "platform/kit/basic_types.h"

// Dispatches until nothing is pending: no scripted input, no message, nothing
// left to draw.
void kit_run_until_idle();

// What a backend of scripted input says beside its Backend (the headless
// backend tells it when it is made). It counts while the kit runs the backend
// whose context it names.
struct ScriptedInput {
  void* context = nullptr;
  // True while scripted input waits to be read.
  bool (*pending)(void* context) = nullptr;
  // kit_run_until_idle starts a run (the backend's hang watch starts anew).
  void (*run_begins)(void* context) = nullptr;
};
void kit_set_scripted_input(const ScriptedInput& input);

// Called whenever a modal dialog's loop has nothing left to do (no message
// queued, no scripted input): a test looks at the screen and posts the next
// input there. nullptr: none.
using ModalIdleHook = void (*)(Window dialog);
void kit_set_modal_idle_hook(ModalIdleHook hook);

// Runs the shell command's program in place of the shell: banner is printed
// first. Returns its exit status, or -1 when it could not be started.
// nullptr: fork and exec it.
using ShellRunner = int (*)(const std::string& banner, const std::string& shell);
void kit_set_shell_runner(ShellRunner runner);

// Where the next file dialog starts (empty: the process's current directory);
// each later one starts where the last OK left.
void kit_set_file_dialog_directory(const std::string& directory);
