// The built editor beside nano, vim.tiny and micro on a pseudo-terminal,
// driven the way a terminal drives them: bytes written for start-up, a typed
// character, a one-line scroll and Enter at the top of a full window; CPU per
// typed key, per page down, per switch to the next window, for start-up, a
// paste and a replace of every match; how deep undo goes; wake-ups while idle;
// resident memory. The peers show the cursor's position as the editor's status
// line does (nano --constantshow, vim with ruler) and open the same text (the
// text form of a program where the editor opens the .85P file). A scenario
// that changes the text saves it, and the file says whether it did what it
// claims (the pasted text arrived, every match was replaced, undo left the
// text as it was); a figure whose check fails is marked so.
//
// CPU is the scheduler's count for the editor's process (/proc/PID/schedstat)
// over the measured keys, each key sent once the screen for the one before is
// drawn. Figures of CPU are medians of five runs taken in turn (the editor,
// then each peer, five times over); byte figures are medians of five keys in
// one run. Peers that are not installed are left out, and the table says so.
//
// PTY_COMPARE_ONLY=text measures only the figures whose name holds text;
// PTY_COMPARE_REPEATS=n takes medians of n runs instead of five;
// PTY_COMPARE_PEERS=nano,vim chooses the peers; PTY_COMPARE_BINARY=path
// runs another build of the editor, and PTY_COMPARE_BEFORE=path runs one
// beside it as a peer named "before" (an older one); with PTY_COMPARE_DUMP set,
// the bytes of every measured key go to stderr.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

int REPEATS = 5;  // PTY_COMPARE_REPEATS may set fewer (a quick look)
constexpr int QUIET_MS = 150;  // no output for this long: the screen is drawn
constexpr int SHORT_QUIET_MS = 20;  // between keys whose CPU is measured
// A "32 KB" text that still takes the keys typed into it: a window holds at
// most 32,000 characters, and keys past that only beep.
constexpr std::size_t ROOMY_32K = 31800;

struct Size {
  int rows = 30, cols = 100;
};
constexpr Size NORMAL_SIZE{30, 100};
constexpr Size LARGE_SIZE{60, 200};

const char* const DOWN = "\x1b[B";
const char* const UP = "\x1b[A";
const char* const RIGHT = "\x1b[C";
const char* const LEFT = "\x1b[D";
const char* const END = "\x1b[F";
const char* const PAGE_DOWN = "\x1b[6~";

