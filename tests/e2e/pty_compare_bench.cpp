// The built editor and nano side by side on a pseudo-terminal, driven the way
// a terminal drives them: bytes written for start-up, a typed character, a
// one-line scroll and Enter at the top of a full window; wake-ups while idle;
// resident memory. Each figure is the median of five and is printed with
// nano's figure from the same run and the ratio between them. Without nano
// only the editor's figures are printed.
//
// Usage: pty_compare [rows cols]   (default 30 100)
// With PTY_COMPARE_DUMP set, the bytes of every measured key go to stderr;
// PTY_COMPARE_ONLY=text measures only the figures whose name holds text;
// PTY_COMPARE_BINARY=path runs another build of the editor (an older one).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int REPEATS = 5;
constexpr int QUIET_MS = 150;  // no output for this long: the screen is drawn

int g_rows = 30, g_cols = 100;

const char* const DOWN = "\x1b[B";
const char* const UP = "\x1b[A";
const char* const RIGHT = "\x1b[C";
const char* const END = "\x1b[F";

struct Editor {
  const char* name;
  std::vector<std::string> command;  // program and fixed arguments
  std::vector<std::string> maximise;  // keys that give the text the whole screen
  const char* open_menu;             // keys that open a menu, or nullptr
  const char* open_dialog;           // keys that open a dialog (from the plain editor)
};

// How the pretend terminal answers a palette query (OSC 4).
enum class PaletteAnswers {
  None,   // not at all
  Pc,     // its 16 colours the PC's, the cube at the usual levels
  Xterm,  // as xterm does by default: its own 16 colours, the usual cube
};

struct Session {
  pid_t pid = -1;
  int fd = -1;
  PaletteAnswers answers = PaletteAnswers::None;
};

// The PC's 16 colours in the terminal's (ANSI) order, and xterm's defaults.
const char* const PC_PALETTE[16] = {"0000/0000/0000", "aaaa/0000/0000", "0000/aaaa/0000",
                                    "aaaa/5555/0000", "0000/0000/aaaa", "aaaa/0000/aaaa",
                                    "0000/aaaa/aaaa", "aaaa/aaaa/aaaa", "5555/5555/5555",
                                    "ffff/5555/5555", "5555/ffff/5555", "ffff/ffff/5555",
                                    "5555/5555/ffff", "ffff/5555/ffff", "5555/ffff/ffff",
                                    "ffff/ffff/ffff"};
const char* const XTERM_PALETTE[16] = {"00/00/00", "cd/00/00", "00/cd/00", "cd/cd/00",
                                       "00/00/ee", "cd/00/cd", "00/cd/cd", "e5/e5/e5",
                                       "7f/7f/7f", "ff/00/00", "00/ff/00", "ff/ff/00",
                                       "5c/5c/ff", "ff/00/ff", "00/ff/ff", "ff/ff/ff"};

