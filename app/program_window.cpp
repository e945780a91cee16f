#include "app/program_window.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/menu_bar.h"
#include "app/status_line.h"
#include "charset/code_swap.h"
#include "platform/kit/kit.h"
#include "app/file_messages.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"

namespace {

constexpr const char* kUnNamed = "Un-Named";
constexpr std::uint32_t kProgramWindowAttributes = MOVEABLE | SIZEABLE | SHADOW | VSCROLLBAR |
                                                   HSCROLLBAR | CONTROLBOX | MINMAXBOX |
                                                   MULTILINE | HASBORDER | HASTITLEBAR;

int g_cascade = 0;
Window g_current = nullptr;

std::string* file_name_of(Window window) {
  return static_cast<std::string*>(window_extension(window));
}

// Windows keep absolute paths, so the same file named two ways is one file.
std::string absolute_path(const std::string& name) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.lexically_normal().string();
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directory_part(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool name_has_dot(const std::string& path) { return base_name(path).find('.') != std::string::npos; }

// Unix names keep their case: only the file name is upper-cased, never the
// directories.
std::string upper_case_file_name(const std::string& path) {
  std::string name = base_name(path);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return directory_part(path) + name;
}

bool same_file_name(const std::string& a, const std::string& b) {
  if (directory_part(a) != directory_part(b)) return false;
  std::string x = base_name(a), y = base_name(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(x[i])) != std::toupper(static_cast<unsigned char>(y[i])))
      return false;
  }
  return true;
}

std::string program_name(const std::string& path) {
  std::string name = std::string(program_name_of(path));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

void read_program_into(Window window, const std::string& path) {
  std::vector<std::uint8_t> work(PROGRAM_BUFFER_SIZE, 0);
  std::vector<std::uint8_t> text(PROGRAM_BUFFER_SIZE, 0);
  std::size_t length = 0;
  int code = read_program_file(path, work.data(), text.data(), &length);
  if (code != READ_OK) {
    error_message(read_error_text(code));
    return;
  }
  std::fill(work.begin(), work.end(), 0);
  std::size_t n = 0;
  while (n < PROGRAM_BUFFER_SIZE - 1 && text[n] != 0) {
    work[n] = swap_code(text[n]);
    ++n;
  }
  send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(work.data()));
}

void read_text_into(Window window, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return;
  std::string text;
  bool cut = false;
  char piece[150];
  while (std::fgets(piece, 150, file)) {
    std::size_t n = std::strlen(piece);
    // A CR LF pair split between two pieces is one line end as well.
    if (n >= 1 && piece[0] == '\n' && !text.empty() && text.back() == '\r') text.pop_back();
    if (n >= 2 && piece[n - 2] == '\r' && piece[n - 1] == '\n') {
      piece[n - 2] = '\n';
      piece[--n] = '\0';
    }
    text.append(piece, n);
    if (text.size() > EDIT_MAX_TEXT) {
      text.resize(EDIT_MAX_TEXT);
      cut = true;
      break;
    }
  }
  std::fclose(file);
  if (text.empty()) text = "\n";
  send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
  // The window holds only the first part of the file: saving it would lose
  // the rest, so the user is told.
  if (cut) error_message(read_error_text(READ_TOO_BIG));
}

// The naming steps after a save dialog. False when abandoned, or when the
// window closed while the dialog ran (its name would have nowhere to go).
bool name_window(Window window, std::string path) {
  if (!window_exists(window)) return false;
  if (!name_has_dot(path)) path += ".85P";
  path = upper_case_file_name(absolute_path(path));
  if (is_program_file_name(path)) {
    while (is_reserved_name(program_name(path).c_str())) {
      error_message("Reserved File Name");
      if (!save_as_dialog("", &path) || !window_exists(window)) return false;
      if (!name_has_dot(path)) path += ".85P";
      path = upper_case_file_name(path);
    }
  }
  std::string* file_name = file_name_of(window);
  if (!file_name) {
    file_name = new std::string;
    set_window_extension(window, file_name);
  }
  *file_name = path;
  set_window_title(window, base_name(path).c_str());
  send_message(window, MSG_REDRAW_FRAME);
  return true;
}

