#include "app/program_check_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu_bar.h"
#include "app/program_window.h"
#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "text_conversion/screen_messages.h"
#include "ti85file/program_checker.h"

namespace {

constexpr const char* kNoFindings = "No errors, no warnings.";
constexpr std::uint32_t kListAttributes =
    MOVEABLE | SIZEABLE | SHADOW | VSCROLLBAR | CONTROLBOX | MINMAXBOX | HASBORDER | HASTITLEBAR;

// What a list window shows, in its extension: item 0 is the size line,
// item n the n-th finding.
struct ProgramCheckList {
  Window program = nullptr;
  std::string checked_text;  // the program's text (screen codes) as it was checked
  std::string size;          // item 0
  std::vector<CheckFinding> findings;
};

ProgramCheckList* list_of(Window window) {
  return is_program_check_window(window) ? static_cast<ProgramCheckList*>(window_extension(window))
                                         : nullptr;
}

// The program variable's bytes on the calculator: in token form, as the
// calculator keeps a program it has run, and in text form, as it arrives.
std::string size_line(const ProgramCheck& check) {
  const std::string text = std::to_string(check.text_size);
  if (!check.token_size) return "Size: " + text + " bytes as text; no token form";
  return "Size: " + std::to_string(*check.token_size) + " bytes as tokens, " + text + " as text";
}

std::string finding_line(const CheckFinding& finding) {
  return std::to_string(finding.line) + ":" + std::to_string(finding.column) + ": " +
         severity_finding_screen_text(finding);
}

std::string item_text(const ProgramCheckList& list, int item) {
  if (item == 0) return list.size;
  if (item >= 1 && item <= static_cast<int>(list.findings.size())) {
    return finding_line(list.findings[static_cast<std::size_t>(item - 1)]);
  }
  return list.findings.empty() && item == 1 ? kNoFindings : "";
}

std::string list_text(const ProgramCheckList& list) {
  std::string text = list.size;
  for (const CheckFinding& finding : list.findings) text += "\n" + finding_line(finding);
  if (list.findings.empty()) text += std::string("\n") + kNoFindings;
  return text;
}

// Beside the program window: to its right where the desktop has room, else
// below it, else (a program window that fills the desktop) over the
// desktop's lowest third, as compilers' messages stand below the text.
Rect place_beside(Window program) {
  constexpr int kNarrowest = 30, kWidest = 64, kLowest = 6;
  const Rect desk = desktop_rect();
  const Rect beside = window_rect(program);
  const int top = std::max(desk.top, beside.top);
  const int bottom = std::min(desk.bottom, std::max(beside.bottom, top + kLowest - 1));
  if (desk.right - beside.right >= kNarrowest) {
    return Rect{beside.right + 1, top, std::min(desk.right, beside.right + kWidest), bottom};
  }
  if (desk.bottom - beside.bottom >= kLowest) {
    const int left = std::max(desk.left, beside.left);
    return Rect{left, beside.bottom + 1,
                std::min(desk.right, std::max(beside.right, left + kNarrowest - 1)),
                std::min(desk.bottom, beside.bottom + rect_height(beside))};
  }
  const int height = std::min(rect_height(desk), std::max(kLowest, rect_height(desk) / 3));
  return Rect{desk.left, desk.bottom - height + 1, desk.right, desk.bottom};
}

// The selected item's text on the status line, where the list is too narrow
// to show it whole.
void show_selection(Window window) {
  Window application = application_window();
  const ProgramCheckList* list = list_of(window);
  if (!application || !list) return;
  const std::string text = item_text(*list, send_message(window, MSG_LIST_GETSEL));
  send_message(application, MSG_STATUSTEXT, reinterpret_cast<Param>(text.c_str()), STATUS_TEXT);
  send_message(application, MSG_STATUSTEXT, 0, STATUS_MODE);
}

void show_program(Window program) {
  if (window_exists(program)) send_message(program, MSG_SETFOCUS, 1);
}

// Enter on a finding: the program window's cursor goes to it.
void go_to_selection(Window window) {
  const ProgramCheckList* list = list_of(window);
  if (!list || !is_program_window(list->program)) return;
  const int item = send_message(window, MSG_LIST_GETSEL);
  if (item >= 1 && item <= static_cast<int>(list->findings.size())) {
    const CheckFinding& finding = list->findings[static_cast<std::size_t>(item - 1)];
    set_edit_cursor(list->program, static_cast<int>(finding.line) - 1,
                    static_cast<int>(finding.column) - 1);
    if (window_text(list->program) != list->checked_text) {
      status_note("The program changed since the check: Check Program (F7) checks it again");
    }
  }
  show_program(list->program);
}

void release(Window window) {
  delete list_of(window);
  set_window_extension(window, nullptr);
}

int check_list_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_KEYBOARD:
      if (p2 == 0 && p1 == VK_ENTER) {
        go_to_selection(window);
        return true;
      }
      if (p2 == 0 && p1 == VK_ESC && list_of(window)) {
        show_program(list_of(window)->program);
        return true;
      }
      break;
    case MSG_DOUBLE_CLICK: {
      const int result = default_window_proc(window, message, p1, p2);
      if (window_exists(window)) go_to_selection(window);
      return result;
    }
    case MSG_COMMAND:
      if (p1 == ID_HELP) {
        show_help(window, CHECK_LIST_TOPIC);
        return true;
      }
      break;
    case MSG_CLOSE:
      release(window);
      break;
    default:
      break;
  }
  const int result = default_window_proc(window, message, p1, p2);
  if (!window_exists(window) || window != in_focus()) return result;
  if (message == MSG_KEYBOARD || message == MSG_LEFT_BUTTON || message == MSG_MOUSE_MOVED ||
      (message == MSG_SETFOCUS && p1)) {
    show_selection(window);
  }
  return result;
}

