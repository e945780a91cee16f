#include "link_ui/receive_command.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "link/link_results.h"
#include "link/link_service.h"
#include "link/received_files.h"
#include "link/screen_picture.h"
#include "link_ui/send_command.h"
#include "platform/file_error_text.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "platform/path_parts.h"
#include "ti85file/file_replace.h"
#include "ti85file/variable_file.h"

namespace {

constexpr std::uint8_t CELL_UPPER = 0xDF;  // the display map's half and full blocks
constexpr std::uint8_t CELL_LOWER = 0xDC;
constexpr std::uint8_t CELL_FULL = 0xDB;
constexpr int PICTURE_ROWS = TI_SCREEN_HEIGHT / 2;

// --- writing a file the user named ------------------------------------------

// A name that is there already: Overwrite, Rename (keep both) or Skip.
const ReplaceQuestion kReceiveReplace{"ReceiveExists",
                                      "Replace it, keep both, or skip it?",
                                      {"~Overwrite", ID_OVERWRITE},
                                      {" ~Rename ", ID_RENAME},
                                      {"  ~Skip  ", ID_SKIP},
                                      "~Overwrite and reload"};

std::string base_name(const std::string& path) {
  return std::string(path_file_name(path));
}

std::string write_text(const std::string& path, std::uint16_t code) {
  const SendCommandContext& context = send_command_context();
  if (context.write_fault) return context.write_fault(path, code);
  return base_name(path) + ":\nerror " + std::to_string(code);
}

// The program window that holds the file at path, or nullptr.
Window holder_of(const std::string& path) {
  const SendCommandContext& context = send_command_context();
  return context.window_of_file ? context.window_of_file(path) : nullptr;
}

bool held_with_changes(const std::string& path) {
  Window holder = holder_of(path);
  return holder && window_exists(holder) && text_changed(holder);
}

// A file just written under a window shows there: the window's next Save
// must not put its old text back over it.
void reload_holder(const std::string& path) {
  Window holder = holder_of(path);
  if (holder && send_command_context().reload_window) send_command_context().reload_window(holder);
}

// The save dialog until it gives a name that may be written (refusal, when
// given, has nothing against it, and the user agreed to replace what is
// there); false when the dialog or the question was cancelled.
bool ask_save_path(const std::string& initial, std::string* path,
                   const char* (*refusal)(const std::string& path) = nullptr) {
  std::string typed = initial;
  for (;;) {
    if (!save_as_dialog(typed.c_str(), path)) return false;
    if (const char* why = refusal ? refusal(*path) : nullptr) {
      error_message(file_error_text(base_name(*path), why).c_str());
      typed = base_name(*path);
      continue;
    }
    switch (ask_replace_file(*path, held_with_changes(*path))) {
      case REPLACE_FILE: return true;
      case REPLACE_OTHER_NAME: typed = base_name(*path); break;
      case REPLACE_SKIP:
      case REPLACE_CANCEL: return false;
    }
  }
}

// The save dialog for a variable that lives only here now (the calculator
// was told it arrived): it is never dropped without asking. False when the
// user lets it go.
bool ask_keep_path(const std::string& file_name, std::string* path) {
  while (!ask_save_path(file_name, path)) {
    const std::string question = "Discard " + file_name + "?\nIt has not been saved anywhere.";
    if (yes_no_box(question.c_str())) return false;
  }
  return true;
}

// Only the kinds of picture file that are written.
const char* picture_name_refusal(const std::string& path) {
  return screen_file_name_known(path) ? nullptr : SCREEN_FILE_KINDS;
}

// Writes the variable where the user agrees; Esc at the question, and a disk
// that refuses it, offer Save As until it is written or the user lets it go.
// Returns the path written, or empty.
std::string save_variable(const TiVariable& received, const std::string& directory) {
  TiVariable variable = received;
  const std::string file_name = received_file_name(variable);
  std::string path = path_joined(directory, file_name);
  switch (ask_replace_file(path, held_with_changes(path), kReceiveReplace)) {
    case REPLACE_FILE: break;
    case REPLACE_OTHER_NAME:
      // Not a name a window holds either: that window's text would go.
      variable = free_variable(received, directory, &path,
                               [](const std::string& name) { return holder_of(name) != nullptr; });
      break;
    case REPLACE_SKIP: return {};
    case REPLACE_CANCEL:
      if (!ask_keep_path(file_name, &path)) return {};
      break;
  }
  std::uint16_t result = save_received_variable(variable, path);
  while (result != WRITE_OK) {
    const std::string text =
        write_text(path, result) + "\nThe variable is kept: choose where to save it.";
    error_message(text.c_str());
    if (!ask_keep_path(received_file_name(variable), &path)) return {};
    result = save_received_variable(variable, path);
  }
  reload_holder(path);
  return path;
}

// Runs a receive or capture under its notice.
template <typename Transfer>
int transfer_under_notice(const char* notice_text, Transfer transfer) {
  Window notice = momentary_message(notice_text);
  const int result = transfer();
  if (notice && window_exists(notice)) send_message(notice, MSG_CLOSE);
  return result;
}

// --- the captured screen ----------------------------------------------------

std::uint8_t g_picture[TI_SCREEN_BYTES];
bool g_picture_checksum_ok = true;
int g_view_col = 0, g_view_row = 0;  // the top left cell shown
int g_view_cols = TI_SCREEN_WIDTH, g_view_rows = PICTURE_ROWS;
DialogTemplate g_capture;

std::string visible_cells() {
  const std::string all = screen_block_text(g_picture);
  std::string out;
  for (int row = g_view_row; row < g_view_row + g_view_rows; ++row) {
    out += all.substr(static_cast<std::size_t>(row * (TI_SCREEN_WIDTH + 1) + g_view_col),
                      static_cast<std::size_t>(g_view_cols));
    if (row + 1 < g_view_row + g_view_rows) out += '\n';
  }
  return out;
}

void save_picture() {
  std::string path;
  if (!ask_save_path("SCREEN.PNG", &path, picture_name_refusal)) return;
  const std::vector<std::uint8_t> bytes = screen_file_bytes(path, g_picture);
  const std::uint16_t result = replace_file_contents(path, bytes);
  if (result != WRITE_OK) {
    error_message(write_text(path, result).c_str());
    return;
  }
  reload_holder(path);
}

int capture_procedure(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_CREATE) {
    const int result = default_dialog_proc(dialog, message, p1, p2);
    set_control_text(dialog, ID_SCREENPICTURE, visible_cells().c_str());
    return result;
  }
  if (message == MSG_KEYBOARD) {
    // A picture wider or taller than the screen scrolls with the arrows.
    int col = g_view_col, row = g_view_row;
    switch (static_cast<int>(p1)) {
      case VK_LEFT: col -= 8; break;
      case VK_RIGHT: col += 8; break;
      case VK_UP: row -= 4; break;
      case VK_DOWN: row += 4; break;
      default: return default_dialog_proc(dialog, message, p1, p2);
    }
    g_view_col = std::clamp(col, 0, TI_SCREEN_WIDTH - g_view_cols);
    g_view_row = std::clamp(row, 0, PICTURE_ROWS - g_view_rows);
    set_control_text(dialog, ID_SCREENPICTURE, visible_cells().c_str());
    return true;
  }
  if (message == MSG_COMMAND && p1 == ID_SCREENSAVE && p2 == 0) {
    save_picture();
    return true;
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

void show_picture() {
  // 128 x 32 cells where the screen has room; a part of them otherwise.
  g_view_cols = std::clamp(screen_cols() - 4, 16, TI_SCREEN_WIDTH);
  g_view_rows = std::clamp(screen_rows() - 8, 4, PICTURE_ROWS);
  g_view_col = g_view_row = 0;
  const int width = g_view_cols + 4;
  const int height = g_view_rows + 6;
  const char* note = g_picture_checksum_ok ? "" : "The picture's checksum did not match.";
  // clang-format off
  g_capture = DialogTemplate{
      "ScreenCapture", "TI-85 Screen", DIALOG_CENTRED, {width, height},
      {control_slot(TEXT, nullptr, ID_SCREENPICTURE, {1, 0}, {g_view_cols, g_view_rows}),
       control_slot(TEXT, note, ID_RECEIVENAME, {1, g_view_rows}, {std::min(g_view_cols, 40), 1}),
       control_slot(BUTTON, " ~Save... ", ID_SCREENSAVE, {1, g_view_rows + 2}, {10, 1}),
       control_slot(BUTTON, "  Close  ", ID_CANCEL, {13, g_view_rows + 2}, {9, 1})}};
  // clang-format on
  dialog_box(nullptr, &g_capture, true, capture_procedure);
}

}  // namespace

std::string screen_block_text(const std::uint8_t picture[TI_SCREEN_BYTES]) {
  std::string text;
  text.reserve((TI_SCREEN_WIDTH + 1) * PICTURE_ROWS);
  for (int row = 0; row < PICTURE_ROWS; ++row) {
    for (int x = 0; x < TI_SCREEN_WIDTH; ++x) {
      const bool upper = screen_dot(picture, x, 2 * row);
      const bool lower = screen_dot(picture, x, 2 * row + 1);
      text += static_cast<char>(upper && lower ? CELL_FULL
                                : upper        ? CELL_UPPER
                                : lower        ? CELL_LOWER
                                               : ' ');
    }
    text += '\n';
  }
  return text;
}

namespace {

// Where received files go: the directory of the current program window's
// file, else the current directory.
std::string receive_directory() {
  const SendCommandContext& context = send_command_context();
  Window window = context.current_program_window ? context.current_program_window() : nullptr;
  if (window && window_exists(window) && context.file_name) {
    const std::string name = context.file_name(window);
    if (name.find('/') != std::string::npos) return std::string(path_directory(name));
  }
  char here[PATH_MAX];
  return ::getcwd(here, sizeof here) ? std::string(here) : std::string(".");
}

}  // namespace

void receive_from_calculator() {
  if (!comm_port_ready()) return;
  const std::string directory = receive_directory();
  TiReceived received;
  const int result =
      transfer_under_notice(RECEIVE_NOTICE, [&] { return link_receive_variables(received); });

  // What arrived is saved even when the transfer failed later.
  std::vector<std::string> others;
  for (const TiVariable& variable : received.variables) {
    const std::string path = save_variable(variable, directory);
    if (path.empty()) continue;
    if (variable.type == PROGRAM_TYPE) {
      if (send_command_context().open_program) send_command_context().open_program(path);
    } else {
      others.push_back(base_name(path) + " (" + variable_kind(variable.type).description + ")");
    }
  }
  std::string report;
  for (const std::string& line : others) report += (report.empty() ? "Saved " : "\nSaved ") + line;
  for (const std::string& line : refused_lines(received)) report += (report.empty() ? "" : "\n") + line;

  if (result == LINK_ABORTED) {
    std::string text = "Receive Cancelled";
    if (!report.empty()) text += "\n" + report;
    message_box("Receive TI85", text.c_str());
  } else if (result != LINK_OK) {
    std::string text = link_receive_message(result);
    if (!received.variables.empty()) {
      text += "\n" + std::to_string(received.variables.size()) + " variable(s) received before it were kept";
    }
    error_message(text.c_str());
  } else if (!report.empty()) {
    message_box("Receive TI85", report.c_str());
  }
}

void capture_calculator_screen() {
  if (!comm_port_ready()) return;
  const int result = transfer_under_notice(
      CAPTURE_NOTICE, [] { return link_capture_screen(g_picture, &g_picture_checksum_ok); });
  if (result == LINK_ABORTED) {
    message_box("Capture TI85 Screen", "Capture Cancelled");
  } else if (result != LINK_OK) {
    error_message(link_receive_message(result));
  } else {
    show_picture();
  }
}
