#include "app/shell_dialogs.h"

#include "commands/commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

namespace {

DialogTemplate g_exit_app{
    "ExitApp", nullptr, -1, -1, 9, 31,
    {control_slot(TEXT, "Exit VORNAK?", 0, 8, 1, 1, 15),
     control_slot(BUTTON, "   ~Yes  ", ID_OK, 3, 5, 1, 8),
     control_slot(BUTTON, "   ~No   ", ID_CANCEL, 18, 5, 1, 8),
     control_slot(TEXT, "~Save Config/Options:", ID_CONSAVE, 2, 3, 1, 20),
     control_slot(CHECKBOX, nullptr, ID_CONSAVE, 24, 3, 1, 3)}};

DialogTemplate g_display{
    "Display", "Display", -1, -1, 11, 35,
    {control_slot(BOX, "Colors", 0, 1, 1, 5, 15),
     control_slot(RADIOBUTTON, nullptr, ID_COLOR, 3, 2, 1, 3),
     control_slot(TEXT, "Co~lor", ID_COLOR, 7, 2, 1, 5),
     control_slot(RADIOBUTTON, nullptr, ID_MONO, 3, 3, 1, 3),
     control_slot(TEXT, "~Mono", ID_MONO, 7, 3, 1, 4),
     control_slot(RADIOBUTTON, nullptr, ID_REVERSE, 3, 4, 1, 3),
     control_slot(TEXT, "~Reverse", ID_REVERSE, 7, 4, 1, 7),
     control_slot(BOX, "Lines", 0, 17, 1, 5, 15),
     control_slot(RADIOBUTTON, nullptr, ID_ROWS25, 19, 2, 1, 3),
     control_slot(TEXT, "~25", ID_ROWS25, 23, 2, 1, 2),
     control_slot(RADIOBUTTON, nullptr, ID_ROWS43, 19, 3, 1, 3),
     control_slot(TEXT, "~43", ID_ROWS43, 23, 3, 1, 2),
     control_slot(RADIOBUTTON, nullptr, ID_ROWS50, 19, 4, 1, 3),
     control_slot(TEXT, "~50", ID_ROWS50, 23, 4, 1, 2),
     control_slot(BUTTON, "   ~OK   ", ID_OK, 2, 7, 1, 8),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, 12, 7, 1, 8),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, 22, 7, 1, 8)}};

}  // namespace

DialogTemplate* exit_app_dialog() { return &g_exit_app; }
DialogTemplate* display_dialog() { return &g_display; }
