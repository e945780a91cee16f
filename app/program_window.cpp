#include "app/program_window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "app/configuration.h"
#include "app/file_questions.h"
#include "app/menu_bar.h"
#include "app/program_check_window.h"
#include "app/status_line.h"
#include "app/window_commands.h"
#include "charset/code_swap.h"
#include "commands/commands.h"
#include "link_ui/send_command.h"
#include "platform/digit_groups.h"
#include "platform/file_error_text.h"
#include "platform/io/file_hold.h"
#include "platform/io/file_identity.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "platform/path_parts.h"
#include "text_conversion/file_group.h"
#include "text_conversion/file_messages.h"
#include "text_conversion/screen_messages.h"
#include "text_conversion/text_file.h"
#include "ti85file/damaged_program.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"
#include "ti85file/token_program_file.h"
#include "ti85file/variable_file.h"

namespace {

constexpr std::uint32_t kProgramWindowAttributes = MOVEABLE | SIZEABLE | SHADOW | VSCROLLBAR |
                                                   HSCROLLBAR | CONTROLBOX | MINMAXBOX |
                                                   MULTILINE | HASBORDER | HASTITLEBAR;

int g_cascade = 0;
Window g_current = nullptr;

// A new window at its cascade place, 10 rows by 40 columns, made to fit the
// desktop: smaller where the place leaves too little room, and moved towards
// the desktop's corner only where even the smallest would not fit there.
Rect fitted_window_place(int left, int top) {
  constexpr int kHeight = 10, kWidth = 40, kMinHeight = 5, kMinWidth = 20;
  const Rect desk = desktop_rect();
  auto fit = [](int start, int wanted, int smallest, int first, int last) {
    const int size = std::min(wanted, last - first + 1);
    const int kept = std::min(size, smallest);
    start = std::max(start, first);
    const int left_over = last - start + 1;
    if (left_over >= kept) return std::make_pair(start, std::min(size, left_over));
    return std::make_pair(last - kept + 1, kept);
  };
  const auto [col, width] = fit(left, kWidth, kMinWidth, desk.left, desk.right);
  const auto [row, height] = fit(top, kHeight, kMinHeight, desk.top, desk.bottom);
  return Rect{col, row, col + width - 1, row + height - 1};
}

// A program window's file (its extension data).
//
// Other programs and other editors may change the file while the window is
// open. The window keeps what the path held when it read the file (or last
// wrote it): its device, inode, size and modification time, and the link
// it was reached through. A save writes only to that file as it was (or,
// where there was none, makes the file only if there still is none), and
// asks before anything else. While the window is open the file carries the
// mark of platform/file_hold.h, which a second editor that opens it shows,
// with the choice to open it anyway or read-only.
struct ProgramFile {
  std::string path;  // absolute, exactly as the user named it
  // Why the window does not hold all of the file at path ("" when it does):
  // saving over the file would lose the rest, so that is refused.
  std::string not_whole;
  bool not_text = false;  // it did not look like text: saving over it asks first
  FileEntry on_disk;      // what the path held when read or last written
  bool read_only = false;             // opened read-only: Save never writes over the file
  FileHold hold;                      // the mark other editors see
  LineEnds line_ends = LineEnds::LF;  // as the file had them; a save keeps them
  // A program opened from a file of several variables: the file at path is
  // not this window's (there may be none), so saving asks before replacing
  // one, as for any other name.
  bool unwritten = false;
  std::string group = {};  // that file
  // The program name the file held when it was read or last written, which
  // a Save over it keeps (a file reached through a link, or copied, holds
  // the name of the program, not of the link); "" where it held none.
  std::string program_name = {};
};

ProgramFile* file_of(Window window) {
  return static_cast<ProgramFile*>(window_extension(window));
}

// Windows keep absolute paths, so the same file named two ways is one file.
std::string absolute_path(const std::string& name) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.lexically_normal().string();
}

