#include "platform/term/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "tests/platform/term/terminfo_strings.h"
#include "tests/platform/term/vt_screen.h"

namespace {

// A pseudo-terminal standing in for the user's terminal: the backend gets the
// slave side, the test plays the terminal emulator on the master side.
class TerminalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);  // the frames as UTF-8, whatever the test's locale
    unsetenv("COLORTERM");
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    set_size(10, 30);
    termios t;
    tcgetattr(slave, &t);
    ASSERT_TRUE(t.c_lflag & ICANON);
  }
  void TearDown() override {
    terminal_close();
    close(slave);
    close(master);
  }

  void set_size(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master, TIOCSWINSZ, &ws);
  }

  Backend open_backend() {
    TerminalOptions options;
    options.input_fd = slave;
    options.output_fd = slave;
    std::string error;
    Backend b = terminal_backend(options, &error);
    EXPECT_NE(b.context, nullptr) << error;
    return b;
  }

  // What the backend wrote, read until `until` shows up (or two seconds pass).
  std::string output(const std::string& until = "") {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
      pollfd pfd{master, POLLIN, 0};
      if (poll(&pfd, 1, 50) > 0) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) written.append(buffer, static_cast<std::size_t>(n));
      }
      if (!until.empty() && written.find(until) != std::string::npos) {
        // The pty hands bytes written together to the master side in pieces,
        // later under load: what followed the mark in the same write comes
        // with it.
        for (pollfd more{master, POLLIN, 0}; poll(&more, 1, 30) > 0;) {
          char buffer[4096];
          const ssize_t n = read(master, buffer, sizeof buffer);
          if (n <= 0) break;
          written.append(buffer, static_cast<std::size_t>(n));
        }
        break;
      }
      if (until.empty() || std::chrono::steady_clock::now() - start > std::chrono::seconds(2))
        break;
    }
    std::string all;
    all.swap(written);
    return all;
  }

  void type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  bool raw_mode() {
    termios t;
    tcgetattr(slave, &t);
    return !(t.c_lflag & (ICANON | ECHO | ISIG));
  }
  bool cooked_mode() {
    termios t;
    tcgetattr(slave, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG);
  }

  int master = -1, slave = -1;
  std::string written;
};

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

TEST_F(TerminalBackendTest, TakesTheTerminalAndGivesItBack) {
  Backend b = open_backend();
  EXPECT_TRUE(raw_mode());
  std::string setup = output("\x1b[>1u");
  for (const char* mode :
       {"\x1b[?1049h", "\x1b[?1002h", "\x1b[?1006h", "\x1b[?2004h", "\x1b[>4;2m", "\x1b[>1u"})
    EXPECT_TRUE(contains(setup, mode)) << testing::PrintToString(std::string(mode));
  // Copy's text for the system clipboard goes out at once.
  b.set_system_clipboard(b.context, "π");
  EXPECT_TRUE(contains(output("\x07"), "\x1b]52;c;z4A=\x07"));
  EXPECT_EQ(b.size(b.context), (Size{30, 10}));

  // The shell command: everything undone, then taken again.
  b.suspend(b.context);
  EXPECT_TRUE(cooked_mode());
  std::string restore = output("\x1b[?1049l");
  for (const char* mode : {"\x1b[?2004l", "\x1b[<u", "\x1b[>4;0m", "\x1b[?1006l", "\x1b[?1002l",
                           "\x1b[0 q", "\x1b[?25h", "\x1b[0m", "\x1b[?1049l"})
    EXPECT_TRUE(contains(restore, mode)) << testing::PrintToString(std::string(mode));
  b.resume(b.context);
  EXPECT_TRUE(raw_mode());
  EXPECT_TRUE(contains(output("\x1b[>1u"), "\x1b[?1049h"));

  terminal_restore();
  EXPECT_TRUE(cooked_mode());
  terminal_restore();  // twice is harmless
  EXPECT_TRUE(cooked_mode());
}

