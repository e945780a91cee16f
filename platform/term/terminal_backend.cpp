#include "platform/term/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/term/cell_bytes.h"
#include "platform/term/clipboard_sequence.h"
#include "platform/term/input_decoder.h"
#include "platform/term/locale_bytes.h"
#include "platform/term/screen_writer.h"
#include "platform/terminal_kind.h"
#include "platform/term/terminal_colors.h"
#include "platform/term/terminal_info.h"
#include "platform/term/terminal_signals.h"

namespace {

struct Terminal {
  int input_fd = -1;
  int output_fd = -1;
  bool own_fd = false;  // opened /dev/tty
  bool is_tty = false;
  termios original{};
  TerminalInfo info;
  LocaleBytes locale;        // UTF-8, or what the bytes of keys and cells are instead
  LineDrawing line_drawing;  // used where the locale is not UTF-8
  std::string setup;    // modes on (start and resume)
  std::string restore;  // modes off
  ScreenWriter writer;
  InputDecoder decoder;
  std::deque<InputEvent> queue;
  int rows = 25, cols = 80;
  std::string out;
  bool suspended = false;
  // The last frame, shown with the cursor placement that follows it (or
  // before the next wait when none does).
  std::vector<Cell> frame;
  Size frame_size;
  bool frame_due = false;
  // Rows of the frame that differ from the one before; only good for the
  // writer while that one is what the terminal was last given.
  std::vector<char> changed_rows;
  bool changed_rows_known = false;
  bool clipboard_asked = false;  // the clipboard query went out (ask_clipboard)
};

Terminal* g_terminal = nullptr;

std::int64_t monotonic_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void write_all(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{fd, POLLOUT, 0};
        poll(&pfd, 1, 100);
        continue;
      }
      return;  // the terminal is gone (EIO after a hangup)
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void send_output(Terminal& t) {
  if (t.out.empty()) return;
  write_all(t.output_fd, t.out);
  t.out.clear();
}

void read_size(Terminal& t) {
  winsize ws{};
  if (ioctl(t.output_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    t.rows = ws.ws_row;
    t.cols = ws.ws_col;
    return;
  }
  const char* lines = std::getenv("LINES");
  const char* columns = std::getenv("COLUMNS");
  if (lines && std::atoi(lines) > 0) t.rows = std::atoi(lines);
  if (columns && std::atoi(columns) > 0) t.cols = std::atoi(columns);
}

void build_sequences(Terminal& t) {
  t.setup = t.info.enter_screen;
  if (!t.locale.utf8) t.setup += t.info.line_drawing_enable;
  t.setup += t.info.keypad_on;
  t.setup += "\x1b[?7l";  // no auto-margins: the last column can be written
  t.setup += "\x1b[?25l";
  t.restore.clear();
  if (t.info.xterm_keys) {
    // Button-event mouse tracking with SGR reports; modifyOtherKeys mode 2;
    // kitty's disambiguation flag (pushed, so popping gives back the old flags).
    // Bracketed paste, so that a paste arrives as one text and not as keys.
    // xterm's metaSendsEscape, saved first and restored at the end (a user's
    // own setting stays): without it stock xterm sends Alt+F as the 8-bit æ.
    t.setup += "\x1b[?1002h\x1b[?1006h\x1b[?2004h\x1b[>4;2m\x1b[>1u\x1b[?1036s\x1b[?1036h";
    t.restore += "\x1b[?1036r\x1b[?2004l\x1b[<u\x1b[>4;0m\x1b[?1006l\x1b[?1002l\x1b[0 q";
    if (t.writer.color_mode == ColorMode::TrueColor) {
      // Asks for the terminal's 16 colours and the cube entries nearest the
      // PC's: the colours it confirms go by their shorter codes instead of
      // RGB, and a cube it contradicts is left for RGB (the answers come as
      // input; themes may redefine either).
      t.setup += "\x1b]4";
      for (int n = 0; n < 16; ++n) t.setup += ";" + std::to_string(n) + ";?";
      for (int pc = 0; pc < 16; ++pc) t.setup += ";" + std::to_string(pc_cube_index(pc)) + ";?";
      t.setup += "\x1b\\";
    }
  }
  // Scroll margins the writer left set go back to the whole screen.
  if (t.writer.scroll_region) t.restore += "\x1b[r";
  if (!t.locale.utf8) t.restore += t.line_drawing.off;
  t.restore += "\x1b[0m\x1b[?25h\x1b[?7h";
  t.restore += t.info.keypad_off;
  t.restore += t.info.leave_screen;
}

void take_terminal(Terminal& t) {
  if (t.is_tty) {
    termios raw = t.original;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(t.input_fd, TCSAFLUSH, &raw);
  }
  signals_ignore_interrupts(true);
  write_all(t.output_fd, t.setup);
  signals_set_active(true);
  writer_invalidate(&t.writer);
  t.writer.shown_visible = 0;  // the setup hid it
  t.decoder.pending.clear();
  t.decoder.in_string = false;
  t.decoder.buttons_held = 0;
  decoder_end_paste(&t.decoder);
  t.suspended = false;
}

// The terminal's own modes back; output not yet sent and a frame not yet
// shown are dropped (once taken again, every cell is written anew).
void give_terminal(Terminal& t) {
  t.out.clear();
  t.frame_due = false;
  terminal_restore();
}

void queue_resize(Terminal& t) {
  read_size(t);
  writer_invalidate(&t.writer);
  InputEvent e;
  e.type = InputType::Resize;
  e.size = Size{t.cols, t.rows};
  t.queue.push_back(e);
}

// Job control: the shell gets its terminal back (cooked mode, normal screen,
// no mouse reports) before the process stops; when it runs on, raw mode and
// the key and mouse modes are asked for again and everything is redrawn.
void stop_and_go_on(Terminal& t) {
  give_terminal(t);
  signals_stop_now();
  signals_take_continued();
  take_terminal(t);
  queue_resize(t);
}

void check_signals(Terminal& t) {
  if (int sig = signals_pending_hangup()) signals_finish_hangup(sig);
  if (signals_take_stop()) {
    if (t.suspended) {
      signals_stop_now();
    } else {
      stop_and_go_on(t);
    }
  }
  // Continued after a stop we did not see (SIGSTOP): the terminal may have
  // been changed meanwhile.
  if (signals_take_continued() && !t.suspended) {
    take_terminal(t);
    queue_resize(t);
  }
  if (signals_take_resize()) queue_resize(t);
}

void decode(Terminal& t, std::string_view bytes) {
  const std::bitset<256> answered = t.decoder.palette.answered;
  for (const InputEvent& e : decode_input(bytes, monotonic_ms(), &t.decoder)) t.queue.push_back(e);
  if (t.decoder.palette.answered != answered) {
    const std::uint16_t cube = pc_colours_in_cube(t.decoder.palette);
    t.writer.in_palette = pc_colours_in_palette(t.decoder.palette);
    // Cells drawn by a cube entry the answer contradicts are drawn again.
    if ((t.writer.in_cube & ~cube) != 0 && !t.frame.empty()) {
      writer_invalidate(&t.writer);
      t.frame_due = true;
    }
    t.writer.in_cube = cube;
  }
}

// --- the Backend functions

Size backend_size(void* context) {
  const Terminal& t = *static_cast<Terminal*>(context);
  return Size{t.cols, t.rows};
}

void backend_flush(void* context, const std::vector<Cell>& cells, Size size) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (t.suspended) return;
  // The frame before was shown (not left due) at the same size: the writer's
  // record of the terminal is that frame, and rows equal to it are unchanged.
  t.changed_rows_known = !t.frame_due && t.frame.size() == cells.size() &&
                         size.rows == t.frame_size.rows && size.cols == t.frame_size.cols &&
                         size.cols > 0;
  if (t.frame.size() != cells.size() || size.cols <= 0) {
    t.frame.assign(cells.begin(), cells.end());
  } else {
    // Most frames change a few rows: only those are copied.
    const std::size_t row = static_cast<std::size_t>(size.cols);
    t.changed_rows.assign(static_cast<std::size_t>(size.rows), 0);
    for (std::size_t at = 0, r = 0; at < cells.size(); at += row, ++r) {
      if (std::memcmp(&t.frame[at], &cells[at], sizeof(Cell) * row) != 0) {
        std::memcpy(&t.frame[at], &cells[at], sizeof(Cell) * row);
        if (r < t.changed_rows.size()) t.changed_rows[r] = 1;
      }
    }
  }
  t.frame_size = size;
  t.frame_due = true;
}

void backend_set_cursor(void* context, Point at, bool visible, bool insert) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (t.frame_due && !t.suspended) {
    t.writer.maybe_changed = t.changed_rows_known ? &t.changed_rows : nullptr;
    render_frame(&t.writer, t.frame, t.frame_size, at, visible, insert, &t.out);
    t.writer.maybe_changed = nullptr;
    t.changed_rows_known = false;
  } else {
    render_cursor(&t.writer, at, visible, insert, &t.out);
  }
  t.frame_due = false;
  if (t.suspended) {
    t.out.clear();
    return;
  }
  send_output(t);
}