// A name as the user gave it, for messages.
std::string shown_name(const std::string& name) {
  return name.rfind("./", 0) == 0 && name.size() > 2 ? name.substr(2) : name;
}

// Why a file opens no window; empty for a missing file that is to be made.
// A file that is missing is named as given (where it was looked for); one
// that is there by its name alone, which fits in a box.
std::string refusal(const std::string& given, const std::string& path, OpenFault fault, int code,
                    bool create_missing) {
  if (create_missing && fault == OpenFault::MISSING) return {};
  const std::string name = fault == OpenFault::MISSING ? shown_name(given) : file_name_of(path);
  return open_fault_text(name, fault, code);
}

bool name_has_dot(const std::string& path) { return file_name_of(path).find('.') != std::string::npos; }

// What a window gets from its file, or why it gets nothing.
struct Loaded {
  std::string text;     // screen codes
  std::string refused;  // the message when no window is to open
  std::string warning;  // shown once the window is open
  std::string not_whole;
  bool not_text = false;
  FileIdentity identity;  // the file read, as it was opened
  LineEnds line_ends = LineEnds::LF;
  std::string note;  // for the status line once the window is open
  bool is_group = false;  // the file holds several variables: group has them
  FileGroup group;
  std::string program_name;  // as the file holds it
  // A damaged program file: what of it can be read ("" for nothing); text
  // holds it.
  std::string readable;
};

// A program's text in screen codes, up to its first zero byte.
std::string screen_text_of(const std::uint8_t* text, std::size_t length) {
  std::string screen;
  screen.reserve(length);
  for (std::size_t n = 0; n < length && n < PROGRAM_BUFFER_SIZE - 1 && text[n] != 0; ++n) {
    screen += static_cast<char>(swap_code(text[n]));
  }
  return screen;
}

// A variable's name in screen codes for a box: on one line.
std::string screen_name(std::string_view name) {
  std::string shown;
  for (char c : name) {
    const std::uint8_t code = swap_code(static_cast<std::uint8_t>(c));
    shown +=
        code == 0 || code == '\n' || code == '\t' || code == '\r' ? '?' : static_cast<char>(code);
  }
  return shown;
}

// A program file the reader refused as damaged: what is wrong goes into the
// refusal, and what can still be read is kept to be offered.
void take_damaged(std::span<const std::uint8_t> image, Loaded* loaded) {
  std::vector<std::uint8_t> text(PROGRAM_BUFFER_SIZE, 0);
  const DamagedProgram damaged = read_damaged_program(image, text.data());
  if (!damaged.damage.empty()) loaded->refused += "\n(" + damaged.damage + ")";
  if (!damaged.readable) return;
  loaded->text = screen_text_of(text.data(), damaged.length);
  loaded->program_name = damaged.name;
  const std::string name = damaged.name.empty() ? "" : " " + screen_name(damaged.name);
  loaded->readable =
      damaged.there == damaged.declared
          ? "Its program" + name + " can be read, all " + with_commas(damaged.there) + " bytes."
          : "Of its program" + name + ", " + with_commas(damaged.there) + " of " +
                with_commas(damaged.declared) + " bytes can be read.";
}

Loaded load_program(const std::string& name, const std::string& path, bool create_missing) {
  Loaded loaded;
  std::string bytes;
  OpenFault fault = OpenFault::NONE;
  int code = read_program_bytes(path, &bytes, &fault, &loaded.identity);
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
  // Saving a window over a file of several variables would keep only its
  // program: such a file opens as new windows instead.
  const int layout = code == READ_OK ? read_file_group(image, &loaded.group) : code;
  if (layout == READ_OK && opens_as_group(loaded.group, path)) {
    loaded.is_group = true;
    return loaded;
  }
  std::vector<std::uint8_t> text(PROGRAM_BUFFER_SIZE, 0);
  std::size_t length = 0;
  if (code == READ_OK) code = read_program_image(image, text.data(), &length);
  if (code != READ_OK) {
    loaded.refused = refusal(name, path, fault, code, create_missing);
    if (code == READ_BAD_CHECKSUM || code == READ_BAD_FORMAT) take_damaged(image, &loaded);
    return loaded;
  }
  loaded.text = screen_text_of(text.data(), length);
  // The reader took the first entry as the program: the group's first one.
  if (!loaded.group.programs.empty()) loaded.program_name = loaded.group.programs.front().name;
  // Entries after the first program that are no variables: not in the window.
  if (layout == READ_BAD_FORMAT && loaded.group.variables() > 0) {
    loaded.not_whole = "after its program it holds bytes that are no variable";
    loaded.warning = file_name_of(path) + " holds more than its program:\n" + loaded.not_whole +
                     ".\nSave will not write over the file; use Save As.";
  }
  return loaded;
}

