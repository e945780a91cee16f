// Message boxes, notices, dialogs run from templates and their controls, the
// file dialogs, the progress box, the shell command.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

// Message boxes and notices (platform/kit: message_box.cpp). Texts may hold
// line feeds. Buttons: "   OK   ", "  Yes   ", "   No   ".

void error_message(const char* text);               // title "Error", one button
bool yes_no_box(const char* text);                  // no title, Yes/No; true for Yes
// The same with the focus on No, which Enter presses: for a Yes that cannot
// be taken back (a file deleted). Esc is No.
bool yes_no_box_default_no(const char* text);
// Yes/No where Esc, or closing the box, cancels: ANSWER_YES, ANSWER_NO or
// ANSWER_CANCEL.
enum : int { ANSWER_CANCEL = -1, ANSWER_NO = 0, ANSWER_YES = 1 };
int yes_no_cancel_box(const char* text);
void message_box(const char* title, const char* text);  // one "   OK   " button
// A question with buttons of its own, each sending its command: the command
// of the button chosen, or CHOICE_CANCELLED when Esc or closing the box
// cancels. name: the box's help topic (nullptr: the message box's). The
// focus starts on the button of first_focus (0: the first), which Enter
// presses.
struct BoxChoice {
  const char* text;
  int command;
};
inline constexpr int CHOICE_CANCELLED = -1;
int choice_box(const char* name, const char* text, std::initializer_list<BoxChoice> choices,
               int first_focus = 0);

// Before a command writes a file the user named: the one question every such
// command asks (Save As, the picture's Save, Receive) when a file is there
// already, or when a window holds that file with unsaved changes, which the
// write leaves behind (the window is reloaded, its changes lost).
struct ReplaceQuestion {
  const char* help;   // the box's help topic
  const char* ask;    // the last line: "Replace it?"
  BoxChoice replace;  // write over the file
  BoxChoice other;    // another name: Save As again, Receive's Rename
  BoxChoice skip;     // text nullptr: none, Esc alone cancels
  // The replace button's text when a window with unsaved changes holds the
  // file (nullptr: replace's).
  const char* replace_reloading;
};
// Yes replaces, No chooses another name, Esc cancels.
extern const ReplaceQuestion REPLACE_YES_NO;
// REPLACE_SKIP for the skip button, REPLACE_CANCEL for Esc: a command may
// not take Esc as leave-it-be (Receive keeps what arrived).
enum ReplaceAnswer : int { REPLACE_FILE, REPLACE_OTHER_NAME, REPLACE_SKIP, REPLACE_CANCEL };
// REPLACE_FILE without a question when nothing has the name (a link that
// leads nowhere counts as something) and no window with changes holds it.
ReplaceAnswer ask_replace_file(const std::string& path, bool held_with_changes,
                               const ReplaceQuestion& question = REPLACE_YES_NO);
int generic_message(Window parent, const char* title, const char* text, int buttons,
                    int window_class);  // buttons 1 or 2; returns ID_OK or ID_CANCEL style
Window momentary_message(const char* text);         // notice without buttons; close with send_message(w, MSG_CLOSE)
// A note on the status bar until the next key or click (nullptr: none).
void status_note(const char* text);
// A note shown once the one on the bar has gone, or now when there is none
// (start-up may have several to tell): the next key or click shows the next.
void add_status_note(const char* text);
void show_busy();                                   // busy indicator
void hide_busy();
// While held, notices and the busy indicator wait for the message loop to
// show them (start-up opens its windows and shows the screen once).
void hold_notices(bool hold);
void out_of_memory();                               // fatal: "Out of Memory!" and shutdown

// ---------------------------------------------------------------------------
// Dialogs and controls (platform/kit: dialog.cpp, controls).

// Modal: runs until the dialog ends; true for OK. Modeless: returns the dialog window.
bool dialog_box(Window parent, DialogTemplate* dialog, bool modal, WindowProc proc,
                int window_class = DIALOG, Window* created = nullptr);
int default_dialog_proc(Window dialog, int message, Param p1, Param p2);
void end_dialog(Window dialog, bool ok);
// A modal dialog refuses keys and clicks meant for the windows behind it until
// it ends (dialog_box sets this; a window made a dialog by hand sets it here).
void set_window_modal(Window dialog, bool modal);
// A control a dialog built from its template (it has a template slot).
bool is_dialog_control(Window window);
int control_id(Window control);  // the identifier from its template slot, 0 if none
// A combo box's open drop-down list, or nullptr.
Window combo_drop_down(Window combo);
// The name of the template a dialog was built from (its help topic), or nullptr.
const char* dialog_name(Window dialog);
Window control_window(Window dialog, int command, int window_class = NO_CLASS);
void set_control_text(Window dialog, int command, const char* text);   // the labelled control
std::string control_text(Window dialog, int command);
void set_check_box(Window dialog, int command, bool on);
bool check_box_set(Window dialog, int command);
void push_radio_button(Window dialog, int command);
bool radio_button_set(Window dialog, int command);
void enable_button(Window dialog, int command, bool enabled);
bool button_enabled(Window dialog, int command);
void add_list_item(Window dialog, int command, const char* item);
void clear_list(Window dialog, int command);
void select_list_item(Window dialog, int command, int index);
int selected_list_item(Window dialog, int command);
std::string list_item_text(Window dialog, int command, int index);
void set_spin_value(Window dialog, int command, int value);
int spin_value(Window dialog, int command);
void set_focus_control(Window dialog, int command);

// File dialogs: true when a file was chosen; path gets the full path. An
// initial name with a directory starts the dialog in that directory, with
// the name alone in its field.
bool open_file_dialog(const char* pattern, std::string* path);
bool save_as_dialog(const char* initial_name, std::string* path);
bool input_box(Window parent, const char* title, const char* prompt, std::string* text,
               int length);

// Progress box: the SliderBoxDB.
Window slider_box(int length, const char* title, const char* text);
bool slider_update(Window box, int percent);  // false when the user chose Cancel (box closed)
void slider_close(Window box);

// An I/O error while searching or opening: Retry or Cancel. true = retry.
bool io_error_box(const char* what);

// The shell command (ID_SHELL).
void run_shell_command();
std::string shell_program();  // $COMSPEC, else $SHELL, else /bin/sh

// ID_MOREWINDOWS: the Windows dialog listing every document window; the chosen
// window, or nullptr when cancelled.
Window more_windows_dialog();
