#include "platform/kit/kit_dialogs.h"

#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

namespace kit_templates {

const DialogTemplate FileOpen{
    "FileOpen", "Open File", -1, -1, 19, 48,
    {control_slot(TEXT, "~Filename", ID_FILENAME, 2, 1, 1, 8),
     control_slot(EDITBOX, nullptr, ID_FILENAME, 13, 1, 1, 29),
     control_slot(TEXT, "Directory:", 0, 2, 3, 1, 10),
     control_slot(TEXT, nullptr, ID_PATH, 13, 3, 1, 28),
     control_slot(TEXT, "F~iles", ID_FILES, 2, 5, 1, 5),
     control_slot(LISTBOX, nullptr, ID_FILES, 2, 6, 11, 16),
     control_slot(TEXT, "~Directories", ID_DIRECTORIES, 19, 5, 1, 11),
     control_slot(LISTBOX, nullptr, ID_DIRECTORIES, 19, 6, 11, 16),
     control_slot(BUTTON, "   ~OK   ", ID_OK, 36, 7, 1, 8),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, 36, 10, 1, 8),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, 36, 13, 1, 8)}};

const DialogTemplate SaveAs{
    "SaveAs", "Save As", -1, -1, 19, 48,
    {control_slot(TEXT, "~Filename", ID_FILENAME, 2, 1, 1, 8),
     control_slot(EDITBOX, nullptr, ID_FILENAME, 13, 1, 1, 29),
     control_slot(TEXT, "Directory:", 0, 2, 3, 1, 10),
     control_slot(TEXT, nullptr, ID_PATH, 13, 3, 1, 28),
     control_slot(TEXT, "~Directories", ID_DIRECTORIES, 2, 5, 1, 11),
     control_slot(LISTBOX, nullptr, ID_DIRECTORIES, 2, 6, 11, 16),
     control_slot(BUTTON, "   ~OK   ", ID_OK, 36, 7, 1, 8),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, 36, 10, 1, 8),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, 36, 13, 1, 8)}};

// Sized to its text and buttons when shown; the button slot stands for as
// many buttons as the box has (the third, class 0, for a second one).
const DialogTemplate MsgBox{
    "MsgBox", nullptr, -1, -1, 0, 0,
    {control_slot(TEXT, nullptr, 0, 1, 1, 0, 0),
     control_slot(BUTTON, nullptr, ID_OK, 0, 0, 1, 8),
     control_slot(NORMAL, nullptr, ID_CANCEL, 0, 0, 1, 8)}};

const DialogTemplate InputBoxDB{
    "InputBoxDB", nullptr, -1, -1, 9, 0,
    {control_slot(TEXT, nullptr, 0, 1, 1, 1, 0),
     control_slot(EDITBOX, nullptr, ID_INPUTTEXT, 1, 3, 1, 0),
     control_slot(BUTTON, "   ~OK   ", ID_OK, 0, 5, 1, 8),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, 0, 5, 1, 8)}};

const DialogTemplate SliderBoxDB{
    "SliderBoxDB", nullptr, -1, -1, 9, 0,
    {control_slot(TEXT, nullptr, 0, 0, 1, 1, 0),
     control_slot(TEXT, nullptr, 0, 0, 3, 1, 0),
     control_slot(BUTTON, " Cancel ", ID_CANCEL, 0, 5, 1, 8)}};

const DialogTemplate Windows{
    "Windows", "Windows", -1, -1, 19, 24,
    {control_slot(LISTBOX, nullptr, ID_WINDOWLIST, 1, 1, 11, 20),
     control_slot(BUTTON, "   ~OK   ", ID_OK, 2, 13, 1, 8),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, 12, 13, 1, 8),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, 7, 15, 1, 8)}};

}  // namespace kit_templates