Loaded load_text(const std::string& name, const std::string& path, bool create_missing) {
  Loaded loaded;
  TextFile file = read_text_file(path, EDIT_MAX_TEXT);
  if (file.fault != OpenFault::NONE) {
    loaded.refused = refusal(name, path, file.fault, READ_CANNOT_OPEN, create_missing);
    return loaded;
  }
  loaded.text = std::move(file.text);
  loaded.identity = file.identity;
  const std::string title = file_name_of(path);
  loaded.line_ends = file.line_ends;
  if (file.mixed_line_ends) {
    loaded.note =
        title + " has mixed line ends: saved as " + line_ends_name(file.line_ends) + " throughout";
  }
  std::vector<std::string> missing;
  if (file.cut) {
    missing.push_back("it has " + with_commas(file.file_size) + " bytes, this window only its first " +
                      with_commas(EDIT_MAX_TEXT) + " characters");
  }
  if (file.nul_bytes > 0) {
    missing.push_back("its " + with_commas(file.nul_bytes) + " NUL byte" +
                      (file.nul_bytes == 1 ? " is" : "s are") + " not in this window");
  }
  for (const std::string& reason : missing) {
    loaded.not_whole += (loaded.not_whole.empty() ? "" : ";\n") + reason;
  }
  if (!loaded.not_whole.empty()) {
    loaded.warning = title + (file.cut ? " is longer than a window holds" : " is not a text file") +
                     ":\n" + loaded.not_whole +
                     ".\nSave will not write over the file; use Save As.";
  } else if (file.binary) {
    loaded.not_text = true;
    loaded.warning = title + " does not look like a text file.\nSave asks before it writes over it.";
  }
  return loaded;
}

Loaded load_file(const std::string& given_name, const std::string& path, bool create_missing) {
  return is_program_file_name(path) || is_group_file_name(path)
             ? load_program(given_name, path, create_missing)
             : load_text(given_name, path, create_missing);
}

// Every code of a program is a calculator character, one column wide: its
// 0x09 is the block cursor D8, not a tab. A text file keeps its tab stops.
void show_codes_for(Window window, const std::string& path) {
  set_edit_tab_stops(window, !path.empty() && !is_program_file_name(path));
}

// The window shows its file as read, unchanged; on_disk is what the path
// held when it was read, hold the mark other editors see.
void take_loaded(Window window, const std::string& path, const Loaded& loaded, FileEntry on_disk,
                 bool read_only, FileHold hold) {
  ProgramFile* file = file_of(window);
  if (!file) {
    file = new ProgramFile;
    set_window_extension(window, file);
  }
  *file = ProgramFile{path,      loaded.not_whole, loaded.not_text, std::move(on_disk),
                      read_only, std::move(hold),  loaded.line_ends};
  file->program_name = loaded.program_name;
  show_codes_for(window, path);
  send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(loaded.text.c_str()));
  set_text_changed(window, false);
}

// The program window among parent's children that holds the file at path
// (a program of a file of several variables holds none yet).
Window holder_among(Window parent, const std::string& path) {
  for (Window child = first_child(parent); child; child = next_sibling(child)) {
    const ProgramFile* file = is_program_window(child) ? file_of(child) : nullptr;
    if (file && !file->unwritten && file->path == path) return child;
  }
  return nullptr;
}