// The frame flushed last (or one an answer of the terminal made due again),
// with the cursor where it was placed.
void show_due_frame(Terminal& t) {
  if (t.frame_due && !t.suspended) {
    render_cells(&t.writer, t.frame, t.frame_size, &t.out);
    place_cursor(&t.writer, &t.out);
  }
  t.frame_due = false;
  send_output(t);
}

bool backend_poll_event(void* context, InputEvent* event, int timeout_ms) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (signals_in_hangup()) return false;  // the hangup handler must not wait for keys
  show_due_frame(t);
  check_signals(t);
  std::int64_t start = monotonic_ms();
  for (;;) {
    if (!t.queue.empty()) {
      *event = t.queue.front();
      t.queue.pop_front();
      return true;
    }
    std::int64_t now = monotonic_ms();
    std::int64_t wait = timeout_ms < 0 ? -1 : start + timeout_ms - now;
    if (wait < 0 && timeout_ms >= 0) wait = 0;
    std::int64_t release = decoder_deadline(t.decoder);
    if (release >= 0 && (wait < 0 || release - now < wait))
      wait = release > now ? release - now : 0;

    pollfd fds[2] = {{t.input_fd, POLLIN, 0}, {signals_wake_fd(), POLLIN, 0}};
    int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, static_cast<int>(wait));
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && (fds[1].revents & POLLIN)) signals_drain_wake();
    if (n > 0 && (fds[0].revents & POLLIN)) {
      char buffer[4096];
      ssize_t got = read(t.input_fd, buffer, sizeof buffer);
      if (got > 0) {
        decode(t, std::string_view(buffer, static_cast<std::size_t>(got)));
        if (t.frame_due) show_due_frame(t);
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        signals_note_hangup();  // the terminal went away
      }
    } else if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      signals_note_hangup();
    }
    if (release >= 0 && monotonic_ms() >= release) decode(t, {});
    check_signals(t);
    if (t.queue.empty() && timeout_ms >= 0 && monotonic_ms() - start >= timeout_ms) return false;
  }
}

