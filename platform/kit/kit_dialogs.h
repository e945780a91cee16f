// The kit's own dialog templates: the file dialogs, the message box, the input
// box, the progress box and the window list. Constant data; a box whose size
// or texts are set when it is shown works on a copy.
#pragma once

#include "platform/kit/templates.h"

namespace kit_templates {

extern const DialogTemplate FileOpen;
extern const DialogTemplate SaveAs;
extern const DialogTemplate MsgBox;
extern const DialogTemplate InputBoxDB;
extern const DialogTemplate SliderBoxDB;
extern const DialogTemplate Windows;

}  // namespace kit_templates