// A window that shows a program of the file of several variables at path.
Window group_window_among(Window parent, const std::string& path) {
  for (Window child = first_child(parent); child; child = next_sibling(child)) {
    const ProgramFile* file = is_program_window(child) ? file_of(child) : nullptr;
    if (file && file->group == path) return child;
  }
  return nullptr;
}

// Saved: the title loses its changed mark.
void mark_saved(Window window) {
  set_text_changed(window, false);
  send_message(window, MSG_REDRAW_FRAME);
}

void close_notice(Window notice) {
  if (notice && window_exists(notice)) send_message(notice, MSG_CLOSE);
}

// The window's text into the file: a program file's as TI-85 codes under
// program_name, any other's as it is, with the line ends its file had. -1
// when a program would hold too much (the user is told).
int write_window(Window window, const std::string& path, const std::string& program_name,
                 const ReplaceCheck& check) {
  const bool program = is_program_file_name(path);
  const std::string text = program
                               ? window_text(window)
                               : text_file_bytes(window_text(window), program_line_ends(window));
  if (program && text.size() > MAX_PROGRAM_TEXT) {
    error_message(file_error_text(file_name_of(path), read_error_text(READ_TOO_BIG)).c_str());
    return -1;
  }
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (program) swap_codes(bytes.data(), bytes.size());
  // Options, Save As Tokens: the token form where the text has one, never
  // half of one; otherwise the text form, and the user is told why.
  ProgramTokens tokens;
  std::string text_form_reason;
  const bool tokens_wanted = program && editor_flag(EDITOR_FLAG_SAVE_AS_TOKENS);
  if (tokens_wanted) {
    tokens = program_tokens(bytes, program_name);
    if (tokens.form.fault != ProgramMessage::NONE) {
      text_form_reason = token_fault_screen_text(tokens.form, bytes);
    }
  }
  Window notice = momentary_message("Saving the file");
  const int code =
      tokens_wanted && text_form_reason.empty()
          ? write_named_token_program_file(tokens.tokens, path, program_name, check)
      : program ? write_named_program_file(bytes.data(), path, program_name, bytes.size(), check)
                : replace_file_contents(path, bytes, check);
  close_notice(notice);
  if (code == WRITE_OK && !text_form_reason.empty()) {
    const std::string told = file_name_of(path) + " is saved in text form:\n" + text_form_reason;
    message_box("Save As Tokens", wrap_box_text(told).c_str());
  }
  return code;
}

// Why a window cannot be saved under path, or nullptr: only a program file's
// name has rules, those of a program name.
const char* save_name_problem(const std::string& path) {
  return is_program_file_name(path) ? program_name_problem(path) : nullptr;
}

// The program name a save to path stores: the one the window's file held,
// for a Save over that file; else the name the path gives.
std::string program_name_to_store(const ProgramFile* file, const std::string& path) {
  if (file && path == file->path && !file->program_name.empty()) return file->program_name;
  return program_name_for(path);
}

// The save dialog until it gives a name that can be written: ".85P" added to
// a name without an extension, and for a program file a name part that makes
// a program name. False when cancelled, or when the window closed while the
// dialog ran (its name would have nowhere to go). The dialog starts in the
// window's directory with its name in the name field (empty for a new
// window), or with `refused`: after a name that did not work the user mends
// it rather than typing it again.
bool ask_save_name(Window window, std::string* path, std::string refused = {}) {
  if (refused.empty() && file_of(window)) refused = file_of(window)->path;
  for (;;) {
    std::string typed;
    if (!save_as_dialog(refused.c_str(), &typed) || !window_exists(window)) return false;
    if (!name_has_dot(typed)) typed += ".85P";
    *path = absolute_path(typed);
    const char* problem = save_name_problem(*path);
    if (!problem) return true;
    error_message(problem);
    refused = typed;
  }
}

