#include "app/link_command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "link/link_driver.h"
#include "link/link_protocol.h"
#include "link/link_receive.h"
#include "link/link_results.h"
#include "link/link_service.h"
#include "link/received_files.h"
#include "link/screen_picture.h"
#include "link/send_program.h"
#include "platform/io/printable_name.h"
#include "text_conversion/file_messages.h"
#include "ti85file/file_replace.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"
#include "ti85file/variable_file.h"

namespace {

// The type a signal handler may portably write. Nothing sets it back to 0, so a Ctrl-C pressed
// before the transfer starts still cancels it at the first poll.
volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int) { g_interrupted = 1; }

// During a transfer Ctrl-C reads as Esc: the driver ends the wait.
bool interrupt_as_escape(void*, int* key) {
  if (!g_interrupted) return false;
  *key = LINK_KEY_ESC;
  return true;
}

void say(const std::string& text) {
  // The text goes in as an argument, not as the format, so a percent sign in a file name is
  // printed as it is.
  std::fprintf(stderr, "vornak: %s\n", printable_name(one_line(text)).c_str());
}

// The link's hooks, with Ctrl-C turned into a cancel; the port is let go
// whatever way the command ends.
struct LinkSession {
  LinkSession() {
    // Must come before the handlers are set: link_remove restores the SIGINT action found here,
    // which is why only the SIGTERM action is saved below.
    link_install();
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, &saved_terminate);
    link_set_key_poller({nullptr, interrupt_as_escape});
  }
  ~LinkSession() {
    // run_link_receive has already made this call and the next one by the time it returns, so both
    // must bear being repeated.
    link_unwatch_keys();
    link_release_lines();
    link_set_key_poller({});
    link_remove();  // puts SIGINT back as it was found
    sigaction(SIGTERM, &saved_terminate, nullptr);
  }
  struct sigaction saved_terminate {};
};

// Makes the port ready through the link's one step; false (with the message
// said) when it is not: status 2 for a text that names no port, else 1.
bool open_port(const std::string& port_text, int* status) {
  std::string text = port_text;
  if (text.empty()) {
    load_configuration();
    if (const std::string notice = take_configuration_notice(); !notice.empty()) say(notice);
    text = configuration().comm_port;
  }
  const LinkPortReadiness readiness = link_prepare_port(text.c_str());
  if (readiness.ready()) return true;
  say(readiness.message);
  *status = readiness.fault == LinkPortFault::NOT_SELECTED ? 2 : 1;
  return false;
}

int outcome_status(int result) {
  if (result == LINK_OK) return 0;
  // 130 is the shell's convention for a program ended by Ctrl-C, 128 plus signal 2. A SIGTERM that
  // aborts the transfer gives the same status, as it sets the same flag.
  return result == LINK_ABORTED ? EXIT_CANCELLED : 1;
}

// The variables of every file, in order, for one transmission; their data
// point into the files' bytes, which bytes keeps.
bool files_variables(const std::vector<std::string>& files, std::vector<std::string>& bytes,
                     std::vector<FileVariable>& variables) {
  bytes.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    // Only a regular file is read: a named pipe or a device would block or
    // never end.
    if (const std::uint16_t code = read_program_bytes(file, &bytes[i]); code != READ_OK) {
      say(file + ": " + read_error_text(code));
      return false;
    }
    const std::span<const std::uint8_t> image(
        reinterpret_cast<const std::uint8_t*>(bytes[i].data()), bytes[i].size());
    const std::size_t first = variables.size();
    std::uint16_t code = read_file_variables(image, &variables);
    for (std::size_t v = first; code == READ_OK && v < variables.size(); ++v) {
      if (!ti_sendable(variables[v])) code = READ_BAD_FORMAT;
    }
    if (code != READ_OK) {
      say(file + ": not a TI-85 variable file (" + read_error_text(code) + ")");
      return false;
    }
    // The calculator takes no program name it could not type, as in the
    // editor.
    for (std::size_t v = first; v < variables.size(); ++v) {
      const char* problem = variables[v].type == PROGRAM_TYPE
                                ? problem_with_program_name(variables[v].name)
                                : nullptr;
      if (problem) {
        say(file + ": program " + variables[v].name + ": " + problem);
        return false;
      }
    }
  }
  return true;
}

