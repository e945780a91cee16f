// Where the program's data files (Commset.Dat, Charset.Dat) and its help file
// (VORNAK.hlp, VORNAK.TXT) are looked for, all of them alike: the current
// directory first, then the program's data directory (beside the running
// executable, then ../share/vornak beside it, where an installed copy keeps
// them).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <vector>

// The running executable, read from /proc/self/exe; empty when unknown.
std::filesystem::path running_executable();

// The search roots in order, for an executable at `executable` (may be empty:
// then only the current directory), or for the running one.
std::vector<std::filesystem::path> data_file_roots(const std::filesystem::path& executable);
std::vector<std::filesystem::path> data_file_roots();

// The first root that holds an entry called one of `names` (tried in order
// within a root), joined with it; empty when none does. Whatever stands under
// the name is taken, so that an unreadable file is reported rather than
// silently passed over for one further down.
std::filesystem::path find_data_file(std::initializer_list<const char*> names,
                                     const std::vector<std::filesystem::path>& roots);