// The window takes the name it was saved under, and the file as written;
// only a save that worked renames a window.
void adopt_name(Window window, const std::string& path, const std::string& program_name,
                const FileIdentity& written) {
  ProgramFile* file = file_of(window);
  if (!file) {
    file = new ProgramFile;
    set_window_extension(window, file);
  }
  const bool renamed = file->path != path;
  file->path = path;
  show_codes_for(window, path);
  file->not_whole.clear();
  file->not_text = false;
  file->read_only = false;
  file->unwritten = false;
  file->group.clear();
  file->program_name = program_name;
  file->on_disk = entry_at(path);  // the link it is reached through
  file->on_disk.file = written;
  renew_hold(&file->hold, path, written);
  if (renamed) {
    set_window_title(window, file_name_of(path).c_str());
    send_message(window, MSG_REDRAW_FRAME);
  }
}

// True when the window's text was written.
bool save(Window window, bool ask) {
  if (!is_program_window(window)) return false;
  std::string path;
  // A name from the save dialog is the program's new name: only a Save
  // that asked for none keeps the name the file held.
  bool named_now = false;
  const auto ask_name = [&](const std::string& refused = {}) {
    named_now = true;
    return ask_save_name(window, &path, refused);
  };
  if (!file_of(window) || ask) {
    if (!ask_name()) return false;
  } else {
    path = file_of(window)->path;
  }
  bool confirmed = false;
  bool replace_confirmed = false;
  bool overwrite_confirmed = false;  // over the file the window read, whatever it now is
  for (;;) {
    if (!window_exists(window)) return false;
    ProgramFile* file = file_of(window);
    const bool own_path = file && path == file->path;
    const bool over_own_file = own_path && !file->unwritten;
    if (over_own_file && file->read_only) {
      const std::string question = file_name_of(path) +
                                   " was opened read-only.\n"
                                   "Save it under another name?";
      if (!yes_no_box(question.c_str()) || !ask_name()) return false;
      replace_confirmed = overwrite_confirmed = false;
      continue;
    }
    if (own_path && !file->not_whole.empty()) {
      const std::string question = file_name_of(path) + " was not read whole:\n" + file->not_whole +
                                   ".\nSaving over it would lose the rest.\n"
                                   "Save it under another name?";
      if (!yes_no_box(question.c_str()) || !ask_name()) return false;
      replace_confirmed = overwrite_confirmed = false;
      continue;
    }
    if (over_own_file && file->not_text && !confirmed) {
      const std::string question = file_name_of(path) +
                                   " does not look like a text file: saving over it\n"
                                   "writes only what this window shows, with " +
                                   line_ends_name(file->line_ends) + " line ends.\nSave over it?";
      if (!yes_no_box(question.c_str())) return false;
      confirmed = true;
    }
    // Another file that is already there is replaced only when the user
    // says so; one that another window holds is not taken from it (two
    // windows on one file would each save over the other).
    if (!over_own_file && !replace_confirmed) {
      if (program_window_of(path)) {
        error_message((file_name_of(path) +
                       " is open in another window:\n"
                       "close that window first, or save under another name.")
                          .c_str());
        if (!ask_name()) return false;
        continue;
      }
      const ReplaceAnswer answer = ask_replace_file(path, false);
      if (answer == REPLACE_CANCEL) return false;
      if (answer == REPLACE_OTHER_NAME) {
        if (!ask_name()) return false;
        continue;
      }
      replace_confirmed = true;
    }
    // A program name that the calculator cannot take is refused before
    // anything is written, whichever way the window got its name.
    const bool program = is_program_file_name(path);
    const std::string program_name =
        !program ? std::string() : named_now ? program_name_for(path) : program_name_to_store(file, path);
    const char* problem = program ? problem_with_program_name(program_name) : nullptr;
    FileIdentity written;
    ReplaceCheck check;
    check.written = &written;
    if (over_own_file) {
      check.read = &file->on_disk;
      check.overwrite = overwrite_confirmed;
    }
    const int code = problem ? -1 : write_window(window, path, program_name, check);
    if (code == WRITE_OK && window_exists(window)) {
      adopt_name(window, path, program_name, written);
      mark_saved(window);
      return true;
    }
    if (code == WRITE_CHANGED_ON_DISK && over_own_file && window_exists(window)) {
      switch (ask_changed_on_disk(path, file_of(window)->on_disk, entry_at(path))) {
        case ChangedAnswer::OVERWRITE:
          overwrite_confirmed = true;
          continue;
        case ChangedAnswer::SAVE_AS:
          if (!ask_name()) return false;
          replace_confirmed = overwrite_confirmed = false;
          continue;
        case ChangedAnswer::CANCEL:
          return false;
      }
    }
    if (problem) error_message(problem);
    if (code > 0) error_message(write_fault_text(path, code).c_str());
    if (!ask_name(path)) return false;
    replace_confirmed = overwrite_confirmed = false;
  }
}

