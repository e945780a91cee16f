// Dialog templates of the edit boxes' search and replace and of the help
// window. Constant data; the help window works on a copy it sizes when shown.
#pragma once

#include "platform/kit/templates.h"

namespace kit_templates {

extern const DialogTemplate SearchTextDB;
extern const DialogTemplate ReplaceTextDB;
extern const DialogTemplate HelpBox;

}  // namespace kit_templates
