// Bytes per second through the cable library's virtual link, against a
// calculator in a child process that answers at once: a 30,000-byte program
// received, and the same sent.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "link/link_driver.h"
#include "link/link_receive.h"
#include "link/testing/images.h"
#include "link/testing/virtual/virtual_calculator.h"
#include "tests/support/scratch_directory.h"

namespace {

// The calculator: 'r' sends the program, 's' takes one transmission, 'q' ends.
// Returns once the calculator's end is open, so that our first bytes reach it.
pid_t start_calculator(int* commands) {
  int pipe_fds[2], ready[2];
  if (::pipe(pipe_fds) != 0 || ::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[1]);
    ::close(ready[0]);
    VirtualCalculator calculator;
    if (!calculator.open(2)) ::_exit(3);
    if (::write(ready[1], "r", 1) != 1) ::_exit(4);
    char command = 0;
    while (::read(pipe_fds[0], &command, 1) == 1 && command != 'q') {
      CalculatorSession session;
      if (command == 'r') session.upload.variables = {bench_program()};
      calculator.run(session, command == 'r', 3000);
    }
    calculator.close();
    ::_exit(0);
  }
  ::close(pipe_fds[0]);
  ::close(ready[1]);
  char byte = 0;
  if (::read(ready[0], &byte, 1) != 1) return -1;
  ::close(ready[0]);
  *commands = pipe_fds[1];
  return child;
}

void BM_VirtualLink(benchmark::State& state) {
  VirtualLinkLock lock;
  if (!lock.held()) {
    state.SkipWithError(lock.refusal().c_str());
    return;
  }
  const ScratchDirectory scratch{"vornak-cable-bench"};
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "vornak");
  std::ofstream(dir / "vornak" / "ports") << "Com4 = virtual:1\n";
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  int commands = -1;
  const pid_t child = start_calculator(&commands);
  link_set_hardware(nullptr);
  if (link_open_port(4) != 0) state.SkipWithError(link_open_problem().c_str());
  const bool receive = state.range(0) == 0;
  const SentVariable program = bench_program();
  const Bytes image = image_of({{program.type, program.name, program.data}});
  for (auto _ : state) {
    if (::write(commands, receive ? "r" : "s", 1) != 1) state.SkipWithError("calculator gone");
    if (receive) {
      TiReceived received;
      if (ti_receive_variables(received) != LINK_OK) state.SkipWithError("receive failed");
    } else if (ti_send_image(image.data(), image.size()) != LINK_OK) {
      state.SkipWithError("send failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.data.size()));
  link_unwatch_keys();
  if (::write(commands, "q", 1) != 1) {
  }
  ::close(commands);
  ::waitpid(child, nullptr, 0);
  link_set_hardware(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_VirtualLink)->Arg(0)->Arg(1)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