// The question of the close steps: false when the window is to stay (the
// user cancelled, or chose to save and the save did not happen).
bool may_close(Window window) {
  if (!text_changed(window)) return true;
  send_message(window, MSG_SETFOCUS, 1);
  const std::string question =
      std::string(window_title(window)) + "\nText changed. Save it?\n(Esc: cancel)";
  const int answer = yes_no_cancel_box(question.c_str());
  if (!window_exists(window) || answer == ANSWER_CANCEL) return false;
  return answer == ANSWER_NO || save(window, false);
}

// The close steps, false when the window is to stay. A window whose parent
// is closing goes whatever the answer; one that agreed to close already is
// not asked again.
bool close_steps(Window window, int why) {
  if (why != CLOSE_ASKED && !may_close(window) && why == CLOSE_BY_USER) return false;
  if (!window_exists(window)) return false;
  g_cascade = 0;
  close_program_check(window);
  delete file_of(window);
  set_window_extension(window, nullptr);
  return true;
}

int program_window_proc(Window window, int message, Param p1, Param p2);

// A new, empty program window at the next cascade place: it holds a program
// until it is saved as a text file.
Window make_program_window(Window parent, const std::string& title) {
  g_cascade += 2;
  if (g_cascade == 20) g_cascade = 2;
  const Rect place = fitted_window_place(2 * (g_cascade - 1), g_cascade);
  const bool maximised = new_windows_open_maximised();
  Window window = create_window(EDITBOX, title.c_str(), Point{place.left, place.top},
                                rect_size(place), nullptr, parent, program_window_proc,
                                kProgramWindowAttributes);
  if (!window) return nullptr;
  show_codes_for(window, "");
  if (maximised) maximise_quietly(window);
  return window;
}

// Each program of a file of several variables in a window of its own, named
// as Receive would write it beside the file, but not written; then one
// message says what else the file holds and that it stays as it is.
Window open_group(Window parent, const std::string& path, const FileGroup& group) {
  const std::string title = file_name_of(path);
  Window front = nullptr;
  std::string unreadable;
  for (const GroupProgram& program : group.programs) {
    if (program.code != READ_OK) {
      unreadable += (unreadable.empty() ? "" : ", ") + screen_name(program.name) + " (" +
                    read_error_text(program.code) + ")";
      continue;
    }
    const std::string file_name = variable_file_name(PROGRAM_TYPE, program.name);
    const std::string program_path = path_joined(directory_of(path), file_name);
    Window window = make_program_window(parent, file_name);
    if (!window) continue;
    Loaded loaded;
    loaded.text = screen_text_of(program.text.data(), program.text.size());
    loaded.program_name = program.name;
    if (program_path == path) {
      loaded.not_whole = "it holds " + std::to_string(group.variables()) +
                         " variables, this window only its program " + screen_name(program.name);
    }
    take_loaded(window, program_path, loaded, FileEntry{}, false, FileHold{});
    file_of(window)->unwritten = true;
    file_of(window)->group = path;
    if (window_exists(window)) send_message(window, MSG_SETFOCUS, 1);
    front = window;
  }
  const std::size_t count = group.variables();
  std::string message =
      title + " holds " + std::to_string(count) + (count == 1 ? " variable." : " variables.");
  if (front) {
    message +=
        "\nEach program opens in a window of its own, a new file:\nSave writes it as NAME.85P "
        "beside " +
        title + ".";
  }
  if (group.programs.empty()) {
    message += count == 1 ? " It is no program." : " None of them is a program.";
  }
  const std::string others = other_variables_text(group, screen_name);
  if (!others.empty()) message += "\nNot opened: " + others + ".";
  if (!unreadable.empty()) message += "\nCannot be read: " + unreadable + ".";
  message += "\n" + title + " itself is not changed.";
  message_box(title.c_str(), wrap_box_text(message).c_str());
  return front;
}

