// Placeholder bodies: replaced by the real implementation.
#include "platform/kit/kit.h"
#include "platform/kit/window_record.h"

void clipboard_set(const char*, int) {
}

const std::string& clipboard() {
  static const std::string empty;
  return empty;
}

bool insert_text(Window, const char*, int) {
  return false;
}

bool text_marked(Window) {
  return false;
}

bool text_changed(Window) {
  return false;
}

void set_text_changed(Window, bool) {
}

std::string window_text(Window) {
  return {};
}

int edit_cursor_line(Window) {
  return 0;
}

int edit_cursor_column(Window) {
  return 0;
}

bool edit_insert_mode(Window) {
  return false;
}

void set_edit_insert_mode(Window, bool) {
}

void copy_marked_to_clipboard(Window) {
}

void clear_mark(Window) {
}

void search_text(Window) {
}

void replace_text(Window) {
}

void search_next(Window) {
}

int calculator_key_code(int, int) {
  return 0;
}