// Saved: the title loses its changed mark.
void mark_saved(Window window) {
  set_text_changed(window, false);
  send_message(window, MSG_REDRAW_FRAME);
}

void close_notice(Window notice) {
  if (notice && window_exists(notice)) send_message(notice, MSG_CLOSE);
}

void write_program(Window window) {
  std::string text = window_text(window);
  std::vector<std::uint8_t> buffer(PROGRAM_BUFFER_SIZE, 0);
  std::size_t length = std::min(text.size(), MAX_PROGRAM_TEXT);
  for (std::size_t i = 0; i < length; ++i) buffer[i] = swap_code(static_cast<std::uint8_t>(text[i]));
  Window notice = momentary_message("Saving the file");
  for (;;) {
    std::string name = upper_case_file_name(*file_name_of(window));
    int code = write_program_file(buffer.data(), name, length);
    close_notice(notice);
    if (code == WRITE_OK) {
      mark_saved(window);
      return;
    }
    error_message(write_error_text(code > 7 ? 8 : code));
    std::string path;
    if (!save_as_dialog("", &path)) return;
    if (!name_window(window, path)) return;
    notice = momentary_message("Saving the file");
  }
}

void write_text(Window window) {
  Window notice = momentary_message("Saving the file");
  const std::string text = window_text(window);
  const int code = replace_file_contents(
      *file_name_of(window),
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  close_notice(notice);
  if (code == WRITE_OK) {
    mark_saved(window);
  } else {
    error_message(write_error_text(code));
  }
}

void save(Window window, bool ask) {
  if (!is_program_window(window)) return;
  std::string* file_name = file_name_of(window);
  if (!file_name || ask) {
    std::string path;
    if (!save_as_dialog("", &path)) return;
    if (!name_window(window, path)) return;
    file_name = file_name_of(window);
  }
  if (!file_name) return;
  if (is_program_file_name(*file_name)) {
    write_program(window);
  } else {
    write_text(window);
  }
}

void close_steps(Window window) {
  if (text_changed(window)) {
    send_message(window, MSG_SETFOCUS, 1);
    std::string question = std::string(window_title(window)) + "\nText changed. Save it?";
    if (yes_no_box(question.c_str())) {
      send_message(application_window(), MSG_COMMAND, ID_SAVE, 0);
    }
  }
  g_cascade = 0;
  delete file_name_of(window);
  set_window_extension(window, nullptr);
}

}  // namespace

bool is_program_file_name(const std::string& name) {
  std::size_t n = name.size();
  return n >= 3 && name[n - 3] == '8' && name[n - 2] == '5' && (name[n - 1] == 'P' || name[n - 1] == 'p');
}

Window current_program_window() {
  return g_current && window_exists(g_current) ? g_current : nullptr;
}
void clear_current_program_window() { g_current = nullptr; }

std::string program_file_name(Window window) {
  std::string* name = window_exists(window) ? file_name_of(window) : nullptr;
  return name ? *name : std::string();
}

int cascade_position() { return g_cascade; }
void reset_cascade_position() { g_cascade = 0; }

void new_program_window(Window application) { open_named_file(application, kUnNamed); }

void open_program_dialog(Window application) {
  std::string path;
  if (!open_file_dialog("*.85P", &path)) return;
  if (!name_has_dot(path)) path += ".85P";
  path = absolute_path(path);
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    if (is_program_window(child) && file_name_of(child) && same_file_name(*file_name_of(child), path)) {
      send_message(child, MSG_SETFOCUS, 1);
      send_message(child, MSG_RESTORE_SIZE);
      return;
    }
  }
  open_named_file(application, path);
}

