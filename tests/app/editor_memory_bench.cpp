// Memory in use with ten program windows open: the resident set, read from
// /proc/self/statm, before the editor starts and once its first screen is
// drawn. Each measurement runs in a child process of its own, so that memory
// the allocator kept from an earlier run does not count or hide.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/app/editor_scratch.h"

namespace {

double resident_megabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// The high-water mark of the resident set (VmHWM).
double peak_resident_megabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    long kb = 0;
    if (std::sscanf(line.c_str(), "VmHWM: %ld kB", &kb) == 1)
      return static_cast<double>(kb) / 1024.0;
  }
  return 0;
}

struct Figures {
  double before = 0;        // resident before the editor starts
  double with_windows = 0;  // resident with the windows open and drawn
  double peak = 0;
  int windows = 0;
  char error[96] = "";
};

Figures measure(EditorScratch& scratch) {
  Figures figures;
  figures.before = resident_megabytes();
  std::string error;
  if (start_editor_in(scratch, &error)) {
    figures.with_windows = resident_megabytes();
    figures.windows = open_program_windows();
  } else {
    std::snprintf(figures.error, sizeof figures.error, "%s", error.c_str());
  }
  figures.peak = peak_resident_megabytes();
  finish_editor_in();
  return figures;
}

// The figures of a run in a fresh child process.
bool measure_in_child(EditorScratch& scratch, Figures* figures) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(pipe_fds[0]);
    Figures f = measure(scratch);
    bool ok = write(pipe_fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    _exit(ok ? 0 : 1);
  }
  close(pipe_fds[1]);
  bool ok = read(pipe_fds[0], figures, sizeof *figures) == static_cast<ssize_t>(sizeof *figures);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Argument: 1 for programs of the largest size, 0 for an example program.
void BM_ResidentWithTenWindows(benchmark::State& state) {
  const ProgramSize size = state.range(0) ? ProgramSize::Largest : ProgramSize::Example;
  EditorScratch scratch = make_editor_scratch(10, size);
  if (scratch.dir.empty()) {
    state.SkipWithError("cannot make the scratch directory");
    return;
  }
  Figures figures;
  for (auto _ : state) {
    if (!measure_in_child(scratch, &figures)) {
      state.SkipWithError("the measuring process failed");
      break;
    }
    if (figures.error[0]) {
      static std::string message;  // must outlive this function
      message = figures.error;
      state.SkipWithError(message.c_str());
      break;
    }
    if (figures.windows != 10) {
      state.SkipWithError("not every file opened");
      break;
    }
  }
  state.counters["resident_MB"] = figures.with_windows;
  state.counters["editor_MB"] = figures.with_windows - figures.before;
  state.counters["peak_MB"] = figures.peak;
  remove_editor_scratch(scratch);
}

BENCHMARK(BM_ResidentWithTenWindows)
    ->ArgName("largest")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