// The keypad mode of each terminal's entry (smkx, rmkx; st sends Delete as
// CSI P without it) and, where the terminal is xterm-like, xterm's
// metaSendsEscape, saved and set: on at start, undone around the shell.
TEST_F(TerminalBackendTest, KeypadAndMetaModesOfEachTerminal) {
  struct Modes {
    const char* term;
    bool meta;
  };
  const Modes terminals[] = {
      {"xterm-256color", true}, {"st-256color", true}, {"rxvt-unicode-256color", true},
      {"linux", false},         {"screen", true},      {"tmux-256color", true},
  };
  const std::string meta_on = "\x1b[?1036s\x1b[?1036h";
  const std::string meta_off = "\x1b[?1036r";
  for (const Modes& terminal : terminals) {
    SCOPED_TRACE(terminal.term);
    setenv("TERM", terminal.term, 1);
    const std::string keypad_on = terminfo_string(terminal.term, "smkx");
    const std::string keypad_off = terminfo_string(terminal.term, "rmkx");
    EXPECT_EQ(keypad_on.empty(), std::string(terminal.term) == "linux") << "the entry's own";
    const std::string rmcup = terminfo_string(terminal.term, "rmcup");
    // The last of the set-up and of the restore.
    const std::string set_up = terminal.meta ? meta_on : "\x1b[?25l";
    const std::string restored = !rmcup.empty()        ? rmcup
                                 : !keypad_off.empty() ? keypad_off
                                                       : "\x1b[?7h";

    Backend b = open_backend();
    for (int round = 0; round < 2; ++round) {
      const std::string setup = output(set_up);
      EXPECT_TRUE(contains(setup, keypad_on)) << testing::PrintToString(setup);
      EXPECT_EQ(contains(setup, meta_on), terminal.meta) << testing::PrintToString(setup);
      b.suspend(b.context);
      const std::string restore = output(restored);
      EXPECT_TRUE(contains(restore, keypad_off)) << testing::PrintToString(restore);
      EXPECT_EQ(contains(restore, meta_off), terminal.meta) << testing::PrintToString(restore);
      b.resume(b.context);
    }
    output(set_up);
    terminal_close();
    output(restored);
  }
}

TEST_F(TerminalBackendTest, FlushShowsTheGridAndCursor) {
  Backend b = open_backend();
  output("\x1b[>1u");
  std::vector<Cell> cells(10 * 30, Cell{' ', 0x17});
  const char* title = "\xC9\xCD Demo \xCD\xBB";
  for (int i = 0; title[i]; ++i)
    cells[30 + 2 + i] = Cell{static_cast<std::uint8_t>(title[i]), 0x1F};
  b.flush(b.context, cells, {30, 10});
  b.set_cursor(b.context, {5, 4}, true, false);
  VtScreen vt(10, 30);
  vt.autowrap = false;
  std::string bytes = output("\x1b[?25h");
  // After the set-up modes (when they came with the frame).
  const std::size_t modes_end = bytes.find("\x1b[?25l");
  vt.feed(modes_end == std::string::npos ? bytes : bytes.substr(modes_end + 6));
  EXPECT_TRUE(vt.errors.empty()) << vt.errors.front();
  EXPECT_EQ(vt.row_text(1), "  ╔═ Demo ═╗                  ");
  EXPECT_EQ(vt.at(1, 2).fg, 15);
  EXPECT_EQ(vt.at(1, 2).bg, 1);
  EXPECT_EQ(vt.row, 4);
  EXPECT_EQ(vt.col, 5);
  EXPECT_EQ(vt.cursor_style, 1);
}

TEST_F(TerminalBackendTest, EachFrameShowsWhatWasFlushedLast) {
  // Frames of a few changed cells, some flushed twice before the cursor is
  // placed (the first of them is never shown): the rows the backend takes as
  // unchanged from one frame to the next must be, whatever came between.
  Backend b = open_backend();
  output("\x1b[>1u");
  VtScreen vt(10, 30);
  vt.autowrap = false;
  std::vector<Cell> cells(10 * 30, Cell{' ', 0x17});
  std::mt19937 random(5);
  auto change = [&] {
    for (int k = 0; k < 4; ++k)
      cells[random() % cells.size()] = Cell{static_cast<std::uint8_t>('A' + random() % 26), 0x1E};
  };
  for (int frame = 0; frame < 40; ++frame) {
    change();
    b.flush(b.context, cells, Size{30, 10});
    if (frame % 3 == 1) {
      change();
      b.flush(b.context, cells, Size{30, 10});
    }
    const int row = static_cast<int>(random() % 10), col = static_cast<int>(random() % 30);
    b.set_cursor(b.context, {col, row}, true, true);
    vt.feed(output());
    ASSERT_TRUE(vt.errors.empty()) << vt.errors.front();
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 30; ++c)
        ASSERT_EQ(vt.at(r, c).ch, static_cast<char32_t>(cells[static_cast<std::size_t>(r) * 30 + c].code))
            << "frame " << frame << " at " << r << "," << c;
    ASSERT_EQ(vt.row, row);
    ASSERT_EQ(vt.col, col);
  }
}

