// The whole editor driven by random keys and mouse clicks: any sequence of
// input leaves the editor without a crash, a sanitizer report or a hang, and
// the next run starts from a clean state.
//
// Each input byte picks an event: a key from a table of the keys the editor
// reacts to, or (with two more bytes for the cell) a mouse action, a new
// terminal size, a step of the clock, or a paste of the bytes that follow.
// Modal dialogs take the following events from the same input; when it is
// used up they are closed with Esc, then 'N' and Enter in turn.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/configuration.h"
#include "app/menu_bar.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "help/help_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/windows.h"
#include "ti85file/program_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_EVENTS = 600;
constexpr std::size_t CHUNK = 4;        // events posted before the loop runs
constexpr int MAX_CLOSING_STEPS = 400;  // modal idle calls after the input ran out

struct Key {
  int key;
  int modifiers;
};

constexpr Key KEYS[] = {
    {'A', 0}, {'B', 0}, {'E', 0}, {'N', 0}, {'Y', 0}, {'x', 0}, {'1', 0}, {'=', 0},
    {' ', 0}, {':', 0}, {'(', 0}, {'"', 0}, {0x8F, 0}, {0xE0, 0}, {0xFE, 0}, {'z', 0},
    {VK_ENTER, 0}, {VK_ENTER, 0}, {VK_ESC, 0}, {VK_ESC, 0}, {VK_TAB, 0}, {VK_TAB, MOD_SHIFT},
    {VK_BACKSPACE, 0}, {VK_UP, 0}, {VK_DOWN, 0}, {VK_LEFT, 0}, {VK_RIGHT, 0},
    {VK_HOME, 0}, {VK_END, 0}, {VK_PGUP, 0}, {VK_PGDN, 0}, {VK_HOME, MOD_CTRL}, {VK_END, MOD_CTRL},
    {VK_PGUP, MOD_CTRL}, {VK_PGDN, MOD_CTRL}, {VK_LEFT, MOD_CTRL}, {VK_RIGHT, MOD_CTRL},
    {VK_UP, MOD_SHIFT}, {VK_DOWN, MOD_SHIFT}, {VK_LEFT, MOD_SHIFT}, {VK_RIGHT, MOD_SHIFT},
    {VK_HOME, MOD_SHIFT}, {VK_END, MOD_SHIFT}, {VK_PGDN, MOD_SHIFT},
    {VK_INS, 0}, {VK_DEL, 0}, {VK_DEL, MOD_SHIFT}, {VK_INS, MOD_SHIFT}, {VK_INS, MOD_CTRL},
    {VK_DEL, MOD_CTRL},
    {VK_F1, 0}, {VK_F2, 0}, {VK_F3, 0}, {VK_F4, 0}, {VK_F5, 0}, {VK_F6, 0}, {VK_F7, 0},
    {VK_F8, 0}, {VK_F9, 0}, {VK_F10, 0}, {VK_F1, MOD_SHIFT}, {VK_F3, MOD_SHIFT},
    {VK_F4, MOD_CTRL}, {VK_F4, MOD_ALT}, {VK_F5, MOD_CTRL}, {VK_F6, MOD_CTRL}, {VK_F7, MOD_CTRL},
    {VK_F8, MOD_CTRL}, {VK_F10, MOD_CTRL}, {VK_F6, MOD_SHIFT}, {VK_F1, MOD_CTRL},
    {'F', MOD_ALT}, {'E', MOD_ALT}, {'S', MOD_ALT}, {'O', MOD_ALT}, {'W', MOD_ALT},
    {'H', MOD_ALT}, {'T', MOD_ALT}, {'C', MOD_ALT}, {'P', MOD_ALT}, {'M', MOD_ALT},
    {'V', MOD_ALT}, {'X', MOD_ALT}, {'L', MOD_ALT}, {'I', MOD_ALT}, {'1', MOD_ALT},
    {'-', MOD_ALT}, {' ', MOD_ALT},
    {'A', MOD_CTRL}, {'C', MOD_CTRL}, {'V', MOD_CTRL}, {'X', MOD_CTRL}, {'Z', MOD_CTRL},
    {'Y', MOD_CTRL}, {'F', MOD_CTRL}, {'L', MOD_CTRL}, {VK_BACKSPACE, MOD_ALT},
    {VK_BACKSPACE, MOD_ALT | MOD_SHIFT},
};
constexpr std::size_t KEY_COUNT = sizeof KEYS / sizeof KEYS[0];

