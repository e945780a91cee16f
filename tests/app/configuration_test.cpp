#include "app/configuration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/environment_variable.h"

namespace {

namespace fs = std::filesystem;

class ConfigurationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep simultaneous runs apart; the removal below clears anything
    // left under the same name.
    dir_ = fs::temp_directory_path() / ("vornak-config-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "VORNAK.cfg").string();
    set_configuration_path(path_);
    reset_configuration_state();
  }
  void TearDown() override {
    set_configuration_path("");
    reset_configuration_state();
    fs::remove_all(dir_);
  }
  // The stream closes on return, so the bytes are in the file before a test loads it.
  void write_file(const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> read_file() {
    std::ifstream in(path_, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // vector.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
  std::string path_;
};

TEST(ConfigurationRecord, DefaultsLayOutAsTheFileRecord) {
  auto image = encode_configuration(default_configuration());
  ASSERT_EQ(image.size(), 390u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data())), "Version x.13");
  EXPECT_EQ(image[13], 0);                         // colour scheme
  EXPECT_EQ(image[14] | image[15] << 8, 1);        // insert
  EXPECT_EQ(image[16] | image[17] << 8, 4);        // tab width
  EXPECT_EQ(image[26] | image[27] << 8, 1);        // textured desktop
  EXPECT_EQ(image[28] | image[29] << 8, 25);       // screen lines
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[30])), "Lpt1");
  EXPECT_EQ(image[35] | image[36] << 8, 66);       // editor flags: none, at an odd offset
  EXPECT_EQ(image[37] | image[38] << 8, 80);
  EXPECT_EQ(image[39] | image[40] << 8, 6);        // left margin
  EXPECT_EQ(image[41] | image[42] << 8, 70);
  EXPECT_EQ(image[43] | image[44] << 8, 3);
  EXPECT_EQ(image[45] | image[46] << 8, 55);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[47])), "Com2");
  EXPECT_EQ(image[52] | image[53] << 8, 0);        // printer type
  for (std::size_t i = 54; i < 390; ++i) ASSERT_EQ(image[i], 0) << i;
}

TEST_F(ConfigurationFile, NoFileKeepsTheDefaultsWithoutTexture) {
  EXPECT_EQ(load_configuration(), 0);
  EXPECT_EQ(configuration().textured_desktop, 0);
  EXPECT_EQ(configuration().tab_width, 4);
}

TEST_F(ConfigurationFile, SaveThenLoadBringsEveryFieldBack) {
  Configuration& c = configuration();
  c.tab_width = 8;
  c.insert_setting = 0;
  c.color_scheme = 2;
  c.left_margin = 10;
  c.printer_type = 1;
  // Five bytes, to include the terminating zero that is checked at offset 51 below.
  std::memcpy(c.comm_port, "Com3", 5);
  c.border = 0;
  save_configuration();
  std::vector<std::uint8_t> saved = read_file();
  ASSERT_EQ(saved.size(), 390u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[47])), "Com3");
  EXPECT_EQ(saved[51], 0);

  // Drops the changed values from memory, so the expectations after loading can only be met from
  // the file.
  reset_configuration_state();
  int printer_type = -1;
  // The listener captures nothing, so it can convert to a plain function pointer; it reaches the
  // local variable through this static pointer instead. The initial -1 would show that it was
  // never called.
  static int* seen = nullptr;
  seen = &printer_type;
  set_printer_type_listener([](int type) { *seen = type; });
  EXPECT_EQ(load_configuration(), 1);
  // Removed before the test returns, because `seen` would then point to a dead local variable.
  set_printer_type_listener(nullptr);
  EXPECT_EQ(configuration().tab_width, 8);
  EXPECT_EQ(configuration().insert_setting, 0);
  EXPECT_EQ(configuration().color_scheme, 2);
  EXPECT_EQ(configuration().left_margin, 10);
  EXPECT_EQ(printer_type, 1);
  EXPECT_EQ(configuration().textured_desktop, 0);
}

TEST_F(ConfigurationFile, AnotherVersionIsKeptAsOldAndTheDefaultsStay) {
  auto image = encode_configuration(default_configuration());
  image[11] = '4';  // "Version x.14"
  image[16] = 8;    // tab width that must not be taken
  write_file({image.begin(), image.end()});
  std::ofstream(path_ + ".old") << "an older copy";
  EXPECT_EQ(load_configuration(), 1);
  EXPECT_FALSE(fs::exists(path_));
  std::ifstream kept(path_ + ".old", std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(kept), {}),
            std::vector<std::uint8_t>(image.begin(), image.end()));
  EXPECT_EQ(configuration().tab_width, 4);
  EXPECT_EQ(take_configuration_notice(),
            "VORNAK.cfg of another version kept as VORNAK.cfg.old; defaults in force");
  EXPECT_EQ(take_configuration_notice(), "") << "told once";
}