Window make_list_window(Window program) {
  const Rect place = place_beside(program);
  auto* list = new ProgramCheckList;
  list->program = program;
  Window window = create_window(LISTBOX, "Check", Point{place.left, place.top}, rect_size(place),
                                list, application_window(), check_list_proc, kListAttributes);
  if (!window) delete list;
  return window;
}

// The program window Check Program acts on: the one in front, or the one
// whose findings are in front.
Window program_in_front() {
  Window front = front_document_window();
  if (is_program_window(front)) return front;
  const ProgramCheckList* list = list_of(front);
  return list && is_program_window(list->program) ? list->program : nullptr;
}

}  // namespace

bool is_program_check_window(Window window) {
  return window_exists(window) && window_class(window) == LISTBOX &&
         window_parent(window) == application_window() && window_extension(window) != nullptr;
}

Window program_check_window(Window program_window) {
  Window application = application_window();
  if (!application || !program_window) return nullptr;
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    const ProgramCheckList* list = list_of(child);
    if (list && list->program == program_window) return child;
  }
  return nullptr;
}

void check_front_program() {
  Window program = program_in_front();
  if (!program) {
    error_message("Edit Window Must Be\nOpen to Check a Program");
    return;
  }
  const std::string name = program_file_name(program);
  if (!name.empty() && !is_program_file_name(name)) {
    error_message("Edit Window Must Be\nOpen to a Valid Program");
    return;
  }
  const std::string text = window_text(program);
  const ProgramCheck check = check_screen_text(text);
  Window window = program_check_window(program);
  if (!window) window = make_list_window(program);
  if (!window) return;
  ProgramCheckList* list = list_of(window);
  list->checked_text = text;
  list->size = size_line(check);
  list->findings = check.findings;
  set_window_title(window, (std::string("Check ") + window_title(program)).c_str());
  send_message(window, MSG_REDRAW_FRAME);
  const std::string items = list_text(*list);
  send_message(window, MSG_SETTEXT, reinterpret_cast<Param>(items.c_str()));
  send_message(window, MSG_LIST_SETSEL, check.findings.empty() ? 0 : 1);
  send_message(window, MSG_SETFOCUS, 1);
}

std::string checked_finding_at_cursor(Window program_window) {
  const ProgramCheckList* list = list_of(program_check_window(program_window));
  if (!list || list->findings.empty() || window_text(program_window) != list->checked_text)
    return {};
  const auto line = static_cast<std::size_t>(edit_cursor_line(program_window) + 1);
  const auto column = static_cast<std::size_t>(edit_cursor_column(program_window) + 1);
  // Of several on the line, the last one at or before the cursor.
  const CheckFinding* shown = nullptr;
  for (const CheckFinding& finding : list->findings) {
    if (finding.line == line && (!shown || finding.column <= column)) shown = &finding;
  }
  return shown ? severity_finding_screen_text(*shown) : std::string();
}

void close_program_check(Window program_window) {
  if (Window window = program_check_window(program_window)) {
    send_message(window, MSG_CLOSE, CLOSE_FOR_PARENT);
  }
}

void release_program_checks() {
  Window application = application_window();
  if (!application) return;
  for (Window child = first_child(application); child; child = next_sibling(child)) {
    if (is_program_check_window(child)) release(child);
  }
}