struct Run {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  std::size_t events = 0;
  Window modal = nullptr;  // the dialog the closing steps are for
  int closing_steps = 0;
};
Run g_run;
const bool g_trace = std::getenv("VORNAK_FUZZ_TRACE") != nullptr;  // events to stderr

bool input_left() { return g_run.at < g_run.size && g_run.events < MAX_EVENTS; }

std::uint8_t next_byte() { return g_run.at < g_run.size ? g_run.data[g_run.at++] : 0; }

// Posts the next event of the input.
void post_next_event() {
  ++g_run.events;
  const std::uint8_t b = next_byte();
  if (b < 0xE8) {
    const Key& k = KEYS[b % KEY_COUNT];
    if (g_trace) std::fprintf(stderr, "key %#x mod %d\n", static_cast<unsigned>(k.key), k.modifiers);
    headless_post_key(k.key, k.modifiers);
    return;
  }
  if (b >= 0xFE) {
    headless_advance_clock(b == 0xFE ? 600 : 6000);
    return;
  }
  if (b == 0xFC) {
    // Text pasted into the terminal: the bytes that follow, as they are.
    const std::size_t length = next_byte() % 64;
    std::string text;
    for (std::size_t i = 0; i < length && g_run.at < g_run.size; ++i) text += static_cast<char>(next_byte());
    if (g_trace) std::fprintf(stderr, "paste of %zu bytes\n", text.size());
    headless_post_paste(text);
    return;
  }
  if (b == 0xFD) {
    // A terminal of another size, from a few cells up to a large one.
    const int rows = 2 + next_byte() % 60;
    const int cols = 2 + next_byte() % 140;
    if (g_trace) std::fprintf(stderr, "resize %d x %d\n", rows, cols);
    headless_post_resize({cols, rows});
    return;
  }
  const int row = next_byte() % std::max(screen_rows(), 1);
  const int col = next_byte() % std::max(screen_cols(), 1);
  if (g_trace) std::fprintf(stderr, "mouse %d at %d,%d\n", b & 3, row, col);
  switch (b & 3) {
    case 0:
      headless_post_mouse(MouseAction::Press, {col, row});
      headless_post_mouse(MouseAction::Release, {col, row});
      break;
    case 1:
      headless_post_mouse(MouseAction::Press, {col, row});
      break;
    case 2:
      headless_post_mouse(MouseAction::Release, {col, row});
      break;
    default:
      headless_post_mouse(MouseAction::Press, {col, row});
      headless_post_mouse(MouseAction::Release, {col, row});
      headless_post_mouse(MouseAction::DoubleClick, {col, row});
      headless_post_mouse(MouseAction::Release, {col, row});
      break;
  }
}

void post_chunk() {
  for (std::size_t i = 0; i < CHUNK && input_left(); ++i) post_next_event();
}

// A modal dialog waits: it gets the rest of the input, then keys that end it.
void modal_idle(Window dialog) {
  if (input_left()) {
    if (g_trace) std::fputs(screen_text().c_str(), stderr);
    post_chunk();
    return;
  }
  if (dialog != g_run.modal) {
    g_run.modal = dialog;
    g_run.closing_steps = 0;
  }
  const int step = g_run.closing_steps++;
  if (g_trace) {
    std::fprintf(stderr, "closing step %d: dialog %s, focus class %d\n", step,
                 window_title(dialog) ? window_title(dialog) : "",
                 in_focus() ? window_class(in_focus()) : -1);
  }
  if (step > MAX_CLOSING_STEPS) {
    // A dialog that no key ends: an endless loop to report, with the screen.
    std::fputs(screen_text().c_str(), stderr);
    __builtin_trap();
  }
  if (screen_too_small()) {
    // Keys are ignored until the terminal is large enough again.
    headless_post_resize({80, 25});
  } else if (step < 3) {
    headless_post_key(VK_ESC);
  } else {
    headless_post_key(step % 2 ? 'N' : VK_ENTER);
  }
}

int no_shell(const std::string&, const std::string&) { return 0; }

