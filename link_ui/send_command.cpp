#include "link_ui/send_command.h"

#include <algorithm>
#include <cstring>

#include "commands/commands.h"
#include "link/comm_setup.h"
#include "link/link_driver.h"
#include "link/link_service.h"
#include "link/send_program.h"
#include "platform/file_error_text.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "platform/path_parts.h"
#include "text_conversion/screen_messages.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"
#include "ti85file/token_program_file.h"

namespace {

constexpr std::size_t BOX_TEXT_WIDTH = 60;

}  // namespace

std::string wrap_box_text(const std::string& text) {
  std::string out;
  std::size_t line_start = 0;
  std::size_t last_space = std::string::npos;
  for (char c : text) {
    out.push_back(c);
    if (c == '\n') {
      line_start = out.size();
      last_space = std::string::npos;
    } else if (c == ' ') {
      last_space = out.size() - 1;
    }
    if (out.size() - line_start > BOX_TEXT_WIDTH && last_space != std::string::npos) {
      out[last_space] = '\n';
      line_start = last_space + 1;
      last_space = std::string::npos;
    }
  }
  return out;
}

namespace {

SendCommandContext g_context;

// The port box and the buttons, and below them what each port is, a Test
// button, and that OK holds for this run only.
// clang-format off
DialogTemplate g_send_setup{"SendSetup", "Communication Setup", DIALOG_CENTRED, {60, 15},
                            {control_slot(TEXT, "~Port:", ID_COMMPORT, {4, 1}, {5, 1}),
                             control_slot(COMBOBOX, nullptr, ID_COMMPORT, {12, 1}, {9, 8}),
                             control_slot(BUTTON, " ~Test ", ID_COMMTEST, {24, 1}, {8, 1}),
                             control_slot(TEXT, nullptr, ID_PORTINFO, {2, 3}, {56, 4}),
                             control_slot(TEXT, "Options, Save Opts keeps the port for the next start.",
                                          0, {2, 8}, {56, 1}),
                             control_slot(BUTTON, "   ~OK   ", ID_OK, {1, 10}, {8, 1}),
                             control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {11, 10}, {8, 1}),
                             control_slot(BUTTON, "  ~Help  ", ID_HELP, {21, 10}, {8, 1})}};
// clang-format on

constexpr std::size_t PORT_LINE_WIDTH = 56;

// One line a port: "Com2  /dev/ttyUSB0", "Com1  /dev/ttyS0: not found"; a
// long device path loses its start, never the problem.
std::string port_lines() {
  std::string text;
  for (int i = 0; COMM_PORT_NAMES[i][0] != 0; ++i) {
    if (!text.empty()) text += '\n';
    std::string line = std::string(COMM_PORT_NAMES[i]) + "  ";
    std::string description = link_port_description(i + 1);
    const std::size_t room = PORT_LINE_WIDTH - line.size();
    if (description.size() > room) {
      const std::size_t colon = description.find(": ");
      const std::size_t device_end = colon == std::string::npos ? description.size() : colon;
      const std::size_t cut = std::min(device_end, description.size() - room + 3);
      description = "..." + description.substr(cut);
    }
    text += line + description;
  }
  return text;
}

// Makes the port the combo box names ready for a moment, as a transfer
// would: the cable answers or what is wrong; then the configured port is
// opened again.
void test_port(Window dialog) {
  const std::string text = control_text(dialog, ID_COMMPORT);
  const LinkPortReadiness readiness = link_prepare_port(text.c_str());
  std::string outcome;
  if (!readiness.ready()) {
    outcome = readiness.message;
  } else if (link_port_is_cable()) {
    outcome = link_port_shown() + ": the cable opens";
  } else {
    outcome = link_port_shown() + ": a cable answers, both wires idle high";
  }
  if (g_context.comm_port_text) select_comm_port(g_context.comm_port_text);
  message_box("Test", wrap_box_text(outcome).c_str());
}

// A box titled "Error" is the kit's error box; the warnings are plain
// message boxes.
void show(SendMessageId id) {
  const SendMessage& message = SEND_MESSAGES[id];
  const std::string text = wrap_box_text(send_port_message(id, link_port_number()));
  if (std::strcmp(message.title, "Error") == 0) {
    error_message(text.c_str());
  } else {
    message_box(message.title, text.c_str());
  }
}

// The transfer of one program window, with its messages.
void send_program_window(Window window, const std::string& file_name);

