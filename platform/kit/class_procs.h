// Class procedures of the kit's window classes (the class table refers to them).
#pragma once

#include "platform/kit/basic_types.h"

int normal_proc(Window window, int message, Param p1, Param p2);  // NORMAL
int application_proc(Window window, int message, Param p1, Param p2);  // APPLICATION
int textbox_proc(Window window, int message, Param p1, Param p2);  // TEXTBOX
int listbox_proc(Window window, int message, Param p1, Param p2);  // LISTBOX
int editbox_proc(Window window, int message, Param p1, Param p2);  // EDITBOX
int menubar_proc(Window window, int message, Param p1, Param p2);  // MENUBAR
int popdown_proc(Window window, int message, Param p1, Param p2);  // POPDOWNMENU
int picturebox_proc(Window window, int message, Param p1, Param p2);  // PICTUREBOX
int dialog_proc(Window window, int message, Param p1, Param p2);  // DIALOG
int box_proc(Window window, int message, Param p1, Param p2);  // BOX
int button_proc(Window window, int message, Param p1, Param p2);  // BUTTON
int combobox_proc(Window window, int message, Param p1, Param p2);  // COMBOBOX
int text_proc(Window window, int message, Param p1, Param p2);  // TEXT
int radiobutton_proc(Window window, int message, Param p1, Param p2);  // RADIOBUTTON
int checkbox_proc(Window window, int message, Param p1, Param p2);  // CHECKBOX
int spinbutton_proc(Window window, int message, Param p1, Param p2);  // SPINBUTTON
int errorbox_proc(Window window, int message, Param p1, Param p2);  // ERRORBOX
int messagebox_proc(Window window, int message, Param p1, Param p2);  // MESSAGEBOX
int helpbox_proc(Window window, int message, Param p1, Param p2);  // HELPBOX
int statusbar_proc(Window window, int message, Param p1, Param p2);  // STATUSBAR
void clear_status_note();  // the next key or click ends a note
