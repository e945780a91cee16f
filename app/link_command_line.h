// The link from the command line: vornak --send, --receive and --capture,
// on the port the configuration or --port names, with progress and outcome
// on standard error. Ctrl-C cancels, lets the port go and exits with 130.
#pragma once

#include <string>
#include <vector>

inline constexpr int EXIT_CANCELLED = 130;

// The port text ("Com2") given with --port, or empty for the configured one.
// --receive exits with 1 also for a directory that takes no files (said
// before the calculator is waited for), a transmission that brought nothing
// and a file that could not be written.
int run_link_send(const std::vector<std::string>& files, const std::string& port);
int run_link_receive(const std::string& directory, const std::string& port);
int run_link_capture(const std::string& out_path, const std::string& port);
