#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"

ControlTemplate control_slot(int window_class, const char* text, int command, Point at, Size size) {
  ControlTemplate c;
  c.window_class = window_class;
  c.text = text;
  c.command = command;
  c.at = at;
  c.size = size;
  c.initially_on = window_class == BUTTON;
  c.help = command != 0 ? kit_command_name(command) : nullptr;
  return c;
}
