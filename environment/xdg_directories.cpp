#include "environment/xdg_directories.h"

#include <cstdlib>

namespace {

constexpr const char* PROGRAM_DIRECTORY = "/vornak";

bool absolute(const char* value) { return value != nullptr && value[0] == '/'; }

// The base variable when it counts, else HOME with the default below it.
std::string base_directory(const char* variable, const char* home, const char* below_home) {
  if (absolute(variable)) return variable;
  if (below_home != nullptr && absolute(home)) return std::string(home) + below_home;
  return {};
}

std::string program_directory(const std::string& base) {
  return base.empty() ? std::string() : base + PROGRAM_DIRECTORY;
}

}  // namespace

XdgVariables process_xdg_variables() {
  return {std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_STATE_HOME"),
          std::getenv("XDG_RUNTIME_DIR"), std::getenv("HOME")};
}

std::string configuration_directory(const XdgVariables& variables) {
  return program_directory(base_directory(variables.config_home, variables.home, "/.config"));
}

std::string state_directory(const XdgVariables& variables) {
  return program_directory(base_directory(variables.state_home, variables.home, "/.local/state"));
}

std::string runtime_directory(const XdgVariables& variables) {
  return program_directory(base_directory(variables.runtime_dir, variables.home, nullptr));
}

std::string path_shown_from_home(const std::string& path, const XdgVariables& variables) {
  if (!absolute(variables.home)) return path;
  std::string prefix = variables.home;
  if (prefix.back() != '/') prefix += '/';
  if (prefix == "/" || path.compare(0, prefix.size(), prefix) != 0) return path;
  return "~/" + path.substr(prefix.size());
}