// A new window (Un-Named) holding text, changed: closing it asks first.
Window open_as_new_window(Window parent, const std::string& text) {
  Window window = make_program_window(parent, UN_NAMED);
  if (!window) return nullptr;
  send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(text.c_str()));
  set_text_changed(window, true);
  if (window_exists(window)) send_message(window, MSG_SETFOCUS, 1);
  return window;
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
  ProgramFile* file = window_exists(window) ? file_of(window) : nullptr;
  return file ? file->path : std::string();
}

std::string window_program_name(Window window) {
  ProgramFile* file = window_exists(window) ? file_of(window) : nullptr;
  return file ? program_name_to_store(file, file->path) : std::string();
}

LineEnds program_line_ends(Window window) {
  ProgramFile* file = window_exists(window) ? file_of(window) : nullptr;
  return file ? file->line_ends : LineEnds::LF;
}

void reset_cascade_position() { g_cascade = 0; }

void new_program_window(Window application) { open_named_file(application, UN_NAMED); }

void open_program_dialog(Window application) {
  std::string path;
  if (!open_file_dialog("*.85P", &path)) return;
  if (!name_has_dot(path)) path += ".85P";
  open_named_file(application, path);
}

Window open_named_file(Window parent, const std::string& given_name, bool create_missing) {
  const bool un_named = given_name == UN_NAMED;
  const std::string path = un_named ? given_name : absolute_path(given_name);
  Loaded loaded;
  FileEntry on_disk;
  FileHold hold;
  bool read_only = false;
  if (!un_named) {
    // A file that is open already is brought to the front, however its name
    // was spelt: two windows on one file would each save over the other.
    // Names are compared exactly: loop.85P and LOOP.85P are two files.
    Window holder = holder_among(parent, path);
    if (!holder) holder = group_window_among(parent, path);
    if (holder) {
      // An icon comes back to its place; a maximised window stays so.
      send_message(holder, MSG_SETFOCUS, 1);
      if (!window_maximized(holder)) send_message(holder, MSG_RESTORE_SIZE);
      return holder;
    }
    show_busy();
    loaded = load_file(given_name, path, create_missing);
    hide_busy();
    // A file that cannot be read opens no window; of a damaged one what can
    // still be read, where the user wants it.
    if (!loaded.refused.empty() && loaded.readable.empty()) {
      error_message(wrap_box_text(loaded.refused).c_str());
      return nullptr;
    }
    if (!loaded.refused.empty()) {
      switch (ask_open_damaged(wrap_box_text(loaded.refused + "\n" + loaded.readable))) {
        case DamagedAnswer::READ_ONLY:
          read_only = true;
          break;
        case DamagedAnswer::NEW_WINDOW:
          return open_as_new_window(parent, loaded.text);
        case DamagedAnswer::CANCEL:
          return nullptr;
      }
    }
    if (loaded.is_group) return open_group(parent, path, loaded.group);
    on_disk = entry_at(path);        // the link it is reached through
    on_disk.file = loaded.identity;  // the file as read, not as it may be by now
    if (on_disk.file.exists && !read_only) {
      HoldAttempt attempt = try_hold_file(path, on_disk.file);
      if (!attempt.others.empty()) {
        switch (ask_file_held(path, attempt.others)) {
          case HeldAnswer::ANYWAY:
            share_hold(&attempt.hold);
            break;
          case HeldAnswer::READ_ONLY:
            attempt.hold.release();
            read_only = true;
            break;
          case HeldAnswer::CANCEL:
            return nullptr;
        }
      }
      hold = std::move(attempt.hold);
    }
  }
  const std::string title = un_named ? std::string(UN_NAMED) : file_name_of(path);
  Window window = make_program_window(parent, title);
  if (!window) return nullptr;
  if (!un_named) take_loaded(window, path, loaded, std::move(on_disk), read_only, std::move(hold));
  if (window_exists(window)) send_message(window, MSG_SETFOCUS, 1);
  if (!loaded.note.empty()) add_status_note(loaded.note.c_str());
  if (!loaded.warning.empty()) error_message(loaded.warning.c_str());
  if (read_only) {
    const std::string note = title + " is open read-only: Save asks for another name.";
    add_status_note(note.c_str());
  }
  return window;
}