struct Scratch {
  fs::path dir;
  std::string program;
  std::string text;
};

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Made once; every run gets the same files back.
const Scratch& scratch() {
  static const Scratch s = [] {
    Scratch made;
    made.dir = fs::temp_directory_path() / ("vornak-input-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(made.dir);
    fs::create_directories(made.dir / "config" / "vornak");
    for (const char* name : {"Commset.Dat", "Charset.Dat", "VORNAK.hlp"}) {
      const fs::path built = fs::path(VORNAK_BINARY_DIR) / name;
      if (fs::exists(built)) fs::copy_file(built, made.dir / name, fs::copy_options::overwrite_existing);
    }
    made.program = read_bytes(fs::path(VORNAK_SOURCE_DIR) / "examples" / "QUADRAT.85P");
    made.text = "Quadrat\n:Disp \"A=\"\n:Input A\n:Lbl X1\n:Goto X1\n";
    // The directory goes when the fuzzer ends (kept in a plain array: the
    // record is destroyed before exit handlers run).
    static char leave[4096];
    std::snprintf(leave, sizeof leave, "%s", made.dir.c_str());
    std::atexit([] {
      std::error_code ignored;
      fs::current_path(fs::temp_directory_path(), ignored);
      fs::remove_all(leave, ignored);
    });
    return made;
  }();
  return s;
}

void prepare_directory(const Scratch& s) {
  // Files a run saved, printed or renamed go; the data files and the two
  // documents are laid anew.
  for (const auto& entry : fs::directory_iterator(s.dir)) {
    const std::string name = entry.path().filename().string();
    if (name == "Commset.Dat" || name == "Charset.Dat" || name == "VORNAK.hlp" || name == "config") continue;
    fs::remove_all(entry.path());
  }
  fs::remove_all(s.dir / "config");
  fs::create_directories(s.dir / "config" / "vornak");
  std::ofstream ports(s.dir / "config" / "vornak" / "ports");
  for (int i = 1; i <= 4; ++i) ports << "Com" << i << " = " << (s.dir / "no-such-serial").string() << i << "\n";
  for (int i = 1; i <= 3; ++i) ports << "Lpt" << i << " = " << (s.dir / ("lpt" + std::to_string(i) + ".prn")).string() << "\n";
  ports.close();
  write_bytes(s.dir / "QUADRAT.85P", s.program);
  write_bytes(s.dir / "NOTES.TXT", s.text);
}

// Every program file the run left (the example, saved or not, and any it
// saved under a new name) reads back as a program.
void check_program_files(const Scratch& s) {
  static std::vector<std::uint8_t> file_buffer(PROGRAM_BUFFER_SIZE), text_buffer(PROGRAM_BUFFER_SIZE);
  for (const auto& entry : fs::directory_iterator(s.dir)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".85P" || !entry.is_regular_file()) continue;
    std::size_t length = 0;
    const std::uint16_t result =
        read_program_file(entry.path().string(), file_buffer.data(), text_buffer.data(), &length);
    if (result != READ_OK) {
      std::fprintf(stderr, "%s does not read back: result %u\n", entry.path().c_str(),
                   static_cast<unsigned>(result));
      __builtin_trap();
    }
  }
}

// Runs the loop until nothing is pending; false once the editor has stopped.
bool run_until_idle() {
  kit_run_until_idle();
  if (g_trace) std::fputs(screen_text().c_str(), stderr);
  return dispatch_messages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  prepare_directory(s);
  fs::current_path(s.dir);
  ::setenv("XDG_CONFIG_HOME", (s.dir / "config").c_str(), 1);
  set_configuration_path((s.dir / "config" / "VORNAK.cfg").string());
  reset_configuration_state();
  reset_main_menu_bar();
  reset_cascade_position();
  set_save_on_exit(false);
  kit_set_shell_runner(no_shell);
  kit_set_modal_idle_hook(modal_idle);
  kit_set_file_dialog_directory(s.dir.string());
  clipboard_set("", 0);  // no run starts with what the last one cut

  g_run = Run{};
  g_run.data = data;
  g_run.size = size;

  std::string args[] = {"vornak", "QUADRAT.85P", "NOTES.TXT"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
  if (!start_editor(3, argv, headless_backend({80, 25}))) __builtin_trap();
  load_help_index({s.dir.string()});
  kit_set_file_dialog_directory(s.dir.string());

  bool alive = run_until_idle();
  while (alive && input_left()) {
    post_chunk();
    alive = run_until_idle();
  }
  finish_editor();
  check_program_files(s);

  kit_set_modal_idle_hook(nullptr);
  kit_set_file_dialog_directory("");
  set_configuration_path("");
  reset_configuration_state();
  return 0;
}