// In a locale that is not UTF-8 the frames are the terminal's line drawing:
// screen's entry shifts G1 in and out, which its enacs makes the graphics.
TEST_F(TerminalBackendTest, WithoutUtf8FramesAreLineDrawing) {
  setenv("TERM", "screen", 1);
  setenv("LC_ALL", "C", 1);
  Backend b = open_backend();
  const std::string setup = output("\x1b[?25l");
  EXPECT_TRUE(contains(setup, "\x1b(B\x1b)0")) << testing::PrintToString(setup);
  std::vector<Cell> cells(10 * 30, Cell{' ', 0x07});
  const char* title = "\xC9\xCD Demo \xCD\xBB";
  for (int i = 0; title[i]; ++i) cells[30 + i] = Cell{static_cast<std::uint8_t>(title[i]), 0x07};
  cells[60] = Cell{0xE3, 0x07};  // CP437's π
  cells[61] = Cell{0x82, 0x07};  // é, which ASCII has not
  b.flush(b.context, cells, {30, 10});
  b.set_cursor(b.context, {0, 0}, false, false);
  const std::string bytes = output("\x0f");
  VtScreen vt(10, 30);
  vt.autowrap = false;
  vt.utf8 = false;
  vt.g1_graphics = true;
  vt.feed(bytes);
  EXPECT_TRUE(vt.errors.empty()) << vt.errors.front();
  EXPECT_EQ(vt.row_text(1), "┌─ Demo ─┐                    ");
  EXPECT_EQ(vt.row_text(2).substr(0, 3), "π?");
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  // Given back in its own characters.
  b.suspend(b.context);
  EXPECT_TRUE(contains(output("\x1b[?1049l"), "\x0f"));
}

TEST_F(TerminalBackendTest, TrueColourTakesThePaletteTheTerminalReports) {
  setenv("COLORTERM", "truecolor", 1);
  Backend b = open_backend();
  EXPECT_TRUE(contains(output("\x1b\\"), "\x1b]4;0;?;1;?"));
  // Black on cyan; unanswered, cyan goes by the cube's entry 37 (the cursor
  // at column 2 of row 3).
  std::vector<Cell> cells(10 * 30, Cell{'x', 0x30});
  b.flush(b.context, cells, {30, 10});
  b.set_cursor(b.context, {2, 3}, true, false);
  EXPECT_TRUE(contains(output("\x1b[?25h"), "48;5;37m"));

  // A theme's orange at 37: the frame comes again at once in exact colour.
  InputEvent e;
  type("\x1b]4;37;rgb:ff/87/00\x1b\\");
  EXPECT_FALSE(b.poll_event(b.context, &e, 200));
  std::string again = output("\x1b[?25h");
  EXPECT_TRUE(contains(again, "48;2;0;170;170mxxx")) << testing::PrintToString(again);
  EXPECT_TRUE(contains(again, "\x1b[4;3H")) << testing::PrintToString(again);

  // Its cyan a shade brighter than the PC's: the 16-colour code from now on,
  // and nothing drawn again for that.
  type("\x1b]4;6;rgb:00/cd/cd\x1b\\");
  EXPECT_FALSE(b.poll_event(b.context, &e, 200));
  EXPECT_EQ(output(), "");
  std::fill(cells.begin(), cells.end(), Cell{'y', 0x70});
  b.flush(b.context, cells, {30, 10});
  b.set_cursor(b.context, {2, 3}, true, false);
  output("y\x1b" "8");
  cells[0] = Cell{'z', 0x30};
  b.flush(b.context, cells, {30, 10});
  b.set_cursor(b.context, {2, 3}, true, false);
  std::string typed = output("z");
  EXPECT_TRUE(contains(typed, "\x1b[46mz")) << testing::PrintToString(typed);
}

TEST_F(TerminalBackendTest, KeysArriveDecoded) {
  Backend b = open_backend();
  InputEvent e;
  // Ctrl-C, Ctrl-\ and Ctrl-Z are keys: no signal ends the program.
  type("\x03\x1c\x1a");
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.key, 'C');
  EXPECT_EQ(e.modifiers, MOD_CTRL);
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.key, '\\');
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.key, 'Z');

  type("\x1b[27;6;65~\x1b[1;4P");
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.type, InputType::Key);
  EXPECT_EQ(e.key, 'A');
  EXPECT_EQ(e.modifiers, MOD_SHIFT | MOD_CTRL);
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.key, VK_F1);
  EXPECT_EQ(e.modifiers, MOD_SHIFT | MOD_ALT);

  // A lone ESC comes out once its time is up, without further input.
  type("\x1b");
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.key, VK_ESC);
  EXPECT_FALSE(b.poll_event(b.context, &e, 0));

  type("\x1b[<0;3;2M");
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.type, InputType::Mouse);
  EXPECT_EQ(e.cell, (Point{2, 1}));
}

TEST_F(TerminalBackendTest, ResizeBecomesAnEvent) {
  Backend b = open_backend();
  set_size(20, 50);
  raise(SIGWINCH);
  InputEvent e;
  ASSERT_TRUE(b.poll_event(b.context, &e, 1000));
  EXPECT_EQ(e.type, InputType::Resize);
  EXPECT_EQ(b.size(b.context), (Size{50, 20}));
}