// An editor and its keys. Where it has modes (vim), `typing` goes from the
// start to typing into the text and `commands` back; the keys of save, undo,
// redo, next window, page down and replace are given from the commands.
struct Editor {
  std::string name;
  std::vector<std::string> command;   // program and fixed arguments
  bool opens_programs = false;        // takes .85P files (the others get their text)
  std::vector<std::string> maximise;  // keys that give the text the whole screen
  std::string typing, commands;
  std::string save, undo, redo, next_window;
  // Keys that replace every match, each group answered before the next goes
  // (keys typed ahead of a prompt need not reach it).
  std::function<std::vector<std::string>(const std::string& from, const std::string& to)> replace_all;
  const char* open_menu;    // keys that open a menu, or nullptr
  const char* open_dialog;  // keys that open a dialog, or nullptr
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
              Size size, bool truecolor = false, PaletteAnswers answers = PaletteAnswers::None) {
  Session s;
  s.answers = answers;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(size.rows);
  ws.ws_col = static_cast<unsigned short>(size.cols);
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
  // Writes never block: a program slow to take its keys is read meanwhile.
  if (s.fd >= 0) fcntl(s.fd, F_SETFL, fcntl(s.fd, F_GETFL) | O_NONBLOCK);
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

// Reads until the program has been quiet for quiet_ms; the bytes read.
long settle(Session& s, int max_ms = 10000, bool show = false, int quiet_ms = QUIET_MS) {
  long total = 0;
  std::int64_t deadline = now_ms() + max_ms;
  char buffer[65536];
  for (;;) {
    pollfd pfd{s.fd, POLLIN, 0};
    int n = poll(&pfd, 1, quiet_ms);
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

bool write_all(Session& s, const std::string& keys);

// The bytes the program writes for the keys (-1: they could not be sent).
long press(Session& s, const std::string& keys, bool show = false) {
  if (!write_all(s, keys)) return -1;
  return settle(s, 10000, show);
}

// A key whose bytes are a figure.
double measured(Session& s, const std::string& keys) {
  static const bool show = std::getenv("PTY_COMPARE_DUMP") != nullptr;
  const long bytes = press(s, keys, show);
  if (show && bytes >= 0) std::fputs("\n", stderr);
  return static_cast<double>(bytes);
}

// Sends keys and waits for their answer and then a short quiet: the next key
// comes once the screen is drawn, as a typist's would.
bool press_briefly(Session& s, const std::string& keys) {
  if (!write_all(s, keys)) return false;
  char buffer[65536];
  for (int timeout = 2000;; timeout = SHORT_QUIET_MS) {
    pollfd pfd{s.fd, POLLIN, 0};
    if (poll(&pfd, 1, timeout) <= 0 || read(s.fd, buffer, sizeof buffer) <= 0) break;
  }
  return true;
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

double resident_mb(pid_t pid) { return static_cast<double>(status_field(pid, "VmRSS:")) / 1024.0; }

// CPU time the process has used, in milliseconds: the scheduler's own count
// (finer than the clock ticks of /proc/pid/stat) summed over its threads.
double cpu_ms(pid_t pid) {
  double ns = 0;
  std::error_code error;
  for (const fs::directory_entry& task :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double thread_ns = 0;
    if (schedstat >> thread_ns) ns += thread_ns;
  }
  return ns / 1e6;
}

// Writes all of keys, reading (and dropping) what the program writes
// meanwhile, so that neither side blocks on a full pty buffer; gives up after
// a minute (a program that takes keys that slowly has no figure).
bool write_all(Session& s, const std::string& keys) {
  std::size_t done = 0;
  char buffer[65536];
  const std::int64_t deadline = now_ms() + 60000;
  while (done < keys.size()) {
    if (now_ms() > deadline) return false;
    pollfd pfd{s.fd, POLLIN | POLLOUT, 0};
    if (poll(&pfd, 1, 10000) <= 0) return false;
    if (pfd.revents & POLLIN) {
      const ssize_t got = read(s.fd, buffer, sizeof buffer);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;
      if (got > 0) answer_palette_query(s, std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    if (pfd.revents & POLLOUT) {
      ssize_t put = write(s.fd, keys.data() + done, std::min<std::size_t>(keys.size() - done, 4096));
      if (put < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (put <= 0) return false;
      done += static_cast<std::size_t>(put);
    }
  }
  return true;
}

// Many keys, a batch at a time, each batch answered before the next goes.
bool write_batches(Session& s, const std::string& unit, int count, int per_batch) {
  for (int done = 0; done < count; done += per_batch) {
    std::string batch;
    for (int i = done; i < std::min(count, done + per_batch); ++i) batch += unit;
    if (!write_all(s, batch)) return false;
    settle(s, 30000, false, 50);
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

// --- the files the editors open

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text without the line ends at its end (editors differ in adding one).
std::string without_final_line_ends(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

long count_of(std::string_view text, std::string_view word) {
  long n = 0;
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++n;
  return n;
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
  Scratch(const char* binary_dir, const std::string& binary) {
    char pattern[] = "/tmp/vornak-pty-XXXXXX";
    dir = mkdtemp(pattern);
    for (const char* name : {"Commset.Dat", "Charset.Dat"})
      fs::copy_file(fs::path(binary_dir) / name, dir / name);
    fs::create_directories(dir / "config" / "micro");
    write_file(dir / "LONG.TXT", long_text(8000));
    write_file(dir / "EMPTY.TXT", "");
    for (int i = 1; i <= 10; ++i) write_file(dir / big_name(i), long_text(32000));
    for (int i = 1; i <= 100; ++i) write_file(dir / text_name(i), long_text(2000));
    const fs::path program = fs::path(VORNAK_SOURCE_DIR) / "examples" / "QUADRAT.85P";
    const std::string twin = (dir / "QUADRAT.TXT").string();
    const std::string convert = "'" + binary + "' --text '" + program.string() + "' > '" + twin + "'";
    if (std::system(convert.c_str()) != 0) std::fprintf(stderr, "could not convert %s\n", program.c_str());
    for (int i = 1; i <= 50; ++i) {
      fs::copy_file(program, dir / program_name(i, true));
      fs::copy_file(twin, dir / program_name(i, false));
    }
  }
  ~Scratch() {
    std::error_code error;
    fs::remove_all(dir, error);
  }
  static std::string big_name(int i) { return "BIG" + std::to_string(i) + ".TXT"; }
  static std::string text_name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "T%03d.TXT", i);
    return name;
  }
  static std::string program_name(int i, bool program) {
    return std::string(i < 10 ? "PROG0" : "PROG") + std::to_string(i) + (program ? ".85P" : ".TXT");
  }
  std::vector<std::string> programs(const Editor& e, int count) const {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(program_name(i, e.opens_programs));
    return names;
  }
  std::vector<std::string> texts(int count) const {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(text_name(i));
    return names;
  }
  std::vector<std::string> big_files() const {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back(big_name(i));
    return names;
  }
  // A file of its own for a run that saves.
  std::string fresh(const std::string& name, const std::string& text) const {
    write_file(dir / name, text);
    return name;
  }
};

// --- the figures

// One run's figure, or what its check found wrong.
struct Outcome {
  double value = -1;
  std::string failed;
};

Outcome checked(double value, bool ok, const std::string& why) {
  return ok ? Outcome{value, {}} : Outcome{value, why};
}

// Keys that type text and save it, from the start of a session.
std::string type_and_save(const Editor& e, const std::string& text) {
  return e.typing + text + e.commands + e.save;
}

// Bytes written from the start until the first screen is complete.
Outcome startup_bytes(const Editor& e, const Scratch& sc, int programs) {
  Session s = spawn(e, sc.programs(e, programs), sc.dir, NORMAL_SIZE);
  const double bytes = static_cast<double>(settle(s));
  finish(s);
  return {bytes, {}};
}

// CPU milliseconds from the start until the first screen is complete.
Outcome startup_cpu_ms(const Editor& e, const Scratch& sc, int files) {
  Session s = spawn(e, sc.texts(files), sc.dir, NORMAL_SIZE);
  settle(s);
  const double used = cpu_ms(s.pid);
  finish(s);
  return {used, {}};
}

// Bytes for one typed character in the middle of a line (at_end false) or at
// its end.
Outcome typed_char_bytes(const Editor& e, const Scratch& sc, bool at_end, bool truecolor,
                         PaletteAnswers answers = PaletteAnswers::None) {
  Session s = spawn(e, {"LONG.TXT"}, sc.dir, NORMAL_SIZE, truecolor, answers);
  settle(s);
  if (!e.typing.empty()) press(s, e.typing);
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
  return {median(runs), {}};
}

// Bytes for a one-line scroll by the cursor keys: down at the bottom of the
// window (up false) or up at its top.
Outcome scroll_bytes(const Editor& e, const Scratch& sc, bool up) {
  Session s = spawn(e, {"LONG.TXT"}, sc.dir, NORMAL_SIZE);
  settle(s);
  for (const std::string& keys : e.maximise) press(s, keys);
  // Past the bottom, and for up back to the top of the window.
  for (int i = 0; i < 2 * NORMAL_SIZE.rows; ++i) press(s, DOWN);
  if (up)
    for (int i = 0; i < NORMAL_SIZE.rows; ++i) press(s, UP);
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) runs.push_back(measured(s, up ? UP : DOWN));
  finish(s);
  return {median(runs), {}};
}

// Bytes for Enter on the first line of a full window.
Outcome enter_at_top_bytes(const Editor& e, const Scratch& sc) {
  Session s = spawn(e, {"LONG.TXT"}, sc.dir, NORMAL_SIZE);
  settle(s);
  for (const std::string& keys : e.maximise) press(s, keys);
  if (!e.typing.empty()) press(s, e.typing);
  press(s, "\r");
  press(s, UP);
  std::vector<double> runs;
  for (int i = 0; i < REPEATS; ++i) {
    runs.push_back(measured(s, "\r"));
    press(s, UP);
  }
  finish(s);
  return {median(runs), {}};
}

// CPU milliseconds for a paste of `bytes` of program lines into an empty
// window, as keys (a terminal without bracketed paste) or bracketed; the
// saved file must hold the text.
Outcome paste_cpu_ms(const Editor& e, const Scratch& sc, std::size_t bytes, bool bracketed) {
  const std::string text = long_text(bytes + 40);
  std::string keys = text;
  std::replace(keys.begin(), keys.end(), '\n', '\r');
  if (bracketed) keys = "\x1b[200~" + keys + "\x1b[201~";
  const std::string file = sc.fresh("PASTE.TXT", "");
  Session s = spawn(e, {file}, sc.dir, NORMAL_SIZE);
  settle(s);
  if (!e.typing.empty()) press(s, e.typing);
  const double before = cpu_ms(s.pid);
  double used = -1;
  if (write_all(s, keys)) {
    settle(s, 30000);
    used = cpu_ms(s.pid) - before;
  }
  press(s, e.commands + e.save);
  finish(s);
  const bool arrived = without_final_line_ends(read_file(sc.dir / file)) == without_final_line_ends(text);
  return checked(used, arrived, "the saved file does not hold the pasted text");
}

// CPU microseconds per typed character in the middle of a line of a 32 KB
// text, each key on its own (the screen is drawn before the next one comes).
Outcome typed_key_cpu_us(const Editor& e, const Scratch& sc, Size size) {
  constexpr int KEYS = 100;
  const std::string file = sc.fresh("TYPED.TXT", long_text(ROOMY_32K));
  Session s = spawn(e, {file}, sc.dir, size);
  settle(s);
  if (!e.typing.empty()) press(s, e.typing);
  for (int i = 0; i < 20; ++i) press(s, DOWN);
  press(s, RIGHT);
  press(s, "x");
  const double before = cpu_ms(s.pid);
  for (int i = 0; i < KEYS; ++i)
    if (!press_briefly(s, "x")) break;
  const double used = cpu_ms(s.pid) - before;
  finish(s);
  return {used * 1000.0 / KEYS, {}};
}

// CPU microseconds per page down through a 32 KB text at the large size; the
// cursor must have come down by the pages (a mark typed there is saved).
Outcome page_down_cpu_us(const Editor& e, const Scratch& sc) {
  constexpr int PAGES = 30;
  const std::string file = sc.fresh("PAGES.TXT", long_text(ROOMY_32K));
  Session s = spawn(e, {file}, sc.dir, LARGE_SIZE);
  settle(s);
  for (const std::string& keys : e.maximise) press(s, keys);
  const double before = cpu_ms(s.pid);
  for (int i = 0; i < PAGES; ++i)
    if (!press_briefly(s, PAGE_DOWN)) break;
  const double used = cpu_ms(s.pid) - before;
  press(s, type_and_save(e, "@@"));
  finish(s);
  const std::string saved = read_file(sc.dir / file);
  const std::size_t mark = saved.find("@@");
  const long line = mark == std::string::npos ? -1 : count_of(std::string_view(saved).substr(0, mark), "\n") + 1;
  return checked(used * 1000.0 / PAGES, line > PAGES * 10,
                 "the cursor did not come down by the pages (line " + std::to_string(line) + ")");
}

// CPU microseconds per switch to the next window with `count` files open; a
// mark typed before and one after must be saved in two files.
Outcome next_window_cpu_us(const Editor& e, const Scratch& sc, int count) {
  constexpr int SWITCHES = 25;
  std::vector<std::string> files;
  for (int i = 1; i <= count; ++i) files.push_back(sc.fresh(Scratch::text_name(i), long_text(2000)));
  Session s = spawn(e, files, sc.dir, NORMAL_SIZE);
  settle(s, 30000);
  press(s, type_and_save(e, "@1"));
  const double before = cpu_ms(s.pid);
  for (int i = 0; i < SWITCHES; ++i)
    if (!press_briefly(s, e.next_window)) break;
  const double used = cpu_ms(s.pid) - before;
  press(s, type_and_save(e, "@2"));
  finish(s);
  int first = 0, second = 0;
  for (const std::string& name : files) {
    const std::string text = read_file(sc.dir / name);
    first += text.find("@1") != std::string::npos;
    second += text.find("@2") != std::string::npos && text.find("@1") == std::string::npos;
    write_file(sc.dir / name, long_text(2000));
  }
  return checked(used * 1000.0 / SWITCHES, first == 1 && second == 1,
                 "the marks typed before and after do not stand in two files");
}

// CPU milliseconds to replace every "Disp" in a 32 KB text; the saved file
// must hold every one replaced.
Outcome replace_all_cpu_ms(const Editor& e, const Scratch& sc) {
  const std::string text = long_text(32000);
  const std::string file = sc.fresh("REPLACE.TXT", text);
  Session s = spawn(e, {file}, sc.dir, NORMAL_SIZE);
  settle(s);
  const double before = cpu_ms(s.pid);
  for (const std::string& keys : e.replace_all("Disp", "Show")) press(s, keys);
  const double used = cpu_ms(s.pid) - before;
  press(s, e.save);
  finish(s);
  const std::string saved = read_file(sc.dir / file);
  const long replaced = count_of(saved, "Show"), expected = count_of(text, "Disp");
  return checked(used, replaced == expected && count_of(saved, "Disp") == 0,
                 std::to_string(replaced) + " of " + std::to_string(expected) + " replaced");
}

// How many of 10,000 edits that do not merge (a character typed, then the
// cursor moved back before it) undo takes back, and whether redo makes them
// all again: each is saved and the file compared. Also the resident growth
// in MB that the edits cost.
struct UndoOutcome {
  Outcome undone, grown;
};

UndoOutcome undo_depth(const Editor& e, const Scratch& sc) {
  constexpr int EDITS = 10000;
  const std::string text = long_text(2000);
  const std::string file = sc.fresh("UNDO.TXT", text);
  Session s = spawn(e, {file}, sc.dir, NORMAL_SIZE);
  settle(s);
  if (!e.typing.empty()) press(s, e.typing);
  press(s, DOWN);
  const double resident = resident_mb(s.pid);
  const std::string edit = std::string("x") + LEFT;
  bool sent = write_batches(s, edit, EDITS, 250);
  const double grown = resident_mb(s.pid) - resident;
  press(s, e.commands + e.save);
  const std::string edited = read_file(sc.dir / file);
  sent = sent && write_batches(s, e.undo, EDITS, 250);
  press(s, e.save);
  const std::string undone = read_file(sc.dir / file);
  sent = sent && write_batches(s, e.redo, EDITS, 250);
  press(s, e.save);
  const std::string redone = read_file(sc.dir / file);
  finish(s);
  const std::string original = without_final_line_ends(text);
  const Outcome memory{grown, {}};
  if (!sent) return {{-1, "the keys could not be sent"}, memory};
  if (count_of(edited, "x") != count_of(text, "x") + EDITS)
    return {{-1, "the edits did not all arrive"}, memory};
  const long left = count_of(undone, "x") - count_of(text, "x");
  const bool back = without_final_line_ends(undone) == original;
  const bool again = redone == edited;
  std::string why;
  if (!back) why = "undo did not give the text back";
  if (!again) why += std::string(why.empty() ? "" : "; ") + "redo did not make every edit again";
  return {checked(static_cast<double>(EDITS - left), back && again, why), memory};
}

// Wake-ups per second: idle, with a menu open, with a dialog open.
Outcome wakeups(const Editor& e, const Scratch& sc, const char* keys) {
  if (!keys) return {};
  Session s = spawn(e, sc.programs(e, 1), sc.dir, NORMAL_SIZE);
  settle(s);
  if (*keys) press(s, keys);
  const double per_second = idle_wakeups(s);
  finish(s);
  return {per_second, {}};
}

// Resident memory in megabytes once the first screen is drawn.
Outcome resident(const Editor& e, const std::vector<std::string>& files, const Scratch& sc) {
  Session s = spawn(e, files, sc.dir, NORMAL_SIZE);
  settle(s);
  const double mb = resident_mb(s.pid);
  finish(s);
  return {mb, {}};
}

bool have_program(const std::string& name) {
  std::string command = "command -v " + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A figure for each editor (-1: not measured), and what failed its checks.
struct Figure {
  std::string name;
  const char* unit;
  std::vector<double> values;
  std::vector<std::string> failed;
};

void print(const std::vector<Figure>& figures, const std::vector<Editor>& editors) {
  std::printf("%-52s", "figure");
  for (const Editor& e : editors) std::printf(" %9s", e.name.c_str());
  for (std::size_t k = 1; k < editors.size(); ++k) std::printf(" %8s", ("/" + editors[k].name).c_str());
  std::printf("\n");
  for (const Figure& f : figures) {
    std::printf("%-52s", (f.name + " (" + f.unit + ")").c_str());
    for (double v : f.values) {
      if (v >= 0)
        std::printf(" %9.2f", v);
      else
        std::printf(" %9s", "-");
    }
    for (std::size_t k = 1; k < f.values.size(); ++k) {
      if (f.values[0] >= 0 && f.values[k] > 0)
        std::printf(" %8.2f", f.values[0] / f.values[k]);
      else
        std::printf(" %8s", "-");
    }
    std::printf("\n");
    for (std::size_t k = 0; k < f.failed.size(); ++k)
      if (!f.failed[k].empty()) std::printf("    %s: check failed: %s\n", editors[k].name.c_str(), f.failed[k].c_str());
  }
}

std::vector<Editor> the_editors(const std::string& binary, const fs::path& dir) {
  std::vector<Editor> editors;
  Editor vornak;
  vornak.name = "vornak";
  vornak.command = {binary};
  vornak.opens_programs = true;
  vornak.maximise = {"\x1b-", "x"};
  vornak.save = "\x1bv";
  vornak.undo = "\x1a";
  vornak.redo = "\x19";
  vornak.next_window = "\x1b[17~";
  vornak.replace_all = [](const std::string& from, const std::string& to) {
    // Search, Replace; the two fields, Replace Every Match checked, OK.
    return std::vector<std::string>{"\x1bs", "r", from + "\t" + to + "\t\t \r"};
  };
  vornak.open_menu = "\x1b" "f";
  vornak.open_dialog = "\x1b" "fo";
  editors.push_back(vornak);
  if (const char* before = std::getenv("PTY_COMPARE_BEFORE")) {
    Editor older = vornak;
    older.name = "before";
    older.command = {before};
    editors.push_back(older);
  }

  const char* chosen = std::getenv("PTY_COMPARE_PEERS");
  const std::string peers = chosen ? chosen : "nano,vim,micro";
  auto wanted = [&peers](const char* name) { return peers.find(name) != std::string::npos; };
  if (wanted("nano")) {
    Editor nano;
    nano.name = "nano";
    nano.command = {"nano", "--ignorercfiles", "--constantshow"};
    nano.save = "\x13";
    nano.undo = "\x1bu";
    nano.redo = "\x1b" "e";
    nano.next_window = "\x1b>";
    nano.replace_all = [](const std::string& from, const std::string& to) {
      return std::vector<std::string>{"\x1c", from + "\r", to + "\r", "a"};
    };
    nano.open_menu = nullptr;
    nano.open_dialog = "\x17";
    editors.push_back(nano);
  }
  if (wanted("vim")) {
    Editor vim;
    vim.name = "vim";
    // Vim's own defaults (not vi's), no swap file (the runs are killed), the
    // ruler for the cursor's position, F6 to the next buffer.
    vim.command = {"vim.tiny", "-N", "-u", "NONE", "-i", "NONE", "-n",
                   "-c", "set ruler", "-c", "nnoremap <F6> :bnext<CR>"};
    vim.typing = "i";
    vim.commands = "\x1b";
    vim.save = ":w\r";
    vim.undo = "u";
    vim.redo = "\x12";
    vim.next_window = "\x1b[17~";
    vim.replace_all = [](const std::string& from, const std::string& to) {
      return std::vector<std::string>{":%s/" + from + "/" + to + "/g\r"};
    };
    vim.open_menu = nullptr;
    vim.open_dialog = ":";
    editors.push_back(vim);
  }
  if (wanted("micro")) {
    Editor micro;
    micro.name = "micro";
    micro.command = {"micro", "-config-dir", (dir / "config" / "micro").string()};
    micro.save = "\x13";
    micro.undo = "\x1a";
    micro.redo = "\x19";
    micro.next_window = "\x1b.";
    micro.replace_all = [](const std::string& from, const std::string& to) {
      return std::vector<std::string>{"\x05", "replaceall \"" + from + "\" \"" + to + "\"\r"};
    };
    micro.open_menu = nullptr;
    micro.open_dialog = "\x05";
    editors.push_back(micro);
  }
  return editors;
}

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  if (const char* repeats = std::getenv("PTY_COMPARE_REPEATS")) REPEATS = std::max(1, std::atoi(repeats));
  const char* other = std::getenv("PTY_COMPARE_BINARY");
  const std::string binary = other ? other : std::string(VORNAK_BINARY_DIR) + "/vornak";
  Scratch scratch(VORNAK_BINARY_DIR, binary);
  std::vector<Editor> editors;
  std::string missing;
  for (Editor& e : the_editors(binary, scratch.dir)) {
    if (have_program(e.command[0]))
      editors.push_back(std::move(e));
    else
      missing += " " + e.name;
  }
  std::printf("pty %dx%d (large %dx%d), TERM=xterm-256color, CPU medians of %d runs in turn%s%s\n",
              NORMAL_SIZE.cols, NORMAL_SIZE.rows, LARGE_SIZE.cols, LARGE_SIZE.rows, REPEATS,
              missing.empty() ? "" : "; not installed, so not compared:", missing.c_str());

  std::vector<Figure> figures;
  const char* only = std::getenv("PTY_COMPARE_ONLY");
  auto wanted = [only](const std::string& name) {
    return !only || name.find(only) != std::string::npos;
  };
  // Each editor measured `runs` times, in turn; the medians.
  auto all = [&](const std::string& name, const char* unit, int runs, auto measure) {
    if (!wanted(name)) return;
    std::vector<std::vector<double>> values(editors.size());
    Figure f{name, unit, {}, std::vector<std::string>(editors.size())};
    for (int run = 0; run < runs; ++run) {
      for (std::size_t k = 0; k < editors.size(); ++k) {
        const Outcome o = measure(editors[k]);
        if (o.value >= 0) values[k].push_back(o.value);
        if (!o.failed.empty()) f.failed[k] = o.failed;
      }
    }
    for (const std::vector<double>& v : values) f.values.push_back(median(v));
    figures.push_back(f);
  };
  const Editor& vornak = editors.front();
  // The editor's figures against its own (true colour against 16 colours).
  std::string own;
  char line[160];

  all("typed character mid-line", "bytes", 1,
      [&](const Editor& e) { return typed_char_bytes(e, scratch, false, false); });
  all("typed character at end of line", "bytes", 1,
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
    const double palette16[] = {typed_char_bytes(vornak, scratch, false, false).value,
                                typed_char_bytes(vornak, scratch, true, false).value};
    for (const TrueColourFigure& f : truecolour) {
      const double bytes = typed_char_bytes(vornak, scratch, f.at_end, true, f.answers).value;
      std::snprintf(line, sizeof line, "%-52s %9.2f %9.2f %8.2f\n", (std::string(f.name) + " (bytes)").c_str(),
                    bytes, palette16[f.at_end], palette16[f.at_end] > 0 ? bytes / palette16[f.at_end] : 0);
      own += line;
    }
  }
  all("one-line scroll down", "bytes", 1,
      [&](const Editor& e) { return scroll_bytes(e, scratch, false); });
  all("one-line scroll up", "bytes", 1,
      [&](const Editor& e) { return scroll_bytes(e, scratch, true); });
  all("Enter at the top of a full window", "bytes", 1,
      [&](const Editor& e) { return enter_at_top_bytes(e, scratch); });
  for (Size size : {NORMAL_SIZE, LARGE_SIZE}) {
    all("CPU per typed key, 32 KB text, " + std::to_string(size.cols) + "x" + std::to_string(size.rows),
        "us", REPEATS, [&](const Editor& e) { return typed_key_cpu_us(e, scratch, size); });
  }
  all("CPU per page down, 32 KB text, 200x60", "us", REPEATS,
      [&](const Editor& e) { return page_down_cpu_us(e, scratch); });
  for (int count : {10, 50, 100}) {
    all("CPU per next window, " + std::to_string(count) + " open", "us", REPEATS,
        [&](const Editor& e) { return next_window_cpu_us(e, scratch, count); });
  }
  for (int count : {1, 10, 100}) {
    all("start-up CPU, " + std::to_string(count) + " text file(s)", "ms", REPEATS,
        [&](const Editor& e) { return startup_cpu_ms(e, scratch, count); });
  }
  if (wanted("undo")) {
    Figure undone{"undo: of 10,000 edits undone, redo checked", "edits", {}, {}};
    Figure grown{"undo: resident growth for 10,000 edits", "MB", {}, {}};
    for (const Editor& e : editors) {
      const UndoOutcome o = undo_depth(e, scratch);
      undone.values.push_back(o.undone.value);
      undone.failed.push_back(o.undone.failed);
      grown.values.push_back(o.grown.value);
      grown.failed.push_back(o.grown.failed);
    }
    figures.push_back(undone);
    figures.push_back(grown);
  }
  all("replace every match in 32 KB, CPU", "ms", REPEATS,
      [&](const Editor& e) { return replace_all_cpu_ms(e, scratch); });
  for (std::size_t kb : {4, 8, 16, 30}) {
    all("paste of " + std::to_string(kb) + " KB as keys, CPU", "ms", 3,
        [&](const Editor& e) { return paste_cpu_ms(e, scratch, kb * 1000, false); });
  }
  all("bracketed paste of 30 KB, CPU", "ms", 3,
      [&](const Editor& e) { return paste_cpu_ms(e, scratch, 30000, true); });
  for (int programs : {1, 20, 50}) {
    all("start-up, " + std::to_string(programs) + " program(s)", "bytes", REPEATS,
        [&](const Editor& e) { return startup_bytes(e, scratch, programs); });
  }
  all("idle wake-ups", "per s", 3, [&](const Editor& e) { return wakeups(e, scratch, ""); });
  all("idle wake-ups, menu open", "per s", 3,
      [&](const Editor& e) { return wakeups(e, scratch, e.open_menu); });
  all("idle wake-ups, dialog open", "per s", 3,
      [&](const Editor& e) { return wakeups(e, scratch, e.open_dialog); });
  all("resident, one program", "MB", REPEATS,
      [&](const Editor& e) { return resident(e, scratch.programs(e, 1), scratch); });
  all("resident, ten 32 KB files", "MB", REPEATS,
      [&](const Editor& e) { return resident(e, scratch.big_files(), scratch); });
  print(figures, editors);
  if (!own.empty()) std::printf("\nthe editor against itself\n%s", own.c_str());
  return 0;
}
