// The test backend: a virtual screen, scripted input and a virtual clock.
// Linked only by tests, benchmarks and fuzz targets, never by the program;
// the kit's test seams come with it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/testing/kit_testing.h"

// A fresh headless screen of the given size; every earlier script, beep count
// and clock is forgotten.
Backend headless_backend(Size size);
void headless_post_key(int key, int modifiers = 0);
// A key with the bytes a terminal would have sent for it.
void headless_post_key_bytes(int key, int modifiers, const std::string& bytes);
void headless_post_text(const char* screen_codes);  // one key per byte
void headless_post_paste(const std::string& utf8);  // text pasted into the terminal
void headless_post_mouse(MouseAction action, Point cell, int button = 0);
void headless_post_resize(Size size);
void headless_advance_clock(std::int64_t ms);
int headless_beep_count();  // beeps since headless_backend()
// How often the kit has said that the screen must be written anew whole.
int headless_screens_forgotten();
// What Copy and Cut last put on the system clipboard (UTF-8).
const std::string& headless_system_clipboard();
// As a terminal that answered the device-attributes query but not the
// clipboard's (the system clipboard did not take the copy).
void headless_set_system_clipboard_refused(bool refused);
// What the backend last showed, each cell's screen code, '\n' after each row
// (below the smallest usable size that is the notice, not the windows).
std::string headless_shown_text();