// A program with errors stops on the calculator: it goes only when the user
// says so, and No, which Enter presses, keeps it here.
bool errors_accepted(Window window, const std::string& program_name) {
  const ProgramCheck check = check_screen_text(window_text(window));
  if (check.errors == 0) return true;
  const CheckFinding* first = nullptr;
  for (const CheckFinding& finding : check.findings) {
    if (finding.severity == Severity::ERROR) {
      first = &finding;
      break;
    }
  }
  std::string question = program_name + " has " + std::to_string(check.errors) +
                         (check.errors == 1 ? " error" : " errors");
  if (first) {
    question += " (first: line " + std::to_string(first->line) + ", " +
                finding_screen_text(*first) + ")";
  }
  question += ". Send anyway?";
  return yes_no_box_default_no(wrap_box_text(question).c_str());
}

}  // namespace

void set_send_command_context(const SendCommandContext& context) { g_context = context; }
const SendCommandContext& send_command_context() { return g_context; }

void select_configured_comm_port() {
  if (!g_context.comm_port_text) return;
  if (!select_comm_port(g_context.comm_port_text)) show(SEND_MSG_NO_PORT_SELECTED);
}

void send_current_program() {
  Window window = g_context.current_program_window ? g_context.current_program_window() : nullptr;
  if (!window || !window_exists(window)) {
    show(SEND_MSG_NO_WINDOW);
    return;
  }
  // A window never saved is sent as UNNAMED for this command only.
  std::string name = g_context.file_name ? g_context.file_name(window) : std::string();
  if (name.empty()) name = SEND_UNNAMED;
  if (!send_file_name_valid(name)) {
    show(SEND_MSG_NOT_A_PROGRAM);
    return;
  }
  // The calculator takes no name it could not type: the same rules as Save.
  std::string program = g_context.program_name ? g_context.program_name(window) : std::string();
  if (program.empty()) program = program_name_for(name);
  if (const char* problem = problem_with_program_name(program)) {
    const std::string text = file_error_text(path_file_name(name), problem) +
                             "\nSave As gives the program a name the calculator takes.";
    error_message(text.c_str());
    return;
  }
  if (!errors_accepted(window, program)) return;
  send_program_window(window, program);
}

bool comm_port_ready() {
  const LinkPortReadiness readiness = link_prepare_port();
  if (readiness.ready()) return true;
  error_message(wrap_box_text(readiness.message).c_str());
  return false;
}

namespace {

// Save As Tokens: the token form where the text has one; otherwise the text
// form, whole, and text_form_reason says why.
int send_text(const std::string& text, const std::string& program_name,
              std::string* text_form_reason) {
  if (g_context.send_as_tokens && g_context.send_as_tokens()) {
    const std::vector<uint8_t> codes = ti85_codes_of(text);
    const ProgramTokens program = program_tokens(codes, program_name);
    if (program.form.fault == ProgramMessage::NONE) {
      return send_named_program_tokens(program.tokens, program_name);
    }
    *text_form_reason = token_fault_screen_text(program.form, codes);
  }
  return send_named_window_text(text.c_str(), program_name);
}

void send_program_window(Window window, const std::string& program_name) {
  if (!comm_port_ready()) return;
  Window notice = momentary_message(SEND_NOTICE);
  std::string text = window_text(window);
  std::string text_form_reason;
  int result = send_text(text, program_name, &text_form_reason);
  SendMessageId outcome = send_result_message(result);
  if (outcome != SEND_MSG_NONE) show(outcome);
  if (result == LINK_OK) {
    // The variable's name as the image holds it.
    const std::string sent = program_name + " sent to the calculator";
    status_note(sent.c_str());
  }
  if (notice && window_exists(notice)) send_message(notice, MSG_CLOSE);
  if (result == LINK_OK && !text_form_reason.empty()) {
    const std::string told = program_name + " was sent in text form:\n" + text_form_reason;
    message_box("Send TI85", wrap_box_text(told).c_str());
  }
}

}  // namespace

DialogTemplate* send_setup_dialog() { return &g_send_setup; }

namespace {

int comm_setup_procedure(Window dialog, int message, Param p1, Param p2) {
  if (message == MSG_CREATE) {
    int result = default_dialog_proc(dialog, message, p1, p2);
    if (g_context.comm_port_text) set_control_text(dialog, ID_COMMPORT, g_context.comm_port_text);
    for (const std::string& port : comm_port_list()) add_list_item(dialog, ID_COMMPORT, port.c_str());
    set_control_text(dialog, ID_PORTINFO, port_lines().c_str());
    return result;
  }
  if (message == MSG_COMMAND && p1 == ID_COMMTEST && p2 == 0) {
    test_port(dialog);
    return true;
  }
  if (message == MSG_COMMAND && p1 == ID_OK && p2 == 0 && g_context.comm_port_text) {
    std::string text = control_text(dialog, ID_COMMPORT);
    store_comm_port(text.c_str(), g_context.comm_port_text);
    select_configured_comm_port();
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

}  // namespace

void run_comm_setup() { dialog_box(nullptr, &g_send_setup, true, comm_setup_procedure); }