TEST_F(TerminalBackendTest, PollWaitsNoLongerThanAsked) {
  Backend b = open_backend();
  InputEvent e;
  std::int64_t before = b.now_ms(b.context);
  EXPECT_FALSE(b.poll_event(b.context, &e, 30));
  EXPECT_GE(b.now_ms(b.context) - before, 30);
}

// The ways out that end the process: each runs in a child on the same pty,
// and the terminal must be cooked again afterwards.
class TerminalExitTest : public TerminalBackendTest {
 protected:
  // Runs body in a child that owns the backend; returns its wait status.
  template <typename Body>
  int in_child(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
      int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, STDERR_FILENO);  // the sanitizers' report of a planned crash
      TerminalOptions options;
      options.input_fd = slave;
      options.output_fd = slave;
      Backend b = terminal_backend(options, nullptr);
      if (!b.context) _exit(99);
      body(b);
      _exit(98);
    }
    int status = 0;
    // Drain the pty while waiting so the child never blocks on output.
    child_output.clear();
    for (int i = 0; i < 400; ++i) {
      child_output += output();
      if (waitpid(pid, &status, WNOHANG) == pid) {
        child_output += output();
        return status;
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the child did not end";
    return status;
  }
  std::string child_output;  // what the child wrote
};

TEST_F(TerminalExitTest, NormalExitRestores) {
  int status = in_child([](Backend&) { std::exit(0); });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(cooked_mode());
}

TEST_F(TerminalExitTest, AbortRestoresAndStillAborts) {
  int status = in_child([](Backend&) { abort(); });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  EXPECT_TRUE(cooked_mode());
  // The keypad and Meta modes too (xterm-256color's rmkx).
  const std::string restore = child_output.substr(child_output.find("\x1b[?1036h") + 1);
  EXPECT_TRUE(contains(restore, "\x1b[?1036r")) << testing::PrintToString(child_output);
  EXPECT_TRUE(contains(restore, "\x1b[?1l\x1b>")) << testing::PrintToString(child_output);
}

TEST_F(TerminalExitTest, SegmentationFaultRestores) {
  int status = in_child([](Backend&) {
    // A real fault (a store through a null pointer would be caught earlier
    // by the undefined-behaviour checks).
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  });
  // The sanitizers report a fault and exit; without them it is the signal.
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 98));
  EXPECT_TRUE(cooked_mode());
}

int g_marker_fd = -1;
int g_slave_fd = -1;

TEST_F(TerminalExitTest, TermRunsTheHangupHandlerFromTheLoop) {
  int marker[2];
  ASSERT_EQ(pipe(marker), 0);
  g_marker_fd = marker[1];
  g_slave_fd = slave;
  int status = in_child([](Backend& b) {
    terminal_set_hangup_handler([] {
      // Runs in the loop, not in the handler: the terminal is still ours.
      termios t;
      tcgetattr(g_slave_fd, &t);
      char c = (t.c_lflag & ICANON) ? 'r' : 'R';
      [[maybe_unused]] ssize_t n = write(g_marker_fd, &c, 1);
    });
    kill(getpid(), SIGTERM);
    InputEvent e;
    for (;;) b.poll_event(b.context, &e, 100);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  char c = 0;
  EXPECT_EQ(read(marker[0], &c, 1), 1);
  EXPECT_EQ(c, 'R');
  EXPECT_TRUE(cooked_mode());
  close(marker[0]);
  close(marker[1]);
}

TEST_F(TerminalExitTest, FurtherSignalsWaitUntilTheHandlerIsDone) {
  int marker[2];
  ASSERT_EQ(pipe(marker), 0);
  g_marker_fd = marker[1];
  int status = in_child([](Backend& b) {
    terminal_set_hangup_handler([] {
      // The user insists while the handler is busy, and the terminal goes.
      raise(SIGTERM);
      raise(SIGHUP);
      kill(getpid(), SIGTERM);
      char c = 'D';
      [[maybe_unused]] ssize_t n = write(g_marker_fd, &c, 1);
    });
    raise(SIGHUP);
    InputEvent e;
    for (;;) b.poll_event(b.context, &e, 100);
  });
  // The first signal ends the process, after the handler wrote its marker once.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  close(marker[1]);
  char got[4] = {};
  EXPECT_EQ(read(marker[0], got, sizeof got), 1);
  EXPECT_EQ(got[0], 'D');
  EXPECT_TRUE(cooked_mode());
  close(marker[0]);
}

TEST_F(TerminalExitTest, HangupWithoutHandlerEndsAtOnce) {
  int status = in_child([](Backend&) {
    raise(SIGHUP);
    for (;;) pause();
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  EXPECT_TRUE(cooked_mode());
}

}  // namespace
