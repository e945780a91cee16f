#include "platform/kit/edit_dialogs.h"

#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

namespace kit_templates {

const DialogTemplate SearchTextDB{
    "SearchTextDB",
    "Search Text",
    DIALOG_CENTRED,
    {48, 9},
    {control_slot(TEXT, "~Search for:", ID_SEARCHFOR, {2, 1}, {11, 1}),
     control_slot(EDITBOX, nullptr, ID_SEARCHFOR, {14, 1}, {29, 1}),
     control_slot(TEXT, "~Match upper/lower case:", ID_MATCHCASE, {2, 3}, {23, 1}),
     control_slot(CHECKBOX, nullptr, ID_MATCHCASE, {26, 3}, {3, 1}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {7, 5}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {19, 5}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {31, 5}, {8, 1})}};

const DialogTemplate ReplaceTextDB{
    "ReplaceTextDB",
    "Replace Text",
    DIALOG_CENTRED,
    {50, 12},
    {control_slot(TEXT, "~Search for:", ID_SEARCHFOR, {2, 1}, {11, 1}),
     control_slot(EDITBOX, nullptr, ID_SEARCHFOR, {16, 1}, {29, 1}),
     control_slot(TEXT, "~Replace with:", ID_REPLACEWITH, {2, 3}, {13, 1}),
     control_slot(EDITBOX, nullptr, ID_REPLACEWITH, {16, 3}, {29, 1}),
     control_slot(TEXT, "~Match upper/lower case:", ID_MATCHCASE, {2, 5}, {23, 1}),
     control_slot(CHECKBOX, nullptr, ID_MATCHCASE, {26, 5}, {3, 1}),
     control_slot(TEXT, "Replace ~Every Match:", ID_REPLACEALL, {2, 6}, {23, 1}),
     control_slot(CHECKBOX, nullptr, ID_REPLACEALL, {26, 6}, {3, 1}),
     control_slot(BUTTON, "   ~OK   ", ID_OK, {7, 8}, {8, 1}),
     control_slot(BUTTON, " ~Cancel ", ID_CANCEL, {20, 8}, {8, 1}),
     control_slot(BUTTON, "  ~Help  ", ID_HELP, {33, 8}, {8, 1})}};

// Height, title and the button row are set each time a topic is shown.
const DialogTemplate HelpBox{"HelpBox",
                             nullptr,
                             DIALOG_CENTRED,
                             {45, 0},
                             {control_slot(TEXTBOX, nullptr, ID_HELPTEXT, {1, 1}, {40, 0}),
                              control_slot(BUTTON, "  ~Close ", ID_CANCEL, {0, 0}, {8, 1}),
                              control_slot(BUTTON, "  ~Back  ", ID_BACK, {10, 0}, {8, 1}),
                              control_slot(BUTTON, "<< ~Prev ", ID_PREV, {20, 0}, {8, 1}),
                              control_slot(BUTTON, " ~Next >>", ID_NEXT, {30, 0}, {8, 1})}};

}  // namespace kit_templates
