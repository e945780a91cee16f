#include "app/configuration.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "environment/xdg_directories.h"
#include "platform/io/regular_file.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/windows.h"
#include "ti85file/file_replace.h"

namespace {

// Twelve characters and the terminator fill the 13 bytes of the record's version field exactly.
constexpr char kVersion[] = "Version x.13";

bool g_loaded = false;
void (*g_printer_type_listener)(int) = nullptr;
std::string g_path_override;
std::string g_notice;

Configuration make_defaults() {
  Configuration c{};
  std::memcpy(c.version, kVersion, sizeof kVersion);
  c.color_scheme = 0;
  c.insert_setting = 1;
  c.tab_width = 4;
  c.word_wrap = 1;
  c.border = 1;
  c.title_bar = 1;
  c.status_bar = 1;
  c.textured_desktop = 1;
  c.screen_lines = 25;
  std::memcpy(c.printer_port, "Lpt1", 5);
  c.editor_flags = 66;
  c.system_clipboard = 80;
  c.left_margin = 6;
  c.right_margin = 70;
  c.top_margin = 3;
  c.bottom_margin = 55;
  std::memcpy(c.comm_port, "Com2", 5);
  c.printer_type = 0;
  return c;
}

Configuration g_record = make_defaults();

// Walks the fields in file order; the same walk encodes and decodes.
template <typename Visitor>
void for_each_field(Configuration& c, Visitor&& visit) {
  visit(reinterpret_cast<std::uint8_t*>(c.version), sizeof c.version);
  visit(&c.color_scheme, 1);
  for (std::int16_t* field : {&c.insert_setting, &c.tab_width, &c.word_wrap, &c.border,
                              &c.title_bar, &c.status_bar, &c.textured_desktop, &c.screen_lines}) {
    visit(field);
  }
  visit(reinterpret_cast<std::uint8_t*>(c.printer_port), sizeof c.printer_port);
  for (std::int16_t* field : {&c.editor_flags, &c.system_clipboard, &c.left_margin, &c.right_margin,
                              &c.top_margin, &c.bottom_margin}) {
    visit(field);
  }
  visit(reinterpret_cast<std::uint8_t*>(c.comm_port), sizeof c.comm_port);
  visit(&c.printer_type);
  visit(&c.colors[0][0], sizeof c.colors);
}

struct Encoder {
  std::array<std::uint8_t, CONFIGURATION_SIZE>* out;
  std::size_t at = 0;
  void operator()(std::uint8_t* bytes, std::size_t n) {
    std::memcpy(out->data() + at, bytes, n);
    at += n;
  }
  void operator()(std::int16_t* value) {
    // Going through the unsigned type splits negative values by their bits: -2 is 0xFFFE, stored
    // as FE, then FF.
    auto v = static_cast<std::uint16_t>(*value);
    (*out)[at++] = static_cast<std::uint8_t>(v & 0xFF);
    (*out)[at++] = static_cast<std::uint8_t>(v >> 8);
  }
};

// Once the input runs out, the remaining visits change nothing, so those fields keep the values
// they had.
struct Decoder {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  void operator()(std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n && at < in.size(); ++i) bytes[i] = in[at++];
    if (at >= in.size()) at = in.size();
  }
  void operator()(std::int16_t* value) {
    auto v = static_cast<std::uint16_t>(*value);
    // Each byte replaces only its own half. If the image ends after the low byte 08, a field
    // holding 0x0104 becomes 0x0108.
    if (at < in.size()) v = static_cast<std::uint16_t>((v & 0xFF00) | in[at++]);
    if (at < in.size()) v = static_cast<std::uint16_t>((v & 0x00FF) | (in[at++] << 8));
    *value = static_cast<std::int16_t>(v);
  }
};

// Without a configuration directory (no absolute HOME) the options are kept
// below the current directory rather than not at all.
std::string default_path() {
  const std::string directory = configuration_directory();
  return (directory.empty() ? std::string("./vornak") : directory) + "/VORNAK.cfg";
}

void make_parent_directories(const std::string& path) {
  // Starting at 1 skips a leading slash: /a/b/f creates /a and /a/b, but not f. The result of
  // mkdir is ignored, since it also fails for a directory that exists.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  }
}

}  // namespace

Configuration& configuration() { return g_record; }

bool editor_flag(std::int16_t flag) { return (g_record.editor_flags & flag) != 0; }

void set_editor_flag(std::int16_t flag, bool on) {
  g_record.editor_flags = static_cast<std::int16_t>(on ? g_record.editor_flags | flag
                                                       : g_record.editor_flags & ~flag);
}
Configuration default_configuration() { return make_defaults(); }

std::array<std::uint8_t, CONFIGURATION_SIZE> encode_configuration(const Configuration& record) {
  std::array<std::uint8_t, CONFIGURATION_SIZE> out{};
  // The shared walk needs a record it may write to, so encoding works on a copy.
  Configuration copy = record;
  Encoder encoder{&out};
  for_each_field(copy, encoder);
  return out;
}

void decode_configuration(std::span<const std::uint8_t> bytes, Configuration* record) {
  Decoder decoder{bytes.first(std::min<std::size_t>(bytes.size(), CONFIGURATION_SIZE))};
  for_each_field(*record, decoder);
  // The version text is compared as a zero-terminated text: keep it terminated.
  record->version[sizeof record->version - 1] = '\0';
  record->printer_port[sizeof record->printer_port - 1] = '\0';
  record->comm_port[sizeof record->comm_port - 1] = '\0';
}

std::string configuration_path() {
  return g_path_override.empty() ? default_path() : g_path_override;
}

void set_configuration_path(const std::string& path) { g_path_override = path; }

void set_printer_type_listener(void (*listener)(int)) { g_printer_type_listener = listener; }

int load_configuration() {
  if (!g_loaded) {
    const std::string path = configuration_path();
    if (std::FILE* file = fopen_regular(path)) {
      std::uint8_t image[CONFIGURATION_SIZE];
      std::size_t n = std::fread(image, 1, sizeof image, file);
      std::fclose(file);
      char version[14] = {};
      std::memcpy(version, image, std::min<std::size_t>(n, 13));
      if (std::strcmp(version, kVersion) == 0) {
        decode_configuration(std::span<const std::uint8_t>(image, n), &g_record);
      } else {
        // Another version's options are kept for the user (an older copy
        // goes), never deleted; the defaults are in force.
        const std::string name = file_name_of(path);
        if (std::rename(path.c_str(), (path + ".old").c_str()) == 0) {
          g_notice = name + " of another version kept as " + name + ".old; defaults in force";
        } else {
          g_notice = name + " of another version left as it is (" + name +
                     ".old: " + std::strerror(errno) + "); defaults in force";
        }
      }
      g_loaded = true;
    }
  }
  if (g_loaded && g_printer_type_listener) g_printer_type_listener(g_record.printer_type);
  g_record.textured_desktop = 0;
  return g_loaded ? 1 : 0;
}

int save_configuration() {
  Window notice = momentary_message("Saving Configuration");
  const auto image = encode_configuration(g_record);
  const std::string path = configuration_path();
  make_parent_directories(path);
  // A failed save changes nothing.
  const int code = replace_file_contents(path, image);
  if (notice && window_exists(notice)) send_message(notice, MSG_CLOSE);
  return code;
}

std::string take_configuration_notice() {
  std::string notice;
  notice.swap(g_notice);
  return notice;
}

void reset_configuration_state() {
  g_loaded = false;
  g_record = make_defaults();
  g_notice.clear();
}
