#include "link/send_program.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "charset/code_swap.h"
#include "link/link_service.h"
#include "ti85file/program_file.h"
#include "ti85file/program_names.h"
#include "ti85file/token_program_file.h"

namespace {

// Lives for the whole run; holds the last image sent until the next send.
std::uint8_t link_image_buffer[SEND_BUFFER_SIZE];

}  // namespace

// send_message_text uses the id as an index and does not compare the id field, so the rows must
// stay in enum order.
const SendMessage SEND_MESSAGES[SEND_MSG_COUNT] = {
    {SEND_MSG_NO_WINDOW, "Error", "Edit Window Must Be\nOpen to Send a Program"},
    {SEND_MSG_NOT_A_PROGRAM, "Error", "Edit Window Must Be\nOpen to a Valid Program"},
    {SEND_MSG_NO_PORT_SELECTED, "Error", "No Comm Port selected"},
    {SEND_MSG_NO_PORT, "Error", "No Comm Port #%d"},
    {SEND_MSG_NO_HARDWARE, "Error", "No Hardware on Port #%d"},
    {SEND_MSG_SKIPPED, "Warning", "Send Program Skipped\nFrom Calculator"},
    {SEND_MSG_QUIT, "Warning", "Send Program Quit\nFrom Calculator"},
    {SEND_MSG_FAILED, "Error", "Transmission Error\nPlease Check TI-85"},
    {SEND_MSG_TOO_BIG, "Error", "Program Too Big\nto Send"},
    {SEND_MSG_CANCELLED, "Send TI85", "Send Cancelled"},
};

std::string send_message_text(SendMessageId id, int port) {
  // SEND_MSG_NONE is -1 and would index before the table, so it gives an empty text.
  if (id < 0 || id >= SEND_MSG_COUNT) return {};
  const std::string_view text = SEND_MESSAGES[id].text;
  const std::size_t at = text.find("%d");
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at)) + std::to_string(port) + std::string(text.substr(at + 2));
}

std::string send_port_message(SendMessageId id, int port) {
  std::string text = send_message_text(id, port);
  if (port < 1 || port > LINK_PORT_COUNT) return text;
  if (id == SEND_MSG_NO_PORT) {
    const std::string& problem = link_open_problem();
    text += " (" + link_port_label(port) + "): " + (problem.empty() ? "not opened" : problem) +
            ". Set ports in " + link_ports_file_shown();
  } else if (id == SEND_MSG_NO_HARDWARE) {
    text += " (" + link_port_label(port) + "): both wires are low, no cable answers";
  }
  return text;
}

bool send_file_name_valid(std::string_view file_name) {
  // For a shorter name, size() - 3 would wrap to a huge position and substr would throw.
  if (file_name.size() < 3) return false;
  const std::string_view tail = file_name.substr(file_name.size() - 3);
  return tail[0] == '8' && tail[1] == '5' && (tail[2] == 'P' || tail[2] == 'p');
}

namespace {

// The image of the text under the program name in the link image buffer; 0
// when it does not fit.
std::size_t build_image(const std::uint8_t* text, std::size_t length, std::string_view name) {
  return build_named_program_image(text, name, length, link_image_buffer,
                                   sizeof link_image_buffer);
}

int transfer(std::size_t image_length) {
  if (image_length == 0) return SEND_TEXT_TOO_LONG;
  return link_send_image(link_image_buffer, image_length);
}

}  // namespace

int send_program(const std::uint8_t* text, std::size_t length, std::string_view file_name) {
  return transfer(build_image(text, length, program_name_for(file_name)));
}

int send_named_program_tokens(std::span<const std::uint8_t> tokens,
                              std::string_view program_name) {
  return transfer(build_named_token_program_image(tokens, program_name, link_image_buffer,
                                                  sizeof link_image_buffer));
}

int send_window_text(const char* screen_text, std::string_view file_name) {
  return send_named_window_text(screen_text, program_name_for(file_name));
}

int send_named_window_text(const char* screen_text, std::string_view program_name) {
  std::size_t length = 0;
  while (length < SEND_BUFFER_SIZE && screen_text[length] != 0) ++length;
  if (length == SEND_BUFFER_SIZE) return SEND_TEXT_TOO_LONG;
  std::size_t image_length = 0;
  {
    // The work buffer is given back before the transfer starts.
    std::vector<std::uint8_t> work(SEND_BUFFER_SIZE, 0);
    std::memcpy(work.data(), screen_text, length);
    swap_codes(work.data(), length);
    image_length = build_image(work.data(), length, program_name);
  }
  return transfer(image_length);
}

SendMessageId send_result_message(int result) {
  switch (result) {
    case LINK_OK:
      return SEND_MSG_NONE;
    case LINK_CALC_SKIP:
      return SEND_MSG_SKIPPED;
    case LINK_CALC_EXIT:
      return SEND_MSG_QUIT;
    case LINK_ABORTED:
      return SEND_MSG_CANCELLED;
    case SEND_TEXT_TOO_LONG:
      return SEND_MSG_TOO_BIG;
    default:
      return SEND_MSG_FAILED;
  }
}

const std::uint8_t* send_image_buffer() {
  return link_image_buffer;
}
