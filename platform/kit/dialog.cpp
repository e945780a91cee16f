// Placeholder bodies: replaced by the real implementation.
#include "platform/kit/kit.h"
#include "platform/kit/window_record.h"

bool dialog_box(Window, DialogTemplate*, bool, WindowProc, int, Window*) {
  return false;
}

int default_dialog_proc(Window, int, Param, Param) {
  return 0;
}

void end_dialog(Window, bool) {
}

Window control_window(Window, int, int) {
  return nullptr;
}

ControlTemplate* dialog_control(DialogTemplate*, int, int) {
  return nullptr;
}

void set_control_text(Window, int, const char*) {
}

std::string control_text(Window, int) {
  return {};
}

void set_check_box(Window, int, bool) {
}

bool check_box_set(Window, int) {
  return false;
}

void push_radio_button(Window, int) {
}

bool radio_button_set(Window, int) {
  return false;
}

void enable_button(Window, int, bool) {
}

void add_list_item(Window, int, const char*) {
}

void clear_list(Window, int) {
}

void select_list_item(Window, int, int) {
}

int selected_list_item(Window, int) {
  return 0;
}

std::string list_item_text(Window, int, int) {
  return {};
}

void set_spin_value(Window, int, int) {
}

int spin_value(Window, int) {
  return 0;
}

void set_focus_control(Window, int) {
}

bool open_file_dialog(const char*, std::string*) {
  return false;
}

bool save_as_dialog(const char*, std::string*) {
  return false;
}

bool input_box(Window, const char*, const char*, std::string*, int) {
  return false;
}

Window slider_box(int, const char*, const char*) {
  return nullptr;
}

bool slider_update(Window, int) {
  return false;
}

void slider_close(Window) {
}

bool critical_error_box(const char*) {
  return false;
}

void run_dos_shell() {
}
