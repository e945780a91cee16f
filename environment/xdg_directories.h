// The program's own directories, by the XDG Base Directory rules: the
// configuration (VORNAK.cfg, the ports file), the state (rescued texts) and
// the runtime directory, each the "vornak" subdirectory of its base.
//
// A base variable counts only when it holds an absolute path; a relative or
// empty value is ignored, as those rules say. Without one the base is
// $HOME/.config or $HOME/.local/state, and HOME, too, only when absolute: a
// relative directory would move with the current directory. The runtime
// directory has no such default.
#pragma once

#include <string>

// The variables the directories come from; null where unset.
struct XdgVariables {
  const char* config_home = nullptr;  // XDG_CONFIG_HOME
  const char* state_home = nullptr;   // XDG_STATE_HOME
  const char* runtime_dir = nullptr;  // XDG_RUNTIME_DIR
  const char* home = nullptr;         // HOME
};

// This process's environment as it is now.
XdgVariables process_xdg_variables();

// ".../vornak", or empty when the variables name no base.
std::string configuration_directory(const XdgVariables& variables = process_xdg_variables());
std::string state_directory(const XdgVariables& variables = process_xdg_variables());
std::string runtime_directory(const XdgVariables& variables = process_xdg_variables());

// The path with an absolute HOME at its start written as "~", for messages:
// "~/.config/vornak/ports".
std::string path_shown_from_home(const std::string& path,
                                 const XdgVariables& variables = process_xdg_variables());
