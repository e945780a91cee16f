// Where the data files are looked for: the current directory first, then the
// program's data directory (beside the running executable, then
// ../share/vornak beside it, where an installed copy keeps them).
#pragma once

#include <filesystem>
#include <vector>

// The running executable, read from /proc/self/exe; empty when unknown.
std::filesystem::path running_executable();

// The search roots in order, for an executable at `executable` (may be empty:
// then only the current directory).
std::vector<std::filesystem::path> data_file_roots(const std::filesystem::path& executable);

// The first root that holds an entry called `name`, joined with it; empty
// when none does.
std::filesystem::path find_data_file(const char* name,
                                     const std::vector<std::filesystem::path>& roots);