Window open_named_file(Window parent, const std::string& given_name) {
  const bool un_named = given_name == kUnNamed;
  const std::string name = un_named ? given_name : absolute_path(given_name);
  std::string title = kUnNamed;
  if (!un_named) {
    struct stat info{};
    if (::stat(name.c_str(), &info) != 0) {
      error_message(("No such file as\n" + name).c_str());
      return nullptr;
    }
    title = base_name(name);
  }
  show_busy();
  g_cascade += 2;
  if (g_cascade == 20) g_cascade = 2;
  Window window = create_window(EDITBOX, title.c_str(), 2 * (g_cascade - 1), g_cascade, 10, 40,
                                nullptr, parent, program_window_proc, kProgramWindowAttributes);
  if (window && !un_named) {
    set_window_extension(window, new std::string(name));
    if (is_program_file_name(name)) {
      read_program_into(window, name);
    } else {
      read_text_into(window, name);
    }
    set_text_changed(window, false);
  }
  hide_busy();
  if (window && window_exists(window)) send_message(window, MSG_SETFOCUS, 1);
  return window;
}

void release_program_windows() {
  Window application = application_window();
  if (!application) return;
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    if (!is_program_window(child)) continue;
    delete file_name_of(child);
    set_window_extension(child, nullptr);
  }
  g_current = nullptr;
}

void save_program_window(Window window) { save(window, false); }
void save_program_window_as(Window window) { save(window, true); }

void delete_program_file(Window window) {
  if (!is_program_window(window)) return;
  std::string* name = file_name_of(window);
  if (!name || *name == kUnNamed) return;
  std::string question = "Delete " + base_name(*name) + "?";
  if (!yes_no_box(question.c_str())) return;
  // A file that could not be deleted keeps its window, and the user is told.
  if (std::remove(name->c_str()) != 0) {
    error_message(write_error_text(write_result_for_errno(errno)));
    return;
  }
  send_message(window, MSG_CLOSE);
}

namespace {

int program_window_messages(Window window, int message, Param p1, Param p2);

}  // namespace

// The title marks a changed text ("* LOOP.85P"): whatever message changed the
// flag, the frame is drawn again.
int program_window_proc(Window window, int message, Param p1, Param p2) {
  g_current = window;
  const bool changed = text_changed(window);
  const int result = program_window_messages(window, message, p1, p2);
  if (window_exists(window) && text_changed(window) != changed) {
    send_message(window, MSG_REDRAW_FRAME);
  }
  return result;
}

namespace {

int program_window_messages(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_COMMAND:
      switch (p1) {
        case ID_CUT:
          copy_marked_to_clipboard(window);
          send_message(window, MSG_COMMAND, ID_DELETETEXT, 0);
          send_message(window, MSG_PAINT);
          return true;
        case ID_COPY:
          copy_marked_to_clipboard(window);
          clear_mark(window);
          send_message(window, MSG_PAINT);
          return true;
        case ID_PASTE: {
          const std::string& text = clipboard();
          insert_text(window, text.data(), static_cast<int>(text.size()));
          send_message(window, MSG_PAINT);
          return true;
        }
        case ID_CLEAR:
        case ID_DELETETEXT: {
          int result = default_window_proc(window, message, p1, p2);
          send_message(window, MSG_PAINT);
          return result;
        }
        case ID_SEARCH:
          search_text(window);
          return true;
        case ID_REPLACE:
          replace_text(window);
          return true;
        case ID_SEARCHNEXT:
          search_next(window);
          return true;
        case ID_HELP:
          show_help(window, "workspace");
          return true;
        default:
          break;
      }
      break;
    case MSG_CLOSE: {
      close_steps(window);
      int result = default_window_proc(window, message, p1, p2);
      g_current = nullptr;
      // The window that takes the focus shows its own line, column and mode;
      // with no program window in front the bar keeps none.
      if (!is_program_window(in_focus())) clear_status_text();
      return result;
    }
    case MSG_SETFOCUS: {
      if (p1) set_edit_insert_mode(window, insert_mode_from_menu());
      int result = default_window_proc(window, message, p1, p2);
      if (p1) {
        show_line_and_column(window);
      } else {
        clear_status_text();
      }
      return result;
    }
    case MSG_CARET_MOVED: {
      int result = default_window_proc(window, message, p1, p2);
      show_line_and_column(window);
      return result;
    }
    default:
      break;
  }
  return default_window_proc(window, message, p1, p2);
}

}  // namespace