// Why received files cannot be made in the directory, or "".
std::string receive_directory_problem(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    return errno == ENOENT ? "no such directory" : std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return "not a directory";
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    return std::string("no files can be made there (") + std::strerror(errno) + ")";
  }
  return {};
}

}  // namespace

int run_link_send(const std::vector<std::string>& files, const std::string& port) {
  std::vector<std::string> bytes;
  std::vector<FileVariable> variables;
  if (!files_variables(files, bytes, variables)) return 1;
  LinkSession session;
  int status = 0;
  if (!open_port(port, &status)) return status;
  const std::string counted = std::to_string(files.size()) + (files.size() == 1 ? " file" : " files");
  say("sending " + counted + " to " + link_port_shown() +
      "; on the calculator: 2nd LINK, RECV (Ctrl-C cancels)");
  const int result = link_send_variables(variables);
  const SendMessageId message = send_result_message(result);
  if (message == SEND_MSG_NONE) {
    say("the calculator took " + counted);
  } else {
    say(send_message_text(message, link_port_number()));
  }
  return outcome_status(result);
}

int run_link_receive(const std::string& directory, const std::string& port) {
  // Found out before the user starts sending, not after the transfer.
  if (const std::string problem = receive_directory_problem(directory); !problem.empty()) {
    say(directory + ": " + problem);
    return 1;
  }
  LinkSession session;
  int status = 0;
  if (!open_port(port, &status)) return status;
  say("waiting on " + link_port_shown() +
      "; on the calculator: 2nd LINK, SEND, PRGM, select, XMIT (Ctrl-C cancels)");
  TiReceived received;
  const int result = link_receive_variables(received);
  // What arrived before a failure is kept too.
  int failed_files = 0;
  for (const TiVariable& arrived : received.variables) {
    std::string path;
    const TiVariable variable = free_variable(arrived, directory, &path);
    if (variable.name != arrived.name) {
      say(received_file_name(arrived) + " exists: " + arrived.name + " is written as " +
          received_file_name(variable) + ", named " + variable.name);
    }
    const std::uint16_t written = save_received_variable(variable, path);
    if (written != WRITE_OK) {
      say(path + ": not written: " + write_error_text(written));
      ++failed_files;
      continue;
    }
    std::printf("%s\n", printable_name(path).c_str());
  }
  std::fflush(stdout);
  for (const std::string& line : refused_lines(received)) say(line);
  if (result != LINK_OK) {
    say(link_receive_message(result));
    return outcome_status(result);
  }
  if (received.variables.empty()) {
    say("nothing received");
    return 1;
  }
  return failed_files == 0 ? 0 : 1;
}

int run_link_capture(const std::string& out_path, const std::string& port) {
  LinkSession session;
  int status = 0;
  if (!open_port(port, &status)) return status;
  std::uint8_t picture[TI_SCREEN_BYTES] = {};
  bool checksum_ok = true;
  const int result = link_capture_screen(picture, &checksum_ok);
  if (result != LINK_OK) {
    say(link_receive_message(result));
    return outcome_status(result);
  }
  if (!checksum_ok) say("the picture's checksum did not match (some units always get it wrong)");
  const std::vector<std::uint8_t> bytes = screen_file_bytes(out_path, picture);
  const std::uint16_t written = replace_file_contents(out_path, bytes);
  if (written != WRITE_OK) {
    say(out_path + ": not written: " + write_error_text(written));
    return 1;
  }
  say("screen saved in " + out_path);
  return 0;
}
