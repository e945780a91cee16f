#include "app/shell_dialogs.h"

#include "commands/commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

namespace {

// clang-format off
DialogTemplate g_exit_app{
    "ExitApp", nullptr, DIALOG_CENTRED, {31, 9},
    {control_slot(TEXT, "Exit VORNAK?", 0, {8, 1}, {15, 1}),
     control_slot(BUTTON, "   ~Yes  ", ID_OK, {3, 5}, {8, 1}),
     control_slot(BUTTON, "   ~No   ", ID_CANCEL, {18, 5}, {8, 1}),
     control_slot(TEXT, "~Save Config/Options:", ID_CONSAVE, {2, 3}, {20, 1}),
     control_slot(CHECKBOX, nullptr, ID_CONSAVE, {24, 3}, {3, 1})}};

DialogTemplate g_display{
    "Display", "Display", DIALOG_CENTRED, {35, 11},
    {control_slot(BOX, "Colors", 0, {1, 1}, {15, 5}),
     control_slot(RADIOBUTTON, nullptr, ID_COLOR, {3, 2}, {3, 1}),
     control_slot(TEXT, "Co~lor", ID_COLOR, {7, 2}, {5, 1}),
     control_slot(RADIOBUTTON, nullptr, ID_MONO, {3, 3}, {3, 1}),
     control_slot(TEXT, "~Mono", ID_MONO, {7, 3}, {4, 1}),
     control_slot(RADIOBUTTON, nullptr, ID_REVERSE, {3, 4}, {3, 1}),
     control_slot(TEXT, "~Reverse", ID_REVERSE, {7, 4}, {7, 1}),
     control_slot(BOX, "Lines", 0, {17, 1}, {15, 5}),
     control_slot(RADIOBUTTON, nullptr, ID_ROWS25, {19, 2}, {3, 1}),
     control_slot(TEXT, "~25", ID_ROWS25, {23, 2}, {2, 1}),
     control_slot(RADIOBUTTON, nullptr, ID_ROWS43, {19, 3}, {3, 1}),
     control_slot(TEXT, "~43", ID_ROWS43, {23, 3}, {2, 1}),
     control_slot(RADIOBUTTON, nullptr, ID_ROWS50, {19, 4}, {3, 1}),
     control_slot(TEXT, "~50", ID_ROWS50, {23, 4}, {2, 1}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {2, 7}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {12, 7}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {22, 7}, {8, 1})}};
// clang-format on

}  // namespace

DialogTemplate* exit_app_dialog() { return &g_exit_app; }
DialogTemplate* display_dialog() { return &g_display; }
