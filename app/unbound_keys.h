// Keys other programs bind that do nothing here: the first press of each in
// a run says on the status line which key of this editor does it.
#pragma once

// The key came back unhandled from a program window (or the empty desktop):
// true when it is one of those keys (its note shown, the first time only).
bool note_unbound_key(int key, int modifiers);
// A new run: every key gets its note again.
void forget_unbound_key_notes();
