// The editor with a simulated calculator at the link driver's wires: the
// message boxes it shows are recorded, the screen is caught while the
// transfer runs, and keys typed on the headless terminal reach the driver's
// key poller during a transfer as they do on the real terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link/link_driver.h"
#include "link/send_program.h"
#include "link/testing/images.h"
#include "link/testing/simulated_calculator.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "tests/app/editor_fixture.h"

inline constexpr const char* SEND_NOTICE_TEXT = "Sending the Program";

// A message box as the user saw it. Two boxes are equal when their title and
// text are.
struct Shown {
  Shown() = default;
  Shown(std::string box_title, std::string box_text)
      : title(std::move(box_title)), text(std::move(box_text)) {}
  std::string title;
  std::string text;
  int window_class = NO_CLASS;
  std::string screen;
  bool notice_behind = false;  // the "Sending the Program" notice was still open
  bool operator==(const Shown& other) const {
    return title == other.title && text == other.text;
  }
};

inline void PrintTo(const Shown& shown, std::ostream* out) {
  *out << "{\"" << shown.title << "\", \"" << shown.text << "\"}";
}

inline std::string label_text(Window box) {
  for (Window child = first_child(box); child; child = next_sibling(child)) {
    if (window_class(child) == TEXT) return window_text(child);
  }
  return {};
}

// True while a window showing the transfer's notice is open.
inline bool notice_open() {
  for (Window window : top_level_windows()) {
    if (window_exists(window) && label_text(window) == SEND_NOTICE_TEXT) return true;
  }
  return false;
}

inline Shown shown_box(Window box) {
  Shown shown;
  if (const char* title = window_title(box)) shown.title = title;
  shown.window_class = window_class(box);
  shown.screen = screen_text();
  shown.text = label_text(box);
  shown.notice_behind = notice_open();
  return shown;
}

class SendFixture : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Only its input is used; start() makes the backend afresh.
    terminal = headless_backend({80, 25});
    simulated_attach(calculator);
    watched = calculator.hardware;
    screen_catch() = &screen_during_transfer;
    watched.read_status = [](void* context) {
      // The first look at the wires once the transfer proper has started.
      if (screen_catch() && screen_catch()->empty() && link_keys_watched()) {
        *screen_catch() = screen_text();
      }
      return simulated_status_read(context);
    };
    original_read_status() = calculator.hardware.read_status;
    link_set_hardware(&watched);
    link_set_key_poller({this, poll_keys});
  }

  void TearDown() override {
    EditorTest::TearDown();
    link_set_key_poller({});
    link_set_hardware(nullptr);
    screen_catch() = nullptr;
  }

  // Writes a configuration whose comm-port text is port_text.
  void configure_port(const char* port_text) {
    Configuration record = default_configuration();
    std::memset(record.comm_port, 0, sizeof record.comm_port);
    std::strncpy(record.comm_port, port_text, sizeof record.comm_port - 1);
    const auto image = encode_configuration(record);
    std::ofstream(dir / "config" / "VORNAK.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }

  // The next count modal boxes are recorded and closed with Enter.
  void record_boxes(int count) {
    std::vector<ModalAction> actions;
    for (int i = 0; i < count; ++i) {
      actions.push_back([this](Window box) {
        boxes.push_back(shown_box(box));
        headless_post_key(VK_ENTER);
      });
    }
    script(actions);
  }

  // Starts the editor, recording the boxes start-up shows.
  void start_recording(std::vector<std::string> arguments = {}) {
    record_boxes(4);
    start(std::move(arguments));
  }

  SimulatedCalculator calculator;
  LinkHardware watched{};
  std::vector<Shown> boxes;
  std::string screen_during_transfer;
  // Keys wait on the terminal until the calculator's clock reaches this.
  double keys_from_second = 0;
  Backend terminal{};

 private:
  static std::string*& screen_catch() {
    static std::string* target = nullptr;
    return target;
  }
  static std::uint8_t (*&original_read_status())(void*) {
    static std::uint8_t (*read)(void*) = nullptr;
    return read;
  }
  static std::uint8_t simulated_status_read(void* context) {
    return original_read_status()(context);
  }
  static bool poll_keys(void* context, int* key) {
    auto* self = static_cast<SendFixture*>(context);
    if (static_cast<double>(self->calculator.now_ns) < self->keys_from_second * 1e9) return false;
    InputEvent event;
    while (self->terminal.poll_event(self->terminal.context, &event, 0)) {
      if (event.type == InputType::Key) {
        *key = event.key;
        return true;
      }
    }
    return false;
  }
};
