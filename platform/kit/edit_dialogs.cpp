#include "platform/kit/edit_dialogs.h"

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

const DialogTemplate SearchTextDB{
    "SearchTextDB",
    "Search Text",
    -1,
    -1,
    9,
    48,
    {control(TEXT, "~Search for:", ID_SEARCHFOR, 2, 1, 1, 11),
     control(EDITBOX, nullptr, ID_SEARCHFOR, 14, 1, 1, 29),
     control(TEXT, "~Match upper/lower case:", ID_MATCHCASE, 2, 3, 1, 23),
     control(CHECKBOX, nullptr, ID_MATCHCASE, 26, 3, 1, 3),
     control(BUTTON, "   ~OK   ", ID_OK, 7, 5, 1, 8),
     control(BUTTON, " ~Cancel ", ID_CANCEL, 19, 5, 1, 8),
     control(BUTTON, "  ~Help  ", ID_HELP, 31, 5, 1, 8)}};

const DialogTemplate ReplaceTextDB{
    "ReplaceTextDB",
    "Replace Text",
    -1,
    -1,
    12,
    50,
    {control(TEXT, "~Search for:", ID_SEARCHFOR, 2, 1, 1, 11),
     control(EDITBOX, nullptr, ID_SEARCHFOR, 16, 1, 1, 29),
     control(TEXT, "~Replace with:", ID_REPLACEWITH, 2, 3, 1, 13),
     control(EDITBOX, nullptr, ID_REPLACEWITH, 16, 3, 1, 29),
     control(TEXT, "~Match upper/lower case:", ID_MATCHCASE, 2, 5, 1, 23),
     control(CHECKBOX, nullptr, ID_MATCHCASE, 26, 5, 1, 3),
     control(TEXT, "Replace ~Every Match:", ID_REPLACEALL, 2, 6, 1, 23),
     control(CHECKBOX, nullptr, ID_REPLACEALL, 26, 6, 1, 3),
     control(BUTTON, "   ~OK   ", ID_OK, 7, 8, 1, 8),
     control(BUTTON, " ~Cancel ", ID_CANCEL, 20, 8, 1, 8),
     control(BUTTON, "  ~Help  ", ID_HELP, 33, 8, 1, 8)}};

// Height, title and the button row are set each time a topic is shown.
const DialogTemplate HelpBox{"HelpBox",
                             nullptr,
                             -1,
                             -1,
                             0,
                             45,
                             {control(TEXTBOX, nullptr, ID_HELPTEXT, 1, 1, 0, 40),
                              control(BUTTON, "  ~Close ", ID_CANCEL, 0, 0, 1, 8),
                              control(BUTTON, "  ~Back  ", ID_BACK, 10, 0, 1, 8),
                              control(BUTTON, "<< ~Prev ", ID_PREV, 20, 0, 1, 8),
                              control(BUTTON, " ~Next >>", ID_NEXT, 30, 0, 1, 8)}};

}  // namespace kit_templates