TEST_F(ConfigurationFile, AnotherVersionThatCannotBeSetAsideStaysAsItIs) {
  const std::vector<std::uint8_t> other = {'V', 'e', 'r', 's', 'i', 'o', 'n',
                                           ' ', 'x', '.', '1', '2', 0,   1};
  write_file(other);
  fs::create_directories(path_ + ".old/inside");  // rename cannot replace it
  EXPECT_EQ(load_configuration(), 1);
  EXPECT_EQ(read_file(), other);
  EXPECT_EQ(configuration().color_scheme, 0);
  const std::string notice = take_configuration_notice();
  EXPECT_EQ(notice.rfind("VORNAK.cfg of another version left as it is (VORNAK.cfg.old: ", 0), 0u)
      << notice;
}

TEST_F(ConfigurationFile, AShortFileReplacesOnlyWhatItHolds) {
  Configuration changed = default_configuration();
  changed.insert_setting = 0;  // offset 14
  changed.tab_width = 2;       // offset 16
  changed.screen_lines = 50;   // offset 28, beyond the 20 bytes
  auto image = encode_configuration(changed);
  // Bytes 0 to 19 hold the insert setting and tab width in full, but end before the screen lines
  // at 28, which therefore stay at 25 and not 50.
  write_file({image.begin(), image.begin() + 20});
  EXPECT_EQ(load_configuration(), 1);
  EXPECT_EQ(configuration().insert_setting, 0);
  EXPECT_EQ(configuration().tab_width, 2);
  EXPECT_EQ(configuration().screen_lines, 25);
}

TEST_F(ConfigurationFile, ASaveThatCannotCreateTheFileWritesNothing) {
  // The configuration's directory cannot be made: its parent is a file.
  std::ofstream(dir_ / "file") << "x";
  set_configuration_path((dir_ / "file" / "vornak" / "VORNAK.cfg").string());
  save_configuration();
  EXPECT_TRUE(fs::is_regular_file(dir_ / "file"));
  // The blocking file must be the directory's only entry, so the failed save left nothing beside
  // it either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Where VORNAK.cfg goes when no path is set: the configuration directory by
// the XDG rules, HOME's ~/.config when XDG_CONFIG_HOME is unset, empty or
// relative; below the current directory when no directory is known.
TEST_F(ConfigurationFile, TheFileLiesInTheConfigurationDirectory) {
  const std::string home = (dir_ / "home").string();
  const std::string config_home = (dir_ / "config").string();
  struct Case {
    const char* config_home;
    const char* home;
    std::string path;
  };
  const Case cases[] = {
      {nullptr, home.c_str(), home + "/.config/vornak/VORNAK.cfg"},
      {"", home.c_str(), home + "/.config/vornak/VORNAK.cfg"},
      {"relative", home.c_str(), home + "/.config/vornak/VORNAK.cfg"},
      {config_home.c_str(), home.c_str(), config_home + "/vornak/VORNAK.cfg"},
      {nullptr, nullptr, "./vornak/VORNAK.cfg"},
  };
  set_configuration_path("");
  EnvironmentVariable xdg("XDG_CONFIG_HOME", nullptr);
  EnvironmentVariable home_variable("HOME", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    xdg.set(c.config_home);
    home_variable.set(c.home);
    EXPECT_EQ(configuration_path(), c.path);
  }

  // The HOME default is where Save Opts writes and the next start reads.
  xdg.set(nullptr);
  home_variable.set(home.c_str());
  configuration().tab_width = 8;
  save_configuration();
  EXPECT_TRUE(fs::is_regular_file(home + "/.config/vornak/VORNAK.cfg"));
  reset_configuration_state();
  EXPECT_EQ(load_configuration(), 1);
  EXPECT_EQ(configuration().tab_width, 8);
}

}  // namespace

// The editor's own options sit in the high byte of the field at offset 35,
// which earlier files hold as 66: such a file sets none, and setting them
// keeps the byte those files had.
TEST_F(ConfigurationFile, EditorFlagsLeaveTheReservedByteAsItWas) {
  EXPECT_FALSE(editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS));
  EXPECT_FALSE(editor_flag(EDITOR_FLAG_MAXIMISED));
  set_editor_flag(EDITOR_FLAG_MAXIMISED, true);
  set_editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS, true);
  set_editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS, false);
  save_configuration();
  const std::vector<std::uint8_t> image = read_file();
  ASSERT_EQ(image.size(), 390u);
  EXPECT_EQ(image[35], 66);
  EXPECT_EQ(image[36], 0x02);
  reset_configuration_state();
  set_configuration_path(path_);
  ASSERT_EQ(load_configuration(), 1);
  EXPECT_TRUE(editor_flag(EDITOR_FLAG_MAXIMISED));
  EXPECT_FALSE(editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS));
}
