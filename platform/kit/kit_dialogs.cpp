#include "platform/kit/kit_dialogs.h"

#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

namespace kit_templates {

// clang-format off
const DialogTemplate FileOpen{
    "FileOpen", "Open File", DIALOG_CENTRED, {48, 19},
    {control_slot(TEXT, "~Filename", ID_FILENAME, {2, 1}, {8, 1}),
     control_slot(EDITBOX, nullptr, ID_FILENAME, {13, 1}, {29, 1}),
     control_slot(TEXT, "Directory:", 0, {2, 3}, {10, 1}),
     control_slot(TEXT, nullptr, ID_PATH, {13, 3}, {28, 1}),
     control_slot(TEXT, "F~iles", ID_FILES, {2, 5}, {5, 1}),
     control_slot(LISTBOX, nullptr, ID_FILES, {2, 6}, {16, 11}),
     control_slot(TEXT, "~Directories", ID_DIRECTORIES, {19, 5}, {11, 1}),
     control_slot(LISTBOX, nullptr, ID_DIRECTORIES, {19, 6}, {16, 11}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {36, 7}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {36, 10}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {36, 13}, {8, 1})}};

const DialogTemplate SaveAs{
    "SaveAs", "Save As", DIALOG_CENTRED, {48, 19},
    {control_slot(TEXT, "~Filename", ID_FILENAME, {2, 1}, {8, 1}),
     control_slot(EDITBOX, nullptr, ID_FILENAME, {13, 1}, {29, 1}),
     control_slot(TEXT, "Directory:", 0, {2, 3}, {10, 1}),
     control_slot(TEXT, nullptr, ID_PATH, {13, 3}, {28, 1}),
     control_slot(TEXT, "~Directories", ID_DIRECTORIES, {2, 5}, {11, 1}),
     control_slot(LISTBOX, nullptr, ID_DIRECTORIES, {2, 6}, {16, 11}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {36, 7}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {36, 10}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {36, 13}, {8, 1})}};

// Sized to its text and buttons when shown; the button slot stands for as
// many buttons as the box has (the third, class 0, for a second one).
const DialogTemplate MsgBox{
    "MsgBox", nullptr, DIALOG_CENTRED, {0, 0},
    {control_slot(TEXT, nullptr, 0, {1, 1}, {0, 0}),
     control_slot(BUTTON, nullptr, ID_OK, {0, 0}, {8, 1}),
     control_slot(NORMAL, nullptr, ID_CANCEL, {0, 0}, {8, 1})}};

const DialogTemplate InputBoxDB{
    "InputBoxDB", nullptr, DIALOG_CENTRED, {0, 9},
    {control_slot(TEXT, nullptr, 0, {1, 1}, {0, 1}),
     control_slot(EDITBOX, nullptr, ID_INPUTTEXT, {1, 3}, {0, 1}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {0, 5}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {0, 5}, {8, 1})}};

const DialogTemplate SliderBoxDB{
    "SliderBoxDB", nullptr, DIALOG_CENTRED, {0, 9},
    {control_slot(TEXT, nullptr, 0, {0, 1}, {0, 1}),
     control_slot(TEXT, nullptr, 0, {0, 3}, {0, 1}),
     control_slot(BUTTON, " Cancel ", ID_CANCEL, {0, 5}, {8, 1})}};

const DialogTemplate Windows{
    "Windows", "Windows", DIALOG_CENTRED, {24, 19},
    {control_slot(LISTBOX, nullptr, ID_WINDOWLIST, {1, 1}, {20, 11}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {2, 13}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {12, 13}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {7, 15}, {8, 1})}};
// clang-format on

}  // namespace kit_templates
