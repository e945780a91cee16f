// The user's options: one 390-byte record kept for the whole run and stored
// whole in VORNAK.cfg.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

enum : int {
  CONFIGURATION_SIZE = 390,
  COLOR_TABLE_ROWS = 42,
};

struct Configuration {
  char version[13];              // "Version x.13"
  std::uint8_t color_scheme;     // 0 colour, 1 monochrome, 2 reverse
  std::int16_t insert_setting;
  std::int16_t tab_width;
  std::int16_t word_wrap;        // kept and written back; nothing reads it
  std::int16_t border;
  std::int16_t title_bar;
  std::int16_t status_bar;
  std::int16_t textured_desktop;
  std::int16_t screen_lines;
  char printer_port[5];          // "Lpt1"; empty: no printer
  std::int16_t editor_flags;     // reserved in earlier files (66): the low byte is kept as
                                 // read, the high byte holds EDITOR_FLAG_... bits
  std::int16_t system_clipboard; // reserved in earlier files (80); 0: Copy and Cut leave the
                                 // terminal's clipboard alone, any other value: they fill it
  std::int16_t left_margin;
  std::int16_t right_margin;
  std::int16_t top_margin;
  std::int16_t bottom_margin;
  char comm_port[5];             // "Com2"
  std::int16_t printer_type;     // 0 Epson, 1 Laser
  std::uint8_t colors[COLOR_TABLE_ROWS][8];
};

// Options the record had no field for: bits of editor_flags' high byte,
// which files of earlier versions leave clear.
enum : std::int16_t {
  EDITOR_FLAG_SAVE_AS_TOKENS = 0x0100,  // Save, Send and --pack write token form
  EDITOR_FLAG_MAXIMISED = 0x0200,       // program windows open maximised
};
bool editor_flag(std::int16_t flag);
void set_editor_flag(std::int16_t flag, bool on);

// The record of the run, starting with the built-in defaults.
Configuration& configuration();
Configuration default_configuration();

// The record's file image: fields one after another, 16-bit fields little-endian.
std::array<std::uint8_t, CONFIGURATION_SIZE> encode_configuration(const Configuration& record);
// Overlays the first bytes.size() bytes of the image on the record (a short file
// replaces only what it holds).
void decode_configuration(std::span<const std::uint8_t> bytes, Configuration* record);

// VORNAK.cfg in the configuration directory (environment/xdg_directories.h):
// $XDG_CONFIG_HOME/vornak/VORNAK.cfg, or ~/.config/vornak/VORNAK.cfg.
std::string configuration_path();
void set_configuration_path(const std::string& path);  // tests

// 1 when a configuration file was found (valid or not), 0 when none opened.
// A file of another version is renamed VORNAK.cfg.old.
int load_configuration();
// What the load has to tell the user (a file of another version set aside),
// once; empty when nothing.
std::string take_configuration_notice();
// WRITE_OK, or the writer's code (ti85file/program_file.h) when the file
// could not be written.
int save_configuration();
// Called with the printer type after a load that found a file.
void set_printer_type_listener(void (*listener)(int printer_type));
// Tests: forget that a file was loaded and restore the defaults.
void reset_configuration_state();
