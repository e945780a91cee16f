#include "environment/xdg_directories.h"

#include <gtest/gtest.h>

#include "tests/support/environment_variable.h"

namespace {

// Each base variable alone, with HOME beside it: an absolute value is the
// base, a relative or empty one is ignored for HOME's default, and HOME
// counts only when absolute.
TEST(XdgDirectories, BaseVariableThenHomeDefaultBothOnlyWhenAbsolute) {
  struct Case {
    const char* variable;
    const char* home;
    const char* configuration;
    const char* state;
    const char* runtime;
  };
  const Case cases[] = {
      {"/x", "/h", "/x/vornak", "/x/vornak", "/x/vornak"},
      {nullptr, "/h", "/h/.config/vornak", "/h/.local/state/vornak", ""},
      {"", "/h", "/h/.config/vornak", "/h/.local/state/vornak", ""},
      {"relative", "/h", "/h/.config/vornak", "/h/.local/state/vornak", ""},
      {"./x", "/h", "/h/.config/vornak", "/h/.local/state/vornak", ""},
      {nullptr, nullptr, "", "", ""},
      {nullptr, "", "", "", ""},
      {nullptr, "h", "", "", ""},
      {"relative", "h", "", "", ""},
      {"/x", nullptr, "/x/vornak", "/x/vornak", "/x/vornak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable ? c.variable : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(configuration_directory({c.variable, nullptr, nullptr, c.home}), c.configuration);
    EXPECT_EQ(state_directory({nullptr, c.variable, nullptr, c.home}), c.state);
    EXPECT_EQ(runtime_directory({nullptr, nullptr, c.variable, c.home}), c.runtime);
  }
}

// Each directory takes its own variable only.
TEST(XdgDirectories, VariablesDoNotStandInForEachOther) {
  const XdgVariables variables{"/config", "/state", "/run/user/1000", "/h"};
  EXPECT_EQ(configuration_directory(variables), "/config/vornak");
  EXPECT_EQ(state_directory(variables), "/state/vornak");
  EXPECT_EQ(runtime_directory(variables), "/run/user/1000/vornak");
}

TEST(XdgDirectories, TheProcessEnvironmentIsRead) {
  const EnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
  const EnvironmentVariable state("XDG_STATE_HOME", "/s");
  const EnvironmentVariable runtime("XDG_RUNTIME_DIR", "relative");
  const EnvironmentVariable home("HOME", "/home/u");
  EXPECT_EQ(configuration_directory(), "/home/u/.config/vornak");
  EXPECT_EQ(state_directory(), "/s/vornak");
  EXPECT_EQ(runtime_directory(), "");
}

TEST(XdgDirectories, PathsUnderHomeAreShownWithATilde) {
  struct Case {
    const char* home;
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/u", "/home/u/.config/vornak/ports", "~/.config/vornak/ports"},
      {"/home/u/", "/home/u/.config/vornak/ports", "~/.config/vornak/ports"},
      {"/home/u", "/home/user/.config/vornak/ports", "/home/user/.config/vornak/ports"},
      {"/", "/etc/vornak/ports", "/etc/vornak/ports"},
      {"home/u", "home/u/ports", "home/u/ports"},
      {nullptr, "/home/u/ports", "/home/u/ports"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path_shown_from_home(c.path, {nullptr, nullptr, nullptr, c.home}), c.shown) << c.path;
  }
}

}  // namespace