// Entry n of the 256-colour palette beyond the 16: the 6x6x6 cube, then the
// grey ramp.
std::string extended_entry(int n) {
  static const int LEVEL[6] = {0, 95, 135, 175, 215, 255};
  int rgb[3];
  if (n < 232) {
    rgb[0] = LEVEL[(n - 16) / 36], rgb[1] = LEVEL[(n - 16) / 6 % 6], rgb[2] = LEVEL[(n - 16) % 6];
  } else {
    rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (n - 232);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02x/%02x/%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

// Answers each entry that a query in output asks for (ESC ] 4 ; n ; ? ...).
void answer_palette_query(Session& s, std::string_view output) {
  if (s.answers == PaletteAnswers::None) return;
  const std::size_t start = output.find("\x1b]4;");
  if (start == std::string_view::npos) return;
  std::string_view query = output.substr(start + 4);
  query = query.substr(0, query.find('\x1b'));
  std::string answer;
  while (!query.empty()) {
    const int n = std::atoi(std::string(query.substr(0, query.find(';'))).c_str());
    if (n >= 0 && n < 256) {
      answer += "\x1b]4;" + std::to_string(n) + ";rgb:";
      answer += n >= 16 ? extended_entry(n)
                : s.answers == PaletteAnswers::Pc ? PC_PALETTE[n] : XTERM_PALETTE[n];
      answer += "\x1b\\";
    }
    const std::size_t next = query.find(";?");
    if (next == std::string_view::npos) break;
    query.remove_prefix(std::min(query.size(), next + 3));
  }
  if (write(s.fd, answer.data(), answer.size()) < 0) std::perror("write");
}

std::int64_t now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Session spawn(const Editor& editor, const std::vector<std::string>& files, const fs::path& dir,
              bool truecolor, PaletteAnswers answers = PaletteAnswers::None) {
  Session s;
  s.answers = answers;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(g_rows);
  ws.ws_col = static_cast<unsigned short>(g_cols);
  s.pid = forkpty(&s.fd, nullptr, nullptr, &ws);
  if (s.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    unsetenv("NO_COLOR");
    if (truecolor)
      setenv("COLORTERM", "truecolor", 1);
    else
      unsetenv("COLORTERM");
    std::vector<std::string> args = editor.command;
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return s;
}

void dump(const char* data, ssize_t length) {
  for (ssize_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(data[i]);
    if (c == 0x1B)
      std::fputs("\\e", stderr);
    else if (c < 0x20 || c == 0x7F)
      std::fprintf(stderr, "\\x%02X", c);
    else
      std::fputc(c, stderr);
  }
}

// Reads until the program has been quiet for QUIET_MS; the bytes read.
long settle(Session& s, int max_ms = 10000, bool show = false) {
  long total = 0;
  std::int64_t deadline = now_ms() + max_ms;
  char buffer[65536];
  for (;;) {
    pollfd pfd{s.fd, POLLIN, 0};
    int n = poll(&pfd, 1, QUIET_MS);
    if (n <= 0) break;
    ssize_t got = read(s.fd, buffer, sizeof buffer);
    if (got <= 0) break;
    total += got;
    if (show) dump(buffer, got);
    answer_palette_query(s, std::string_view(buffer, static_cast<std::size_t>(got)));
    if (now_ms() > deadline) break;
  }
  return total;
}

// The bytes the program writes for the keys (-1: they could not be sent).
long press(Session& s, const std::string& keys, bool show = false) {
  if (write(s.fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return -1;
  return settle(s, 10000, show);
}

// A key whose bytes are a figure.
double measured(Session& s, const std::string& keys) {
  static const bool show = std::getenv("PTY_COMPARE_DUMP") != nullptr;
  const long bytes = press(s, keys, show);
  if (show && bytes >= 0) std::fputs("\n", stderr);
  return static_cast<double>(bytes);
}

void finish(Session& s) {
  if (s.pid > 0) {
    kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
  }
  if (s.fd >= 0) close(s.fd);
  s = Session{};
}

long status_field(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long total = 0;
  std::size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0) total += std::atol(line.c_str() + length);
  return total;
}

long context_switches(pid_t pid) {
  return status_field(pid, "voluntary_ctxt_switches:") +
         status_field(pid, "nonvoluntary_ctxt_switches:");
}

// CPU time the process has used, in milliseconds (the scheduler's own count,
// finer than the clock ticks of /proc/pid/stat).
double cpu_ms(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  schedstat >> ns;
  return ns / 1e6;
}

// Writes all of keys, reading (and dropping) what the program writes
// meanwhile, so that neither side blocks on a full pty buffer.
bool write_all(Session& s, const std::string& keys) {
  std::size_t done = 0;
  char buffer[65536];
  while (done < keys.size()) {
    pollfd pfd{s.fd, POLLIN | POLLOUT, 0};
    if (poll(&pfd, 1, 10000) <= 0) return false;
    if (pfd.revents & POLLIN) {
      if (read(s.fd, buffer, sizeof buffer) <= 0) return false;
    }
    if (pfd.revents & POLLOUT) {
      ssize_t put = write(s.fd, keys.data() + done, std::min<std::size_t>(keys.size() - done, 4096));
      if (put <= 0) return false;
      done += static_cast<std::size_t>(put);
    }
  }
  return true;
}

// Wake-ups per second over two seconds of nothing happening.
double idle_wakeups(Session& s) {
  settle(s);
  long before = context_switches(s.pid);
  std::int64_t start = now_ms();
  usleep(2000 * 1000);
  long after = context_switches(s.pid);
  return static_cast<double>(after - before) * 1000.0 / static_cast<double>(now_ms() - start);
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// --- the files both editors open

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Ordinary program text, lines of different lengths, up to about `bytes`.
std::string long_text(std::size_t bytes) {
  static const char* const lines[] = {
      "ClLCD",         "Disp \"A*X^2+B*X+C=0\"", "Prompt A,B,C", "B^2-4A*C->D",
      "If D<0",        "Then",                    "Disp \"COMPLEX ROOTS\"", "Else",
      "(-B+sqrt D)/(2A)->R", "(-B-sqrt D)/(2A)->S", "Disp R,S", "End",
      "For(I,1,10)",   "Output(I,1,I)",           "Pause",        "Lbl L",
  };
  std::string text;
  for (int i = 0; text.size() + 40 < bytes; ++i) {
    text += lines[i % 16];
    text += i % 3 == 0 ? "\n" : ":" + std::to_string(i) + "\n";
  }
  return text;
}

struct Scratch {
  fs::path dir;
  explicit Scratch(const char* binary_dir) {
    char pattern[] = "/tmp/vornak-pty-XXXXXX";
    dir = mkdtemp(pattern);
    for (const char* name : {"Commset.Dat", "Charset.Dat"})
      fs::copy_file(fs::path(binary_dir) / name, dir / name);
    fs::create_directories(dir / "config");
    write_file(dir / "LONG.TXT", long_text(8000));
    write_file(dir / "EMPTY.TXT", "");
    for (int i = 1; i <= 10; ++i) write_file(dir / big_name(i), long_text(32000));
    for (int i = 1; i <= 50; ++i)
      fs::copy_file(fs::path(VORNAK_SOURCE_DIR) / "examples" / "QUADRAT.85P", dir / program_name(i));
  }
  ~Scratch() {
    std::error_code error;
    fs::remove_all(dir, error);
  }
  static std::string big_name(int i) { return "BIG" + std::to_string(i) + ".TXT"; }
  static std::string program_name(int i) {
    return std::string(i < 10 ? "PROG0" : "PROG") + std::to_string(i) + ".85P";
  }
  std::vector<std::string> programs(int count) const {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(program_name(i));
    return names;
  }
  std::vector<std::string> big_files() const {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back(big_name(i));
    return names;
  }
};

// --- the figures

struct Figure {
  std::string name;
  double mine = -1, nano = -1;
  const char* unit;
};

// Bytes written from the start until the first screen is complete.
double startup_bytes(const Editor& e, const Scratch& sc, int programs) {
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) {
    Session s = spawn(e, sc.programs(programs), sc.dir, false);
    runs.push_back(static_cast<double>(settle(s)));
    finish(s);
  }
  return median(runs);
}

// Bytes for one typed character in the middle of a line (at_end false) or at
// its end.
double typed_char_bytes(const Editor& e, const Scratch& sc, bool at_end, bool truecolor,
                        PaletteAnswers answers = PaletteAnswers::None) {
  Session s = spawn(e, {"LONG.TXT"}, sc.dir, truecolor, answers);
  settle(s);
  press(s, DOWN);
  if (at_end) {
    press(s, END);
  } else {
    for (int i = 0; i < 5; ++i) press(s, RIGHT);
  }
  press(s, "x");  // the first change marks the text as changed
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) runs.push_back(measured(s, "x"));
  finish(s);
  return median(runs);
}

// Bytes for a one-line scroll by the cursor keys: down at the bottom of the
// window (up false) or up at its top.
double scroll_bytes(const Editor& e, const Scratch& sc, bool up) {
  Session s = spawn(e, {"LONG.TXT"}, sc.dir, false);
  settle(s);
  for (const std::string& keys : e.maximise) press(s, keys);
  // Past the bottom, and for up back to the top of the window.
  for (int i = 0; i < 2 * g_rows; ++i) press(s, DOWN);
  if (up)
    for (int i = 0; i < g_rows; ++i) press(s, UP);
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) runs.push_back(measured(s, up ? UP : DOWN));
  finish(s);
  return median(runs);
}

// Bytes for Enter on the first line of a full window.
double enter_at_top_bytes(const Editor& e, const Scratch& sc) {
  Session s = spawn(e, {"LONG.TXT"}, sc.dir, false);
  settle(s);
  for (const std::string& keys : e.maximise) press(s, keys);
  press(s, "\r");
  press(s, UP);
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) {
    runs.push_back(measured(s, "\r"));
    press(s, UP);
  }
  finish(s);
  return median(runs);
}

// CPU milliseconds for a paste of `bytes` of program lines into an empty
// window: as keys (a terminal without bracketed paste) or bracketed.
double paste_cpu_ms(const Editor& e, const Scratch& sc, std::size_t bytes, bool bracketed) {
  std::string text = long_text(bytes + 40);
  std::replace(text.begin(), text.end(), '\n', '\r');
  if (bracketed) text = "\x1b[200~" + text + "\x1b[201~";
  std::vector<double> runs;
  for (int i = 0; i < 3; ++i) {
    Session s = spawn(e, {"EMPTY.TXT"}, sc.dir, false);
    settle(s);
    const double before = cpu_ms(s.pid);
    if (write_all(s, text)) {
      settle(s, 30000);
      runs.push_back(cpu_ms(s.pid) - before);
    }
    finish(s);
  }
  return median(runs);
}

// CPU microseconds per typed character in a 32 KB text, each key on its own
// (the screen is drawn before the next one comes).
double typed_key_cpu_us(const Editor& e, const Scratch& sc) {
  constexpr int KEYS = 100;
  Session s = spawn(e, {Scratch::big_name(1)}, sc.dir, false);
  settle(s);
  for (int i = 0; i < 20; ++i) press(s, DOWN);
  press(s, "x");
  const double before = cpu_ms(s.pid);
  char buffer[65536];
  for (int i = 0; i < KEYS; ++i) {
    if (write(s.fd, "x", 1) != 1) break;
    // The answer, then a short quiet.
    for (int timeout = 1000;; timeout = 20) {
      pollfd pfd{s.fd, POLLIN, 0};
      if (poll(&pfd, 1, timeout) <= 0 || read(s.fd, buffer, sizeof buffer) <= 0) break;
    }
  }
  const double used = cpu_ms(s.pid) - before;
  finish(s);
  return used * 1000.0 / KEYS;
}

// Wake-ups per second: idle, with a menu open, with a dialog open.
double wakeups(const Editor& e, const Scratch& sc, const char* keys) {
  if (!keys) return -1;
  std::vector<double> runs;
  for (int i = 0; i < 3; ++i) {
    Session s = spawn(e, {"PROG01.85P"}, sc.dir, false);
    settle(s);
    if (*keys) press(s, keys);
    runs.push_back(idle_wakeups(s));
    finish(s);
  }
  return median(runs);
}

// Resident memory in megabytes once the first screen is drawn.
double resident_mb(const Editor& e, const std::vector<std::string>& files, const Scratch& sc) {
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) {
    Session s = spawn(e, files, sc.dir, false);
    settle(s);
    runs.push_back(static_cast<double>(status_field(s.pid, "VmRSS:")) / 1024.0);
    finish(s);
  }
  return median(runs);
}