// Asks once whether the terminal takes the system clipboard's sequence: one
// that does answers the query for the clipboard's text (xterm only with
// allowWindowOps, tmux only with set-clipboard on); any terminal answers the
// device-attributes query after it. kitty is not asked: it takes the
// sequence, and would ask its user whether to give away the clipboard.
void ask_clipboard(Terminal& t) {
  if (!t.info.xterm_keys) return;
  const TerminalKind kind =
      terminal_kind([](const char* name) -> const char* { return std::getenv(name); });
  if (kind == TerminalKind::Kitty) return;
  write_all(t.output_fd, "\x1b]52;c;?\x07\x1b[c");
  t.clipboard_asked = true;
}

bool backend_system_clipboard_refused(void* context) {
  const Terminal& t = *static_cast<Terminal*>(context);
  return t.clipboard_asked && t.decoder.attributes_answered && !t.decoder.clipboard_answered;
}

// Terminals outside the xterm family may print an unknown string.
void backend_set_system_clipboard(void* context, const std::string& utf8) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (t.suspended || !t.info.xterm_keys) return;
  t.out += clipboard_sequence(utf8);
  send_output(t);
}

void backend_beep(void* context) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (!t.suspended) write_all(t.output_fd, t.info.beep_sequence);
}

void backend_suspend(void* context) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (t.suspended) return;
  give_terminal(t);
  signals_ignore_interrupts(false);
  t.suspended = true;
}

void backend_resume(void* context) {
  Terminal& t = *static_cast<Terminal*>(context);
  if (!t.suspended && signals_active()) return;
  int rows = t.rows, cols = t.cols;
  take_terminal(t);
  read_size(t);
  if (rows != t.rows || cols != t.cols) queue_resize(t);
}

void backend_forget_screen(void* context) {
  writer_invalidate(&static_cast<Terminal*>(context)->writer);
}

