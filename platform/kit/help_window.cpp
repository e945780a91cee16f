// Placeholder bodies: replaced by the real implementation.
#include "platform/kit/kit.h"
#include "platform/kit/window_record.h"

void kit_set_help_source(HelpTopicSource) {
}

void show_help(Window, const char*) {
}
