// File, Send TI85 and the Communication Setup dialog: the windows around the
// transfer.
#pragma once

#include <string>

#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"

struct SendCommandContext {
  Window (*current_program_window)() = nullptr;   // the window Send acts on
  std::string (*file_name)(Window window) = nullptr;  // "" for a window never saved
  // The name its program goes by (the one its file held), "" for none: the
  // name part of the file name is sent then.
  std::string (*program_name)(Window window) = nullptr;
  char* comm_port_text = nullptr;                 // the configured text, 5 bytes
  // Receive: opens a received program in a window; the program window that
  // holds a file, and reading that file into it again; the message for a
  // writer result, naming the file.
  void (*open_program)(const std::string& path) = nullptr;
  Window (*window_of_file)(const std::string& path) = nullptr;
  bool (*reload_window)(Window window) = nullptr;
  std::string (*write_fault)(const std::string& path, int code) = nullptr;
  // Options, Save As Tokens: Send sends the token form where the text has one.
  bool (*send_as_tokens)() = nullptr;
};
const SendCommandContext& send_command_context();
void set_send_command_context(const SendCommandContext& context);

// Message boxes do not wrap: long lines (a device path, a library's reason)
// are broken at spaces.
std::string wrap_box_text(const std::string& text);

// ID_TI_SEND. The program is checked first: one with errors is sent only
// when the user says so.
void send_current_program();
// The step before every transfer of the editor (link_prepare_port on the
// selected port); false, after its error box, when the port is not ready.
bool comm_port_ready();
// Opens the configured port; shows "No Comm Port selected" when the text names none.
void select_configured_comm_port();

// The SendSetup dialog and its procedure (run modally with no parent).
DialogTemplate* send_setup_dialog();
void run_comm_setup();
