// Placeholder bodies: replaced by the real implementation.
#include "platform/kit/kit.h"
#include "platform/kit/window_record.h"

void error_message(const char*) {
}

bool yes_no_box(const char*) {
  return false;
}

void message_box(const char*, const char*) {
}

int generic_message(Window, const char*, const char*, int, int) {
  return 0;
}

Window momentary_message(const char*) {
  return nullptr;
}

void show_busy() {
}

void hide_busy() {
}

void out_of_memory() {
}
