// The Window menu's arrangements, the maximise/restore key, and the options'
// memory of maximised program windows.
#pragma once

#include "platform/kit/basic_types.h"

void tile_windows();        // ID_TILE
void cascade_windows();     // ID_CASCADE
void zoom_front_window();   // ID_ZOOM: maximised, or back to its place when it is

// The user maximised a program window (true) or brought one back from
// maximised (false): new windows open that way, and Save Opts keeps it.
void remember_maximised(bool maximised);
// A new program window opens maximised: the options say so, or the window
// in front is maximised.
bool new_windows_open_maximised();
// Maximised without changing what the options remember.
void maximise_quietly(Window window);
// A terminal larger than 80x25, where a window alone opens maximised.
bool screen_larger_than_classic();