Window program_window_of(const std::string& path) {
  Window application = application_window();
  return application ? holder_among(application, absolute_path(path)) : nullptr;
}

bool reload_program_window(Window window) {
  if (!is_program_window(window) || !file_of(window)) return false;
  const std::string path = file_of(window)->path;
  show_busy();
  const Loaded loaded = load_file(path, path, false);
  hide_busy();
  if (!loaded.refused.empty()) {
    error_message(loaded.refused.c_str());
    return false;
  }
  if (!window_exists(window) || !file_of(window)) return false;
  // The file read now is the one a save must find; the mark moves to it
  // when the write that made it replaced the old one.
  FileEntry on_disk = entry_at(path);
  on_disk.file = loaded.identity;
  FileHold hold = std::move(file_of(window)->hold);
  renew_hold(&hold, path, loaded.identity);
  take_loaded(window, path, loaded, std::move(on_disk), file_of(window)->read_only, std::move(hold));
  send_message(window, MSG_REDRAW_FRAME);
  if (!loaded.warning.empty()) error_message(loaded.warning.c_str());
  return true;
}

void release_program_windows() {
  Window application = application_window();
  if (!application) return;
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    if (!is_program_window(child)) continue;
    delete file_of(child);
    set_window_extension(child, nullptr);
  }
  g_current = nullptr;
}

void save_program_window(Window window) { save(window, false); }
void save_program_window_as(Window window) { save(window, true); }

void delete_program_file(Window window) {
  if (!is_program_window(window)) return;
  ProgramFile* file = file_of(window);
  if (!file || file->path == UN_NAMED) return;
  std::string question = "Delete " + file_name_of(file->path) + "?";
  if (!yes_no_box_default_no(question.c_str())) return;
  // A file that could not be deleted keeps its window, and the user is told.
  if (std::remove(file->path.c_str()) != 0) {
    error_message(write_fault_text(file->path, write_result_for_errno(errno)).c_str());
    return;
  }
  send_message(window, MSG_CLOSE);
}

namespace {

int program_window_messages(Window window, int message, Param p1, Param p2);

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
        case ID_SELECTALL:
          mark_all_text(window);
          return true;
        case ID_HELP:
          show_help(window, "workspace");
          return true;
        default:
          break;
      }
      break;
    case MSG_QUERY_CLOSE:
      return may_close(window);
    case MSG_CLOSE: {
      if (!close_steps(window, static_cast<int>(p1))) return true;  // the window stays, with its text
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
    case MSG_MAXIMIZE:
      remember_maximised(true);
      break;
    case MSG_RESTORE_SIZE:
      if (window_maximized(window)) remember_maximised(false);
      break;
    default:
      break;
  }
  return default_window_proc(window, message, p1, p2);
}

}  // namespace
