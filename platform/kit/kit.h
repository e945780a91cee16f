// The window kit: windows of classes with procedures, a message queue, the
// application window with menu bar and status bar, menus and dialogs run from
// constant templates, controls, edit boxes, message boxes and the help window.
//
// Everything is drawn into a grid of PC text cells (screen code + attribute);
// a backend (terminal or headless) shows the grid and supplies input.
//
// This header gathers every topic's header; include the ones a file uses.
#pragma once

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
