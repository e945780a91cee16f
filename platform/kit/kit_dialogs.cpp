#include "platform/kit/kit_dialogs.h"

namespace {

// One control slot. Buttons start enabled; every other control starts off.
ControlTemplate control(int window_class, const char* text, int command, int col, int row,
                        int height, int width) {
  ControlTemplate c;
  c.window_class = window_class;
  c.text = text;
  c.command = command;
  c.col = col;
  c.row = row;
  c.height = height;
  c.width = width;
  c.initially_on = window_class == BUTTON;
  c.help = command != 0 ? command_name(command) : nullptr;
  return c;
}

}  // namespace

namespace kit_templates {

const DialogTemplate FileOpen{
    "FileOpen", "Open File", -1, -1, 19, 48,
    {control(TEXT, "~Filename", ID_FILENAME, 2, 1, 1, 8),
     control(EDITBOX, nullptr, ID_FILENAME, 13, 1, 1, 29),
     control(TEXT, "Directory:", 0, 2, 3, 1, 10),
     control(TEXT, nullptr, ID_PATH, 13, 3, 1, 28),
     control(TEXT, "F~iles", ID_FILES, 2, 5, 1, 5),
     control(LISTBOX, nullptr, ID_FILES, 2, 6, 11, 16),
     control(TEXT, "~Directories", ID_DRIVE, 19, 5, 1, 11),
     control(LISTBOX, nullptr, ID_DRIVE, 19, 6, 11, 16),
     control(BUTTON, "   ~OK   ", ID_OK, 36, 7, 1, 8),
     control(BUTTON, " ~Cancel ", ID_CANCEL, 36, 10, 1, 8),
     control(BUTTON, "  ~Help  ", ID_HELP, 36, 13, 1, 8)}};

const DialogTemplate SaveAs{
    "SaveAs", "Save As", -1, -1, 19, 48,
    {control(TEXT, "~Filename", ID_FILENAME, 2, 1, 1, 8),
     control(EDITBOX, nullptr, ID_FILENAME, 13, 1, 1, 29),
     control(TEXT, "Directory:", 0, 2, 3, 1, 10),
     control(TEXT, nullptr, ID_PATH, 13, 3, 1, 28),
     control(TEXT, "~Directories", ID_DRIVE, 2, 5, 1, 11),
     control(LISTBOX, nullptr, ID_DRIVE, 2, 6, 11, 16),
     control(BUTTON, "   ~OK   ", ID_OK, 36, 7, 1, 8),
     control(BUTTON, " ~Cancel ", ID_CANCEL, 36, 10, 1, 8),
     control(BUTTON, "  ~Help  ", ID_HELP, 36, 13, 1, 8)}};

// Sized to its text and buttons when shown; the third slot (class 0) becomes
// the second button when one is asked for.
const DialogTemplate MsgBox{
    "MsgBox", nullptr, -1, -1, 0, 0,
    {control(TEXT, nullptr, 0, 1, 1, 0, 0),
     control(BUTTON, nullptr, ID_OK, 0, 0, 1, 8),
     control(NORMAL, nullptr, ID_CANCEL, 0, 0, 1, 8)}};

const DialogTemplate InputBoxDB{
    "InputBoxDB", nullptr, -1, -1, 9, 0,
    {control(TEXT, nullptr, 0, 1, 1, 1, 0),
     control(EDITBOX, nullptr, ID_INPUTTEXT, 1, 3, 1, 0),
     control(BUTTON, "   ~OK   ", ID_OK, 0, 5, 1, 8),
     control(BUTTON, " ~Cancel ", ID_CANCEL, 0, 5, 1, 8)}};

const DialogTemplate SliderBoxDB{
    "SliderBoxDB", nullptr, -1, -1, 9, 0,
    {control(TEXT, nullptr, 0, 0, 1, 1, 0),
     control(TEXT, nullptr, 0, 0, 3, 1, 0),
     control(BUTTON, " Cancel ", ID_CANCEL, 0, 5, 1, 8)}};

const DialogTemplate Windows{
    "Windows", "Windows", -1, -1, 19, 24,
    {control(LISTBOX, nullptr, ID_WINDOWLIST, 1, 1, 11, 20),
     control(BUTTON, "   ~OK   ", ID_OK, 2, 13, 1, 8),
     control(BUTTON, " ~Cancel ", ID_CANCEL, 12, 13, 1, 8),
     control(BUTTON, "  ~Help  ", ID_HELP, 7, 15, 1, 8)}};

}  // namespace kit_templates