bool have_program(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void print(const std::vector<Figure>& figures) {
  std::printf("%-56s %9s %9s %6s\n", "figure", "vornak", "nano", "ratio");
  for (const Figure& f : figures) {
    std::printf("%-56s %9.2f", (f.name + " (" + f.unit + ")").c_str(), f.mine);
    if (f.nano >= 0) {
      std::printf(" %9.2f", f.nano);
      if (f.nano > 0) std::printf(" %6.2f", f.mine / f.nano);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    g_rows = std::atoi(argv[1]);
    g_cols = std::atoi(argv[2]);
  }
  signal(SIGPIPE, SIG_IGN);
  const char* other = std::getenv("PTY_COMPARE_BINARY");
  const std::string binary = other ? other : std::string(VORNAK_BINARY_DIR) + "/vornak";
  Editor vornak{"vornak", {binary}, {"\x1b-", "x"}, "\x1b" "f", "\x1b" "fo"};
  Editor nano{"nano", {"nano", "--ignorercfiles"}, {}, nullptr, "\x17"};
  const bool with_nano = have_program("nano");
  Scratch scratch(VORNAK_BINARY_DIR);
  std::printf("pty %dx%d, TERM=xterm-256color, medians of %d%s\n", g_cols, g_rows, REPEATS,
              with_nano ? "" : " (nano is not installed: no comparison)");

  std::vector<Figure> figures;
  const char* only = std::getenv("PTY_COMPARE_ONLY");
  auto wanted = [only](const std::string& name) {
    return !only || name.find(only) != std::string::npos;
  };
  auto both = [&](const std::string& name, const char* unit, auto measure) {
    if (!wanted(name)) return;
    Figure f{name, measure(vornak), with_nano ? measure(nano) : -1, unit};
    figures.push_back(f);
  };
  both("typed character mid-line", "bytes",
       [&](const Editor& e) { return typed_char_bytes(e, scratch, false, false); });
  both("typed character at end of line", "bytes",
       [&](const Editor& e) { return typed_char_bytes(e, scratch, true, false); });
  if (wanted("truecolor")) {
    // Against the editor's own 16-colour figure: a terminal that does not
    // answer the palette query, one that answers as xterm does, and one
    // whose palette is the PC's.
    struct TrueColourFigure {
      const char* name;
      bool at_end;
      PaletteAnswers answers;
    };
    const TrueColourFigure truecolour[] = {
        {"typed character mid-line, truecolor / 16 col", false, PaletteAnswers::None},
        {"same, the palette answered as xterm's / 16 col", false, PaletteAnswers::Xterm},
        {"same, the terminal's palette the PC's / 16 col", false, PaletteAnswers::Pc},
        {"typed character at end, truecolor / 16 col", true, PaletteAnswers::None},
        {"same, the palette answered as xterm's / 16 col", true, PaletteAnswers::Xterm},
    };
    const double palette16[] = {typed_char_bytes(vornak, scratch, false, false),
                                typed_char_bytes(vornak, scratch, true, false)};
    for (const TrueColourFigure& f : truecolour) {
      figures.push_back({f.name, typed_char_bytes(vornak, scratch, f.at_end, true, f.answers),
                         palette16[f.at_end], "bytes"});
    }
  }
  both("one-line scroll down", "bytes",
       [&](const Editor& e) { return scroll_bytes(e, scratch, false); });
  both("one-line scroll up", "bytes",
       [&](const Editor& e) { return scroll_bytes(e, scratch, true); });
  both("Enter at the top of a full window", "bytes",
       [&](const Editor& e) { return enter_at_top_bytes(e, scratch); });
  both("CPU per typed character, 32 KB text", "us",
       [&](const Editor& e) { return typed_key_cpu_us(e, scratch); });
  for (std::size_t kb : {4, 8, 16, 30}) {
    both("paste of " + std::to_string(kb) + " KB as keys, CPU", "ms",
         [&](const Editor& e) { return paste_cpu_ms(e, scratch, kb * 1000, false); });
  }
  both("bracketed paste of 30 KB, CPU", "ms",
       [&](const Editor& e) { return paste_cpu_ms(e, scratch, 30000, true); });
  for (int programs : {1, 20, 50}) {
    both("start-up, " + std::to_string(programs) + " program(s)", "bytes",
         [&](const Editor& e) { return startup_bytes(e, scratch, programs); });
  }
  both("idle wake-ups", "per s", [&](const Editor& e) { return wakeups(e, scratch, ""); });
  both("idle wake-ups, menu open", "per s",
       [&](const Editor& e) { return wakeups(e, scratch, e.open_menu); });
  both("idle wake-ups, dialog open", "per s",
       [&](const Editor& e) { return wakeups(e, scratch, e.open_dialog); });
  both("resident, one program", "MB",
       [&](const Editor& e) { return resident_mb(e, {"PROG01.85P"}, scratch); });
  both("resident, ten 32 KB files", "MB",
       [&](const Editor& e) { return resident_mb(e, scratch.big_files(), scratch); });
  print(figures);
  return 0;
}