std::int64_t backend_now_ms(void*) {
  return monotonic_ms();
}

}  // namespace

namespace {

// A terminal of fewer than 8 colours (a VT100, say), or one whose user set
// NO_COLOR, shows none.
bool backend_monochrome(void* context) {
  return static_cast<Terminal*>(context)->writer.color_mode == ColorMode::Monochrome;
}

}  // namespace

Backend terminal_backend(const TerminalOptions& options, std::string* error) {
  if (g_terminal) {
    if (error) *error = "The terminal is already in use.";
    return Backend{};
  }
  auto* t = new Terminal;
  t->input_fd = options.input_fd;
  t->output_fd = options.output_fd;
  if (t->input_fd < 0 || t->output_fd < 0) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
      if (t->input_fd < 0) t->input_fd = STDIN_FILENO;
      if (t->output_fd < 0) t->output_fd = STDOUT_FILENO;
    } else {
      int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) {
        if (error) *error = "No terminal to run in.";
        delete t;
        return Backend{};
      }
      t->own_fd = true;
      if (t->input_fd < 0) t->input_fd = fd;
      if (t->output_fd < 0) t->output_fd = fd;
    }
  }
  t->is_tty = isatty(t->input_fd) && tcgetattr(t->input_fd, &t->original) == 0;
  t->info = load_terminal_info(nullptr, t->output_fd);
  if (!t->info.cursor_addressing) {
    // Checked before the terminal is touched: nothing of a screen is written.
    if (error) {
      const char* term = std::getenv("TERM");
      *error = "The terminal \"" + std::string(term ? term : "") +
               "\" cannot place the cursor; VORNAK needs a full-screen terminal (see TERM).";
    }
    if (t->own_fd) close(t->input_fd);
    delete t;
    return Backend{};
  }
  t->writer.color_mode = color_mode_for(std::getenv("COLORTERM"), t->info.colors);
  if (colours_refused(std::getenv("NO_COLOR"), t->info.colors))
    t->writer.color_mode = ColorMode::Monochrome;
  t->writer.cursor_shapes = t->info.xterm_keys;
  t->writer.saves_cursor = t->info.saves_cursor;
  t->writer.scroll_region = t->info.scroll_region;
  t->writer.scroll_by_count = t->info.scroll_by_count;
  t->writer.erase_in_pen = t->info.erases_in_background;
  t->writer.erase_chars = t->info.erases_chars;
  t->writer.insert_chars = t->info.inserts_chars;
  t->writer.delete_chars = t->info.deletes_chars;
  t->locale = locale_bytes();
  t->line_drawing = line_drawing_from(t->info.line_drawing_chars, t->info.line_drawing_on,
                                      t->info.line_drawing_off);
  writer_set_cells(&t->writer, options.display_map, options.stand_in_map, t->locale,
                   t->line_drawing);
  decoder_set_display_map(&t->decoder, options.display_map, options.screen_code_for);
  decoder_set_terminal_keys(&t->decoder, t->info.keys);
  decoder_set_eight_bit_locale(&t->decoder, t->locale.utf8 ? nullptr : &t->locale.characters);
  build_sequences(*t);
  read_size(*t);

  signals_install();
  signals_set_terminal(t->input_fd, t->output_fd, t->is_tty ? &t->original : nullptr,
                       t->restore.data(), t->restore.size());
  take_terminal(*t);
  ask_clipboard(*t);
  g_terminal = t;

  Backend b;
  b.context = t;
  b.size = backend_size;
  b.flush = backend_flush;
  b.set_cursor = backend_set_cursor;
  b.poll_event = backend_poll_event;
  b.beep = backend_beep;
  b.suspend = backend_suspend;
  b.resume = backend_resume;
  b.forget_screen = backend_forget_screen;
  b.now_ms = backend_now_ms;
  b.monochrome = backend_monochrome;
  b.set_system_clipboard = backend_set_system_clipboard;
  b.system_clipboard_refused = backend_system_clipboard_refused;
  return b;
}

void terminal_close() {
  if (!g_terminal) return;
  terminal_restore();
  signals_ignore_interrupts(false);
  signals_set_terminal(-1, -1, nullptr, "", 0);
  if (g_terminal->own_fd) close(g_terminal->input_fd);
  delete g_terminal;
  g_terminal = nullptr;
}
