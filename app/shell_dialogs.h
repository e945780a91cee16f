// Dialog templates of the application shell (the kit's own dialogs live with
// the kit).
#pragma once

#include "platform/kit/templates.h"

DialogTemplate* exit_app_dialog();  // "ExitApp"
DialogTemplate* display_dialog();   // "Display"
